// The player on a vehicle: getting on and off, the fallback when no side is free, and the state
// that follows an ended animation, which keeps the drive state in step with the vehicle's.
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/objects/Trigger.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/models/ModelDummy.h"

namespace {

// The distances beyond which the far and the near get-off action play.
constexpr float FarLeapDistance = 5.0f;
constexpr float NearLeapDistance = 0.5f;
constexpr int32_t FarDismountAction = 55;
constexpr int32_t NearDismountAction = 56;
constexpr int32_t StandAction = 1;
// The drive state that waits for the vehicle's own drive state.
constexpr int32_t DriveFollowAction = 50;
// Cover attacks that a melee or a thrown weapon cannot go on with.
constexpr int32_t CoverAttackFirstAction = 30;
constexpr int32_t CoverAttackLastAction = 34;
constexpr int32_t MeleeWeaponType = 0;
constexpr int32_t SecondMeleeWeaponType = 9;

} // namespace

float Player::DismountLeapDistance(float speed, int32_t durationMs) {
    return LeapDistance(speed, durationMs);
}

int32_t Player::DismountAction(float leapDistance) {
    if (leapDistance > FarLeapDistance) return FarDismountAction;
    if (leapDistance > NearLeapDistance) return NearDismountAction;
    return StandAction;
}

void Player::OnMounted(Vehicle* vehicle) {
    // Nothing to sit on.
    if (!vehicle) return;
    onFootMs = 0;
    AnimatedModelInstance* mount = vehicle->GetModel();
    const ModelDummy* seat = FindSeat(*vehicle);
    if (seat) vehicle->driver = this;
    LinkVehicle(*this, vehicle);
    // On the vehicle now: no crossing from where the player stood.
    Trigger::MarkReferencePoint(*this);

    // The player's weight is on the vehicle, whose pose now follows every time change.
    vehicle->probeGroundUnderFootprint = true;
    if (mount) mount->deferredEvaluation = AnimatedModelInstance::EvaluateAtOnce;
    SetHolstered(true);
    shadowHidden = true;
    if (shadowModel) shadowModel->SetVisible(false);

    if (seat)
        TakeSeat(*this, EnsureTransform(), *seat, true);
    else
        SetVisible(false); // a carriage seat: the player is not drawn while inside
    vehicle->FireEnterHook();
}

void Player::OnDismounted() {
    if (auto* vehicle = dynamic_cast<Vehicle*>(ridden)) {
        AnimatedModelInstance* mount = vehicle->GetModel();
        if (mount) mount->deferredEvaluation = DecoPoseMode;
        vehicle->probeGroundUnderFootprint = false;

        const Transform* carrier = vehicle->GetTransform();
        const Quat rotation = carrier ? carrier->rotation : Quat{};
        const bool vehicleAlive = !vehicle->IsDying() && !vehicle->IsDead();
        LeaveSeat(*this, EnsureTransform(), GetOffPoint(*vehicle, mountDummy), rotation);
        AnimatedModelInstance* own = GetModel();
        vehicle->FireExitHook();

        // Jumping off carries the vehicle's speed on for a while.
        const int32_t leapMs = RandomInt(LeapMinMs, LeapMaxMs);
        const float distance = DismountLeapDistance(vehicle->speed, leapMs);
        if (distance > 0.0f) StartLeap(facingDir, distance, 0.0f, leapMs);
        if (vehicleAlive) {
            forceStateChange = true;
            PlayAction(DismountAction(distance));
            forceStateChange = false;
        }
        if (own && own->GetAnimation() &&
            own->deferredEvaluation != AnimatedModelInstance::EvaluateAtOnce)
            own->SetTime(0);
    }
    mountDummy = nullptr;
    UnlinkVehicle(*this);
}

void Player::OnMountKilled() {
    DismountAndReset();
}

void Player::DismountAndReset() {
    if (hooks.dismountAndReset)
        hooks.dismountAndReset(*this);
    else
        OnDismounted();
}

void Player::OnStateFinished() {
    const auto* vehicle = dynamic_cast<const Vehicle*>(ridden);
    if (vehicle && IsStateAction(currentState, ActorStateDef::Drive, DriveFollowAction)) {
        const int32_t drive = vehicle->FindDriverState(*this);
        if (drive >= 0) {
            SetState(drive, true);
            return;
        }
    }
    const int32_t weapon = HeldWeaponType();
    const bool cannotAimOut =
        weapon == MeleeWeaponType || weapon == SecondMeleeWeaponType || weapon == ThrownWeaponType;
    if (cannotAimOut && InStateActions(currentState, ActorStateDef::Cover, CoverAttackFirstAction,
                                       CoverAttackLastAction)) {
        forceStateChange = true;
        PlayAction(StandAction);
        forceStateChange = false;
        return;
    }
    Actor::OnStateFinished();
}
