#pragma once
// The running effects of the level. Constructing it makes it the effect manager; the pointer
// is cleared when it goes. The effects come with the effect objects.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class EffectManager : public InstanceHolder<EffectManager> {
public:
    // Per logic step.
    void Update() { ++updateCount; }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    uint32_t updateCount = 0;
};
