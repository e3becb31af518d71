#pragma once
// The texts that float up over the world (damage, rewards). Constructing it makes it the
// floating-text manager; the pointer is cleared when it goes. The texts come with the HUD code.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class FloatingTextManager : public InstanceHolder<FloatingTextManager> {
public:
    // Per logic step with its length.
    void Update(int32_t ms) { elapsedMs += ms; }
    // Per frame.
    void Draw() { ++drawCount; }
    int64_t GetElapsedMs() const { return elapsedMs; }
    uint32_t GetDrawCount() const { return drawCount; }

private:
    int64_t elapsedMs = 0;
    uint32_t drawCount = 0;
};
