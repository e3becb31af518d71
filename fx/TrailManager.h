#pragma once
// The trails of moving objects. Constructing it makes it the trail manager; the pointer is
// cleared when it goes. The trails come with the trail objects.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class TrailManager : public InstanceHolder<TrailManager> {
public:
    // Per logic step with its length.
    void Update(int32_t ms) { elapsedMs += ms; }
    // Per frame.
    void Render() { ++renderCount; }
    int64_t GetElapsedMs() const { return elapsedMs; }
    uint32_t GetRenderCount() const { return renderCount; }

private:
    int64_t elapsedMs = 0;
    uint32_t renderCount = 0;
};
