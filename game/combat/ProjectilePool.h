#pragma once
// The projectiles in flight, reached through the pool's instance pointer from construction to
// destruction. The projectiles come with the weapon code.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class ProjectilePool : public InstanceHolder<ProjectilePool> {
public:
    // Per logic step.
    void Update() { ++updateCount; }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    uint32_t updateCount = 0;
};
