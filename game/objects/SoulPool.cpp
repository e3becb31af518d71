/*
 * Binds, steps and hands out a fixed set of soul slots. ResetAll has to find a definition before
 * Spawn can succeed, since a slot without a template refuses. A slot is free whenever its active
 * flag is off, which Collect sees to on arrival.
 */
#include "game/objects/SoulPool.h"

#include "game/combat/AimTarget.h"
#include "game/objects/SoulDef.h"
#include "world/World.h"

void SoulPool::ResetAll() {
    static const PooledString defName("SoulDef");
    World* world = World::GetInstance();
    const SoulDef* definition =
        world ? dynamic_cast<const SoulDef*>(world->entities.FindByName(defName)) : nullptr;
    const AimTarget* target = world ? dynamic_cast<const AimTarget*>(world->GetPlayer()) : nullptr;
    // Active slots are rebound too and keep their state, so a soul in flight turns to the new
    // target.
    for (Soul& soul : slots) {
        soul.soulTemplate = definition;
        soul.target = target;
    }
}

void SoulPool::UpdateAll(int32_t ms) {
    for (Soul& soul : slots)
        if (soul.active) soul.Update(ms);
}

bool SoulPool::Spawn(const Vec3& at) {
    for (Soul& soul : slots) {
        if (soul.active) continue;
        // The template's effects and sounds are what a soul is made of.
        if (!soul.soulTemplate) return false;
        soul.Spawn(at);
        return true;
    }
    return false;
}

size_t SoulPool::GetActiveCount() const {
    size_t count = 0;
    for (const Soul& soul : slots) count += soul.active ? 1 : 0;
    return count;
}
