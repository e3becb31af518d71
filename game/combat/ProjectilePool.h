#pragma once
// The projectiles in flight, reached through the pool's instance pointer from construction to
// destruction. The pool owns them; their flight comes with the weapon code.
#include "engine/core/InstanceHolder.h"
#include "game/combat/Projectile.h"

#include <cstdint>
#include <memory>
#include <vector>

class Entity;

class ProjectilePool : public InstanceHolder<ProjectilePool> {
public:
    // Per logic step.
    void Update() { ++updateCount; }
    uint32_t GetUpdateCount() const { return updateCount; }

    // A new live projectile of the definition.
    Projectile& Launch(const projectileDef* definition);
    // Finishes and frees every live projectile stuck in the object.
    void RemoveStuckTo(const Entity* object);
    bool IsLive(const Projectile* projectile) const;
    size_t GetLiveCount() const { return live.size(); }
    // Frees every live projectile.
    void ClearAll() { live.clear(); }

private:
    std::vector<std::unique_ptr<Projectile>> live;
    uint32_t updateCount = 0;
};
