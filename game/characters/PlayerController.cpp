#include "game/characters/PlayerController.h"

#include "engine/core/DataReader.h"
#include "engine/core/WritableStream.h"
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

void PlayerController::SaveCameraMode(WritableStream& stream) const {
    const uint8_t outside = outsideCamera != 0 ? 1 : 0;
    stream.Write(&outside, 1);
}

bool PlayerController::LoadCameraMode(Stream& stream) {
    DataReader in(stream, "the player controller's record");
    uint8_t outside = 0;
    if (!in.U8(outside)) return false;
    // The camera itself is chosen again when the cameras follow the player.
    outsideCamera = outside & 1;
    return true;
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
    RaiseHitIndicatorsFrom(attacker, amount);
}

void DestroyPlayerController() {
    delete PlayerController::GetInstance();
}
