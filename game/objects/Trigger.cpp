#include "game/objects/Trigger.h"

#include "world/World.h"

bool FirePendingTriggerStart(World& world) {
    if (Trigger::pendingStartId == Trigger::NoPendingId) return false;
    Entity* object = world.entities.FindById(uint32_t(Trigger::pendingStartId));
    Trigger::pendingStartId = Trigger::NoPendingId;
    if (auto* trigger = dynamic_cast<Trigger*>(object)) trigger->FireStart();
    return true;
}
