// The player's ground locomotion: which way it turns (toward the aim, a target, the camera's
// heading or the input), how far it moves (by input or by the animation's root motion) and the
// probes against the level; and the point it aims at along the camera's view.
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/player/PlayerAimPoint.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/AchievementManager.h"
#include "gui/InputState.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionHit.h"
#include "scene/collision/CollisionObject.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"

#include <cmath>

using player_step::NearlyEqual;

namespace {

// Aim reach when the held weapon is melee, absent or has no primary projectile; otherwise the
// projectile's travel distance sets it.
constexpr float MeleeAimRange = 10.0f;
// These factors turn speed times milliseconds into a step. At speed 2, full input and scale 1, a
// 16 ms frame moves 2 * 16 * 0.001 = 0.032 units walking, 0.04 fast and 0.016 crouched.
constexpr float WalkFactor = 0.001f;
constexpr float FastWalkFactor = 0.00125f;
constexpr float CrouchWalkFactor = 0.0005f;
constexpr float PushFactor = 3.0f;
// Share of the remaining turn taken on each call: at 0.5 a 90 degree turn has 45 left, then 22.5;
// at 0.3 it has 63 left, then 44.1.
constexpr float AimBlend = 0.5f;
constexpr float TurnBlend = 0.3f;
constexpr float MeleeAttackSpeed = 1.0f;
constexpr float WalkAchievementDistance = 15000.0f;
constexpr int32_t WalkAchievement = 37;
constexpr int32_t ClimbPadHoldMs = 300;
// A cosine: the input may stray about 41 degrees from straight into the wall.
constexpr float ClimbMinAlignment = 0.75f;
constexpr int32_t TwinBarrelWeaponType = 7;

constexpr int32_t CameraHeadingAction = 22;
constexpr int32_t StandUpAction = 9;
constexpr int32_t CrouchWalkAction = 0;
constexpr int32_t FreeTurnUncontrolledAction = 28;

// The finishing blows of a melee combo keep their own speed and heading.
bool IsComboFinish(const ActorStateDef* s) {
    return InStateActions(s, 0, 18, 20);
}

Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Horizontal(const Vec3& v) {
    return {v.x, v.y, 0.0f};
}
Vec3 Mid(const Vec3& a, const Vec3& b) {
    return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
}
Vec3 WorldPosition(const SceneNode& node) {
    const float* m = node.worldMatrix.m;
    return {m[12], m[13], m[14]};
}

CameraNode* ActiveCameraNode() {
    const CameraManager* cameras = CameraManager::GetInstance();
    return cameras ? cameras->GetCameraNode() : nullptr;
}

// The rotation with only the camera's heading: facing where the camera looks, across the
// ground.
bool CameraHeading(Quat& out) {
    const CameraNode* node = ActiveCameraNode();
    if (!node) return false;
    const Vec3 forward = node->GetWorldForward();
    // A camera looking straight up or down has no heading across the ground; on false the callers
    // leave the player's rotation alone.
    if (forward.x == 0.0f && forward.y == 0.0f) return false;
    QuaternionLookRotation(out, Vec3{forward.x, forward.y, 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    return true;
}

// The barrel dummy of a weapon slot: of its extra model when it has one, else its main one.
SceneNode* BarrelNodeOf(const WeaponInstance& slot, size_t index) {
    return index < slot.muzzleNodes.size() ? slot.muzzleNodes[index] : nullptr;
}

} // namespace

bool Player::IsAiming() {
    const PlayerController* pc = PlayerController::GetInstance();
    return pc && pc->IsAiming();
}

// A full charge time of zero or less gives 0, which also avoids the division. The ratio is not
// capped here: 450 of 900 ms gives 0.5, and a charge time beyond the full one gives more than 1.
float Player::GetChargeRatio() const {
    const PlayerController* pc = PlayerController::GetInstance();
    if (!pc || pc->fullChargeTimeMs <= 0) return 0.0f;
    return float(pc->chargeTimeMs) / float(pc->fullChargeTimeMs);
}

// The normal points out of the wall, so it is negated before being compared with the input. Both
// are flattened and normalized, so neither the wall's slope nor the strength of the input affects
// the result. A pad held longer than the limit refuses the climb whatever the direction.
bool Player::WantsToClimb(const Vec3& wallNormal) {
    const PlayerController* pc = PlayerController::GetInstance();
    if (pc && pc->pad.heldMs > ClimbPadHoldMs) return false;
    Vec3 away{-wallNormal.x, -wallNormal.y, 0.0f};
    Vec3 input = Horizontal(inputDirection);
    Vec3Normalize(away);
    Vec3Normalize(input);
    return away.x * input.x + away.y * input.y > ClimbMinAlignment;
}

namespace {
bool KeyDown(int32_t key) {
    const InputState* input = InputState::GetInstance();
    return input && input->IsKeyDown(key);
}
} // namespace

bool Player::StateFlagBit6() const {
    return KeyDown(VirtualPad::RunKey);
}
bool Player::StateFlagBit5() const {
    return KeyDown(VirtualPad::WalkKey);
}
// True when neither key is down, which includes having no input state at all. With both keys held,
// bits 5 and 6 are both true and this one is false.
bool Player::StateFlagBit4() const {
    return !KeyDown(VirtualPad::RunKey) && !KeyDown(VirtualPad::WalkKey);
}

// Casts from the camera rather than from the player, so the point follows the view. Without an
// active camera the previous aim point stays.
void Player::UpdateAimPoint() {
    const WeaponInstance* slot = GetCurrent();
    const WeaponDef* weapon = slot ? slot->definition : nullptr;
    float range = MeleeAimRange;
    if (weapon && !IsMeleeOrNone(weapon->weaponType) && weapon->primaryProjectile)
        range = weapon->primaryProjectile->travelDistance;
    CameraNode* node = ActiveCameraNode();
    if (!node) return;
    const Vec3 c = node->GetWorldPosition();
    const Vec3 f = node->GetWorldForward();
    const Vec3 e{c.x + range * f.x, c.y + range * f.y, c.z + range * f.z};
    // With the weapon holstered no probe is made: the point is simply the far end of the view
    // line.
    if (IsHolstered()) {
        aimPoint = e;
        return;
    }
    // The far end stands in for a hit when the probes below find nothing.
    Vec3 hitPoint = e;
    Vec3 receiverPoint;
    Quat receiverRotation;
    int32_t impactMask = 0;
    // Damage receivers are tried first, and only for auto-aim weapons; the collision world is
    // asked only when that yields no hit.
    if (weapon && weapon->useAutoAim &&
        DamageReceiver::FindFirstHit(c, e, receiverPoint, receiverRotation, impactMask, this, -1)) {
        hitPoint = receiverPoint;
    } else if (CollisionWorld* world = CollisionWorld::GetInstance()) {
        Vec3 point;
        CollisionHit hit;
        // The ray flags belong to the shared collision world, so they are put back after the cast;
        // otherwise later queries would run with the aim mask.
        const uint32_t savedFlags = world->rayFlags;
        world->rayFlags = AimRayMask;
        // A hit on the player's own body is dropped, leaving the far end as the hit point.
        if (world->RayCast(c, f, range, point, hit) &&
            !(hit.hitObject && hit.hitObject->owner == static_cast<Entity*>(this)))
            hitPoint = point;
        world->rayFlags = savedFlags;
    }
    aimPoint = player_aim::KeepAimPointAhead(c, e, GetNodePosition(), hitPoint);
}

// Starts with the plain heading from the player to the aim point and refines it only in the aim
// poses, outside an attack, with correction allowed and a barrel node present. Each early return
// leaves that plain heading in the result.
bool Player::AimedHeading(Quat& out) {
    Quat look;
    const Vec3 p = GetNodePosition();
    QuaternionLookRotation(look, Horizontal(Sub(aimPoint, p)), upDir);
    out = look;
    const ActorStateDef* s = currentState;
    const PlayerController* pc = PlayerController::GetInstance();
    const bool aimPose = InStateActions(s, ActorStateDef::Cover, 35, 54) ||
                         InStateActions(s, ActorStateDef::Navigation, 27, 32);
    const WeaponInstance* slot = GetCurrent();
    if (!s || s->Has(ActorStateDef::Attack) || !aimPose || (pc && pc->noAimCorrection) || !slot)
        return true;
    // The heading that brings the weapon's line of fire onto the aim point.
    SceneNode* barrel = BarrelNodeOf(*slot, 0);
    if (!barrel) return true;
    Vec3 b = WorldPosition(*barrel);
    // An animated barrel track supplies only the direction; the position still comes from the
    // weapon's own muzzle node.
    SceneNode* directionNode = barrelNode && animHasBarrelTrack ? barrelNode : barrel;
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 forward = scene ? scene->GetForwardAxis() : Vec3{0.0f, 1.0f, 0.0f};
    Vec3 d;
    QuaternionRotateVector(d, directionNode->GetWorldRotation(), forward);
    // The twin-barrel weapon aims from the midpoint of its two muzzles along their averaged
    // direction, but only when the direction is not taken from the animation track.
    if (HeldWeaponType() == TwinBarrelWeaponType && directionNode != barrelNode)
        if (SceneNode* second = BarrelNodeOf(*slot, 1)) {
            Vec3 d2;
            QuaternionRotateVector(d2, second->GetWorldRotation(), forward);
            b = Mid(b, WorldPosition(*second));
            d = Mid(d, d2);
        }
    const Quat r = ComputeAimRotation(b, d, aimPoint);
    Vec3 lookAngles, aimAngles;
    QuaternionToEuler(look, lookAngles);
    QuaternionToEuler(r, aimAngles);
    // Only the z angle comes from the line of fire. The x angle stays that of the plain look and y
    // is zero, so the barrel's elevation does not tilt the body.
    QuaternionFromEuler(out, lookAngles.x, 0.0f, aimAngles.z);
    return true;
}

// Picks one target rotation, the first matching branch winning, and blends the pending rotation
// toward it. The transform is not touched here; MoveGround writes it once the step is resolved.
void Player::TurnForGroundMove() {
    const ActorStateDef* s = currentState;
    Quat target;
    float blend = TurnBlend;
    const int32_t weapon = HeldWeaponType();
    const bool attacking = s && s->Has(ActorStateDef::Attack);
    const PlayerController* pc = PlayerController::GetInstance();
    const Entity* autoTarget = pc ? pc->autoAimTarget : nullptr;
    const bool holdsHeading = (s && s->stateType == ActorStateDef::Hurt) ||
                              (s && s->stateType == ActorStateDef::Uncontrolled &&
                               s->action != FreeTurnUncontrolledAction) ||
                              InStateActions(s, ActorStateDef::Drive, 44, 46);
    // Hurt, most uncontrolled actions and the listed drive actions keep the heading they had, even
    // while aiming.
    if (holdsHeading) return;
    if (IsStateAction(s, ActorStateDef::Navigation, CameraHeadingAction)) {
        if (!CameraHeading(target)) return;
    } else if (IsAiming() || (weapon == ThrownWeaponType && attacking)) {
        AimedHeading(target);
        blend = AimBlend;
    } else if (IsMeleeOrNone(weapon) && attacking && !IsComboFinish(s) && autoTarget) {
        const Vec3* owner = autoTarget->GetPosition();
        if (!owner) return;
        QuaternionLookRotation(target, Horizontal(Sub(*owner, GetNodePosition())), upDir);
    } else if (attacking && s->Has(ActorStateDef::ClassA)) {
        // This heading is taken at once, without the blend the other branches go through.
        if (CameraHeading(target)) pendingMotion.rotation = target;
        return;
    } else if (inputStrength > 0.0f &&
               (!s || !s->Has(ActorStateDef::NotInterruptible) ||
                IsStateAction(s, ActorStateDef::Navigation, StandUpAction)) &&
               !(weapon == ThrownWeaponType &&
                 (reloadInCoverPending || (s && s->Has(ActorStateDef::Reload))))) {
        // Up is the opposite of gravity here, and the input is not flattened, unlike the aim and
        // target directions above.
        QuaternionLookRotation(target, inputDirection,
                               Vec3{-gravityDir.x, -gravityDir.y, -gravityDir.z});
    } else {
        return;
    }
    Quat blended;
    QuaternionSlerp(blended, pendingMotion.rotation, target, blend);
    pendingMotion.rotation = blended;
}

// Sets this step's displacement and advances the pending position by it. The movement comes either
// from the input or from the animation's root motion, never both; falling and pushes are added on
// top.
void Player::ComputeMoveVelocity() {
    const ActorStateDef* s = currentState;
    const uint32_t f = s ? s->flags : 0;
    const bool fast = (f & ActorStateDef::ClassC) != 0;
    // Without a definition the speed is 0, so apart from melee attacks only the fall and push
    // terms can move the player.
    float speed = definition ? (fast ? definition->runSpeed : definition->walkSpeedFactor) : 0.0f;
    const int32_t weapon = HeldWeaponType();
    // The attack flag can be set only when there is a state, so the state is dereferenced safely
    // after that test.
    if ((f & ActorStateDef::Attack) && IsMeleeOrNone(weapon) &&
        !(s->stateType == ActorStateDef::Navigation && IsComboFinish(s)))
        speed = MeleeAttackSpeed;
    const bool crouchWalk = IsStateAction(s, ActorStateDef::Uncontrolled, CrouchWalkAction);
    // Input strength scales the step only in the two movement classes, outside standing up and
    // turning to the camera; other animations play their root motion at full length.
    float inputScale = 1.0f;
    if (!IsStateAction(s, ActorStateDef::Navigation, StandUpAction) &&
        !IsStateAction(s, ActorStateDef::Navigation, CameraHeadingAction) &&
        (f & (ActorStateDef::ClassB | ActorStateDef::ClassC)))
        inputScale = inputStrength;
    const float k = rootMotionScale * inputScale * speed;
    Vec3 d{};
    const bool byInput =
        inputStrength > 0.0f &&
        ((IsAiming() && weapon != ThrownWeaponType && (f & ActorStateDef::Attack)) || crouchWalk);
    if (byInput) {
        const float factor = crouchWalk ? CrouchWalkFactor : fast ? FastWalkFactor : WalkFactor;
        const float step = k * frameMs * factor;
        d = {inputDirection.x * step, inputDirection.y * step, inputDirection.z * step};
    } else if (const AnimatedModelInstance* m = GetModel(); m && m->rootMotion) {
        // The root motion delta is already a distance, so it is not multiplied by frame time. A
        // delta of 0.1 at speed 1.2, half input and scale 1 moves 0.06.
        const Vec3& delta = m->rootMotion->delta;
        d = {k * delta.x, k * delta.y, k * delta.z};
    }
    // Only the x and y of the fall velocity are added here; z receives the push alone. A push of 2
    // over 0.016 s adds 0.016 * 3 * 2 = 0.096.
    d.x += frameSeconds * pendingMotion.fallVelocity.x + frameSeconds * PushFactor * pushVelocity.x;
    d.y += frameSeconds * pendingMotion.fallVelocity.y + frameSeconds * PushFactor * pushVelocity.y;
    d.z += frameSeconds * PushFactor * pushVelocity.z;
    pendingMotion.displacement = d;
    pendingMotion.position.x += d.x;
    pendingMotion.position.y += d.y;
    pendingMotion.position.z += d.z;
}

// Runs one step on a pending copy of the motion: turn, leap, gravity, displacement, obstacle
// clamp, ground checks, then transform, state, capsule and commit. The order matters, since each
// stage reads what the earlier ones left in the pending motion.
int32_t Player::MoveGround(int32_t) {
    pendingMotion = committedMotion;
    // Cleared first so that the state change near the end reflects only a request made during this
    // step; 0 is a valid state index.
    requestedMoveState = -1;
    TurnForGroundMove();
    UpdateLeap();
    if (currentState && currentState->Has(ActorStateDef::Airborne)) {
        ApplyGravity();
        // Committing here makes the position after leap and gravity the starting point for the
        // obstacle clamp below.
        committedMotion = pendingMotion;
    }
    ComputeMoveVelocity();
    const Vec3& d = pendingMotion.displacement;
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A leap with speed needs the obstacle clamp even when the displacement computed above is
    // zero.
    const bool leapMoves =
        leapTimeMs > 0 && (leapHorizontalSpeed != 0.0f || leapVerticalSpeed != 0.0f);
    if (s > 0.0f || leapMoves)
        ClampMoveToObstacle(pendingMotion.position, committedMotion.position);
    if (AchievementManager* achievements = AchievementManager::GetInstance()) {
        // Counts the length of the displacement before the obstacle clamp, pushes and falling
        // included, so walking against a wall adds distance too.
        achievements->walkedDistance += s;
        if (achievements->walkedDistance >= WalkAchievementDistance)
            achievements->Unlock(WalkAchievement);
    }
    AlignToGround(pendingMotion.position);
    UpdateGroundContact();
    ResolveBlockedMove();
    // With this off the transform stays as it is, yet the capsule and the committed motion still
    // advance.
    if (applyMotionToTransform)
        if (Transform* t = GetTransform()) {
            if (!NearlyEqual(t->position, pendingMotion.position)) {
                t->position = pendingMotion.position;
                OnTransformChanged(false);
            }
            const Quat& q = pendingMotion.rotation;
            // Rotation is compared exactly, while position has a tolerance, so even a tiny turn is
            // written and announced.
            if (t->rotation.x != q.x || t->rotation.y != q.y || t->rotation.z != q.z ||
                t->rotation.w != q.w) {
                t->rotation = q;
                OnTransformChanged(false);
            }
        }
    if (requestedMoveState >= 0) SetState(requestedMoveState, true);
    SetStandingObject(pendingMotion.groundObject);
    PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
    // The commit comes last because the next step starts from this copy.
    committedMotion = pendingMotion;
    UpdateCoverHint();
    return 0;
}
