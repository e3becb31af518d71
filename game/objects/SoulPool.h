#pragma once
// The souls released by the dead, reached through the pool's instance pointer from
// construction to destruction. The souls themselves come with the soul objects.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class SoulPool : public InstanceHolder<SoulPool> {
public:
    // Puts every soul back in the pool.
    void ResetAll() { ++resetCount; }
    // Per logic step.
    void UpdateAll() { ++updateCount; }
    uint32_t GetResetCount() const { return resetCount; }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    uint32_t resetCount = 0;
    uint32_t updateCount = 0;
};
