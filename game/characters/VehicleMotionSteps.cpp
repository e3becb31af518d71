// The pieces of the vehicle's movement that the modes share: bank, ground tilt and pitch,
// gravity, the slope stall, the vehicle-to-vehicle push and the driver following the vehicle's
// state.
#include "game/characters/VehicleMotionSteps.h"

#include "game/characters/CharacterDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.2831855f;
constexpr float QuarterPi = 0.7853982f;
// Radians of bank per unit of heading change in a step.
constexpr float LeanPerTurn = 5.2359877f;
// Shared by TurnBankAngle and ComputeLean, so both agree on what counts as a turn.
constexpr double MinTurn = 0.001;
constexpr float LeanBlend = 0.3f;
// Tilt toward the ground: the blend share at one unit above it (less higher up), and the share
// back to level where the ground is too far below to follow.
constexpr float TiltShare = 0.1f;
// Reached at a height of 100 units, where 0.1 / 100 = 0.001; from there up the tilt goes back to
// level.
constexpr float MinTiltShare = 0.001f;
constexpr float LevelTiltShare = 0.125f;
// Tied to StallPerMs: 1000 ms * 0.001 takes the whole speed, and a higher cap would make the
// factor in HandleSlope negative.
constexpr int32_t MaxSlopeStallMs = 1000;
constexpr float StallPerMs = 0.001f;
constexpr float UphillThreshold = -0.2f;
constexpr float PushDecay = 1.7f;
constexpr float PushDecayPerMs = 0.01f;
constexpr float PushRestSquared = 0.001f;
constexpr float BodyMargin = 0.1f;
constexpr float PushBackShare = -0.25f;
// Drive actions: the driver's own ones it keeps, and the ones both keep.
constexpr int32_t DriverOwnFirst = 47, DriverOwnLast = 61;
constexpr int32_t SharedFirst = 32, SharedLast = 36;

Vec3 Unit(Vec3 v) {
    Vec3Normalize(v);
    return v;
}

// An actor without a definition weighs 0, which UpdatePush treats as taking no part.
float MassOf(const Actor& a) {
    return a.GetDefinition() ? a.GetDefinition()->mass : 0.0f;
}

bool HiddenFlag(const Entity& e) {
    return (e.GetFlags() & Entity::FlagHidden) != 0;
}

} // namespace

namespace vehicle_motion {

Quat FacingRotation(const Vec3& heading, const Vec3& up, const Quat& fallback) {
    if (LengthSquared(heading) == 0.0f || LengthSquared(up) == 0.0f) return fallback;
    Quat q;
    QuaternionLookRotation(q, heading, up);
    return q;
}

// The length of the heading change sets the size and its projection on the side axis only the
// sign. A change of 0.1 gives 0.1 * 5.236 = 0.52 radians, about 30 degrees.
float TurnBankAngle(const Vehicle& v) {
    const float dx = v.previousDirection.x - v.direction.x;
    const float dy = v.previousDirection.y - v.direction.y;
    const double b = std::sqrt(double(dx) * dx + double(dy) * dy);
    const float k = dx * v.sideDir.x + dy * v.sideDir.y;
    if (!(b > MinTurn) || k == 0.0f) return 0.0f;
    return (k > 0.0f ? -LeanPerTurn : LeanPerTurn) * float(b);
}

// Builds the quaternion from the half angle, so forward must have length 1 for the result to be a
// pure rotation.
Quat BankRotation(const Vec3& forward, float angle) {
    const float s = std::sin(0.5f * angle);
    return Quat{-s * forward.x, -s * forward.y, -s * forward.z, std::cos(0.5f * angle)};
}

Vec3 StepPush(const Vehicle& vehicle, float seconds) {
    return Scale(vehicle.pushVelocity, PushFactor * seconds);
}

// The order matters: ground contact and the blocked-move resolution may still move the working
// position, so the displacement is taken after them, and before CommitMotion replaces the
// committed position it is measured from. Modes that already made the ground contact pass false.
// The capsule has its own rotation because the horse tilts only its capsule.
void CommitStep(Vehicle& v, bool groundContact, const Quat& capsuleRotation) {
    ActorMotion& working = v.pendingMotion;
    if (groundContact) v.UpdateGroundContact();
    v.ResolveBlockedMove();
    working.displacement = Sub(working.position, v.committedMotion.position);
    v.SetPosition(working.position);
    v.SetRotation(working.rotation);
    v.SetStandingObject(working.groundObject);
    v.PlaceCapsule(v.capsuleBody.get(), working.position, capsuleRotation);
    // State 0 is a valid request; only negative values mean none.
    if (v.requestedMoveState >= 0) v.SetState(v.requestedMoveState, true);
    v.CommitMotion();
}

} // namespace vehicle_motion

Quat Vehicle::ComputeLean(int32_t ms) {
    const float dx = previousDirection.x - direction.x, dy = previousDirection.y - direction.y;
    if (std::sqrt(double(dx) * dx + double(dy) * dy) > MinTurn) {
        // A turn straight along the side axis's normal has no side and changes nothing.
        if (const float a = vehicle_motion::TurnBankAngle(*this); a != 0.0f)
            QuaternionSlerp(lean, lean, vehicle_motion::BankRotation(facingDir, a), LeanBlend);
    } else {
        // Levels out by elapsed time, 16 ms giving a share of 0.016, while a turn blends in a
        // fixed 0.3 per step.
        QuaternionSlerp(lean, lean, Quat{}, float(ms) * vehicle_motion::SecondsPerMs);
    }
    return lean;
}

// Matching the two directions makes the next measured turn start from zero, so a change of heading
// before the reset causes no bank.
void Vehicle::ResetLean() {
    previousDirection = direction;
    lean = Quat();
}

// Each call moves the stored tilt one blend further, so call it once per step. Up to one unit
// above the ground the share is 0.1, at 10 units 0.01. The target is built for local forward (-y),
// which lets callers multiply it after the heading rotation.
Quat Vehicle::ComputeGroundTilt() {
    const float height = pendingMotion.position.z - pendingMotion.groundPoint.z;
    float c = TiltShare / std::max(height, 1.0f);
    Quat target;
    if (c > MinTiltShare) {
        const Vec3& normal = pendingMotion.groundHit.normal;
        target = vehicle_motion::FacingRotation(
            Vec3{0.0f, -1.0f, 0.0f}, LengthSquared(normal) > 0.0f ? normal : upDir, Quat{});
    } else {
        c = LevelTiltShare;
    }
    tiltTarget = target;
    QuaternionSlerp(tilt, tilt, target, c);
    return tilt;
}

// Uses the tilt left by the previous step, since the driving modes call this before
// ComputeGroundTilt. An s2 of -0.5 gives 0.52 radians and turns the velocity by -0.52; an s2 of
// 0.5 folds to 2.62, beyond the 45 degree limit, and changes nothing.
void Vehicle::CorrectPitch(Vec3& velocity) const {
    const float s2 = 2.0f * (tilt.x * tilt.z + tilt.w * tilt.y);
    float a;
    // Rounding can take s2 past the range of asin, which would return NaN.
    if (s2 < -1.0f) {
        a = 0.5f * Pi;
    } else if (s2 >= 1.0f) {
        a = 1.5f * Pi;
    } else {
        a = -std::asin(s2);
        if (a < 0.0f) a += TwoPi;
    }
    if (a > Pi) a -= Pi;
    if (a >= 0.0f && a < QuarterPi) {
        Quat pitchRotation;
        QuaternionFromEuler(pitchRotation, -a, 0.0f, 0.0f);
        velocity = Rotate(pitchRotation, velocity);
    }
}

// Returns false when the fall went through as computed, true when the position had to be
// corrected.
bool Vehicle::ApplyGravity() {
    const float s = frameSeconds;
    float vz = pendingMotion.fallVelocity.z - GetGravity() * s;
    // At most one unit per step, whatever the gravity.
    if (s > 0.0f) vz = std::clamp(vz, -1.0f / s, 1.0f / s);
    pendingMotion.fallVelocity.z = vz;
    pendingMotion.position = Sub(pendingMotion.position, Scale(gravityDir, vz * s));
    if (TestMove(pendingMotion.position, pendingMotion.rotation, true)) return false;
    // With no free position the whole step is undone, its sideways part included.
    if (!FindFreePosition(committedMotion.position, pendingMotion.position, pendingMotion.rotation))
        pendingMotion.position = committedMotion.position;
    return true;
}

void Vehicle::HandleSlope(Vec3& velocity, int32_t ms) {
    // The Actor's slide down the current ground, as this step's displacement.
    Vec3 slide;
    AlignToGround(slide);
    const float q = currentSlope, qmin = slideStartSlope, qmax = slideFullSlope;
    // Once a stall has begun, the slope must drop below the midpoint to end it. With a start of
    // 0.5 and a full slide at 0.7, a slope of 0.65 is gentle before a stall but not during one.
    const bool gentle = q < qmax && (slopeStallMs <= 0 || q < qmin + (qmax - qmin) * 0.5f);
    if (gentle || LengthSquared(velocity) == 0.0f) {
        slopeStallMs = 0;
        velocity = Add(velocity, slide);
        return;
    }
    // A full-slide slope of 1 (vertical) leaves the threshold at its base.
    const float span = qmax - 1.0f;
    // Steeper ground counts more headings as uphill: with qmax 0.7 the threshold is -0.2 at a
    // slope of 0.7, -0.1 at 0.85 and 0 at 1.
    const float threshold = UphillThreshold * (1.0f + (span != 0.0f ? (q - qmax) / span : 0.0f));
    if (Dot(Unit(velocity), Unit(slide)) < threshold) {
        slopeStallMs = std::min(slopeStallMs + ms, MaxSlopeStallMs);
        // After 300 ms of climbing the factor is 0.7, after 1000 ms it is 0. As speed itself is
        // scaled, the loss compounds from step to step.
        const float factor = 1.0f - StallPerMs * float(slopeStallMs);
        speed *= factor;
        velocity = Scale(velocity, factor);
        slideVelocity = Scale(slideVelocity, factor);
        slide = Scale(slide, factor);
    }
    velocity = Add(velocity, slide);
}

// The decay runs before the early returns, so a dying or hidden vehicle still loses its push. A 16
// ms step removes 27 percent, and from 59 ms on nothing is left.
void Vehicle::UpdatePush(int32_t ms) {
    // Long steps decay the push fully instead of turning it round.
    const float decay = std::clamp(PushDecay * float(ms) * PushDecayPerMs, 0.0f, 1.0f);
    pushVelocity = Sub(pushVelocity, Scale(pushVelocity, decay));
    if (LengthSquared(pushVelocity) < PushRestSquared) pushVelocity = {};
    const float ownMass = MassOf(*this);
    if (!definition || !(ownMass > 0.0f) || HiddenFlag(*this) || !IsAvailable() || dying || dead ||
        pushSuppressed)
        return;
    const Vec3* own = GetPosition();
    if (!own) return;
    const float r1 = (capsuleBody ? capsuleBody->radius : 0.0f) + BodyMargin;
    const bool moving = speed != 0.0f || reverseSpeed != 0.0f;
    for (Actor* actor : allActors.Items()) {
        if (actor == this || actor->GetKind() != Kind::Vehicle) continue;
        auto& other = static_cast<Vehicle&>(*actor);
        // A vehicle without mass takes no part in pushing: the mass ratios divide by it.
        const float otherMass = MassOf(other);
        if (!(otherMass > 0.0f) || other.IsDying() || other.IsDead() || !other.IsEnabled() ||
            HiddenFlag(other) || !other.IsAvailable() || !other.IsSolidForCharacters())
            continue;
        // Two vehicles at rest do not push each other, even when they overlap.
        if (!moving && other.speed == 0.0f && other.reverseSpeed == 0.0f) continue;
        const Vec3* theirs = other.GetPosition();
        if (!theirs) continue;
        const Vec3 apart = Sub(*own, *theirs);
        const float dist = std::sqrt(LengthSquared(apart));
        if (dist > r1) continue;
        const float r2 = (other.capsuleBody ? other.capsuleBody->radius : 0.0f) + BodyMargin;
        // The push grows as the centres close in: with both radii at 1.1, a distance of 1.1 gives
        // 0.6 and a distance of 0 gives 1.1.
        const float a = std::max(r1, r2) - dist / (r1 + r2);
        const Vec3 pushed = Add(pushVelocity, Scale(Unit(apart), a));
        // The mass ratio is capped at 1, so a heavier vehicle never amplifies the push, while one
        // of half the mass halves it. The scaling covers the push already gathered, so the order
        // of the actors affects the sum.
        pushVelocity = Scale(pushed, std::clamp(otherMass / ownMass, 0.0f, 1.0f) *
                                         GetPushFactor(int32_t(other.GetKind())));
        // The other vehicle gets up to a quarter of the unscaled push, in the opposite direction.
        other.pushVelocity =
            Add(other.pushVelocity,
                Scale(pushed, PushBackShare * std::clamp(ownMass / otherMass, 0.0f, 1.0f)));
    }
}

void Vehicle::SeparateFromCharacters() {
    UpdatePush(int32_t(frameMs));
}

int32_t Vehicle::SetState(int32_t index, bool force) {
    const int32_t set = Actor::SetState(index, force);
    // The driver follows only a change that took effect, not a refused one.
    if (set) SyncDriverState(false);
    return set;
}

void Vehicle::SyncDriverState(bool force) {
    Actor* character = driver;
    if (!character || character->IsDying() || character->IsDead()) return;
    const ActorStateDef* own = currentState;
    // The driver's own actions are left to finish unless the caller forces the change or the
    // vehicle is dying or dead.
    if (!force && !dying && !dead &&
        InStateActions(character->currentState, ActorStateDef::Drive, DriverOwnFirst,
                       DriverOwnLast))
        return;
    const bool shared = InStateActions(own, ActorStateDef::Drive, SharedFirst, SharedLast);
    if (shared &&
        InStateActions(character->currentState, ActorStateDef::Drive, SharedFirst, SharedLast))
        return;
    const int32_t state = FindDriverState(*character);
    if (state < 0) return;
    // Saved and put back, so that forcing this one change leaves the driver's own setting as it
    // was.
    const bool held = character->forceStateChange;
    character->forceStateChange = true;
    character->SetState(state, true);
    character->forceStateChange = held;
    // Shared actions keep their own timing; for the others the driver's animation is set to the
    // vehicle's time, after the state change so that it applies to the new state.
    if (shared) return;
    const AnimationPlayer* mine = GetAnimationPlayer();
    AnimationPlayer* theirs = character->GetAnimationPlayer();
    if (!mine || !theirs || theirs->time == mine->time) return;
    if (AnimatedModelInstance* model = character->GetModel(); model && model->GetAnimation())
        model->SetTime(mine->time);
    else
        theirs->Seek(mine->time);
}
