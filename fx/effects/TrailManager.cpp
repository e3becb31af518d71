/*
 * Takes each slot through its cycle: acquired, released by its user, faded out, free. Two flags on
 * the trail carry the state, inUse for a taken slot and releasePending for one whose user is done
 * with it.
 */
#include "fx/effects/TrailManager.h"

#include "engine/core/System.h"
#include "render/driver/Renderer.h"

Trail* TrailManager::AcquireTrail() {
    for (Trail& trail : slots) {
        if (trail.inUse) continue;
        trail.inUse = true;
        // Also clears releasePending; left set, it would make the new user's first release free
        // the slot at once.
        trail.Reset();
        return &trail;
    }
    return nullptr;
}

void TrailManager::ReleaseTrail(Trail* trail) {
    for (Trail& slot : slots) {
        if (&slot != trail) continue;
        if (!slot.releasePending) {
            slot.releasePending = true;
            return;
        }
        slot.inUse = false;
        slot.Clear();
        return;
    }
}

void TrailManager::Update(int32_t ms) {
    elapsedMs += ms;
    for (Trail& trail : slots) {
        if (!trail.inUse) continue;
        trail.Update(ms);
        // The flag is already set, so this call counts as the second release and frees the slot.
        if (trail.releasePending && trail.IsFinished()) ReleaseTrail(&trail);
    }
}

void TrailManager::Render() {
    ++renderCount;
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (renderer) renderer->SetMatrix(0, nullptr);
    for (Trail& trail : slots) {
        if (trail.inUse) trail.Render();
    }
}

int32_t TrailManager::GetTakenCount() const {
    int32_t taken = 0;
    for (const Trail& trail : slots) taken += trail.inUse ? 1 : 0;
    return taken;
}
