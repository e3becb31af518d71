#include "game/characters/PlayerController.h"

#include "game/characters/Actor.h"
#include "gui/Minimap.h"
#include "world/Entity.h"

PlayerController::PlayerController(Entity* player) : controlledPlayer(player) {
    if (!Minimap::GetInstance()) new Minimap();
}

bool PlayerController::CanSavePlayer() const {
    if (!controlledPlayer) return false;
    const EntityClipBinding* binding = controlledPlayer->GetClipBinding();
    const bool inClip =
        binding && binding->clip && (controlledPlayer->GetFlags() & Entity::FlagClipPlaying) != 0;
    return !inClip;
}

bool PlayerController::IsAiming() const {
    if (aiming) return true;
    const auto* actor = dynamic_cast<const Actor*>(controlledPlayer);
    return ridingAim && actor && actor->IsRiding();
}

void PlayerController::DismountAndReset(bool /*toSide*/) {
    if (aiming || ridingAim) {
        ExitAimMode(true);
        ridingAim = false;
    }
    if (auto* actor = dynamic_cast<Actor*>(controlledPlayer)) actor->OnDismounted();
}

void PlayerController::AddHitIndicator(const Entity* attacker, float amount) {
    const Vec3* from = attacker ? attacker->GetPosition() : nullptr;
    lastHitHasAttacker = from != nullptr;
    lastHitFrom = from ? *from : Vec3{};
    lastHitAmount = amount;
    ++hitIndicatorCount;
}

void DestroyPlayerController() {
    delete PlayerController::GetInstance();
}
