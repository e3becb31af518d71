// The player on a vehicle: getting on and off, the fallback when no side is free, and the state
// that follows an ended animation, which keeps the drive state in step with the vehicle's.
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "game/objects/Trigger.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"

using player_step::NearlyEqual;
using player_step::SameRotation;

namespace {

// The jump off a vehicle: its distance per unit of speed and ms, its duration range in ms, and
// the distances beyond which the far and the near get-off action play.
constexpr float LeapDistancePerSpeedMs = 0.0005f;
constexpr int32_t LeapMinMs = 1000;
constexpr int32_t LeapMaxMs = 2000;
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

const PooledString& RideDummyName() {
    static const PooledString name("Ride_Dummy");
    return name;
}

Vec3 WorldPositionOf(SceneNode& node) {
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

// The look rotation of the render scene's world axes (the default axes without a scene).
Quat SceneLookRotation() {
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 forward = scene ? scene->GetForwardAxis() : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 up = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    Quat out;
    QuaternionLookRotation(out, forward, up);
    return out;
}

} // namespace

float Player::DismountLeapDistance(float speed, int32_t durationMs) {
    return speed * LeapDistancePerSpeedMs * float(durationMs);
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
    const ModelDummy* seat = mount ? mount->FindDummy(RideDummyName(), 0) : nullptr;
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

    if (!seat) {
        // A carriage seat: the player is not drawn while inside.
        SetVisible(false);
    } else {
        Transform& t = EnsureTransform();
        if (!NearlyEqual(t.position, Vec3{})) {
            t.position = Vec3{};
            OnTransformChanged(true);
        }
        const Quat facing = SceneLookRotation();
        if (!SameRotation(t.rotation, facing)) {
            t.rotation = facing;
            OnTransformChanged(true);
        }
        AnimatedModelInstance* own = GetModel();
        SceneNode* root = own ? own->GetNode(0) : nullptr;
        if (root && seat->node) {
            own->isAttached = 1;
            root->AttachTo(seat->node);
        }
    }
    vehicle->FireEnterHook();
}

void Player::OnDismounted() {
    if (auto* vehicle = dynamic_cast<Vehicle*>(ridden)) {
        AnimatedModelInstance* mount = vehicle->GetModel();
        if (mount) mount->deferredEvaluation = DecoPoseMode;
        vehicle->probeGroundUnderFootprint = false;

        const Transform* carrier = vehicle->GetTransform();
        Vec3 exit = carrier ? carrier->position : Vec3{};
        const Quat rotation = carrier ? carrier->rotation : Quat{};
        const bool vehicleAlive = !vehicle->IsDying() && !vehicle->IsDead();
        if (vehicleAlive) {
            if (mountDummy) {
                exit = WorldPositionOf(*mountDummy);
            } else {
                // Beside the vehicle, its body's radius along its own x axis.
                const float r = vehicle->capsuleBody ? vehicle->capsuleBody->radius : 0.0f;
                exit = collision::Add(exit, collision::Rotate(rotation, Vec3{r, 0.0f, 0.0f}));
            }
        }

        AnimatedModelInstance* own = GetModel();
        if (own && own->isAttached) {
            own->isAttached = 0;
            if (SceneNode* root = own->GetNode(0)) root->AttachTo(nullptr);
        }
        Transform& t = EnsureTransform();
        if (!NearlyEqual(t.position, exit)) {
            t.position = exit;
            OnTransformChanged(false);
        }
        if (!SameRotation(t.rotation, rotation)) {
            t.rotation = rotation;
            OnTransformChanged(false);
        }

        shadowHidden = false;
        if (shadowModel) shadowModel->SetVisible(true);
        SetVisible(true);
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
    // Without the game's controller the player still gets off.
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
