#include "game/combat/ProjectilePool.h"

#include <algorithm>

Projectile& ProjectilePool::Launch(const projectileDef* definition) {
    live.push_back(std::make_unique<Projectile>());
    live.back()->definition = definition;
    return *live.back();
}

void ProjectilePool::RemoveStuckTo(const Entity* object) {
    std::erase_if(live,
                  [object](const std::unique_ptr<Projectile>& p) { return p->IsStuckTo(object); });
}

bool ProjectilePool::IsLive(const Projectile* projectile) const {
    return std::any_of(live.begin(), live.end(),
                       [projectile](const auto& p) { return p.get() == projectile; });
}
