// The vehicle's locomotion modes but the horse's: the mode dispatch, the directed move, the
// tilting ground vehicle, the flyer, the hovering vehicle and the rolling one.
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/VehicleMotionSteps.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

using namespace collision;
using namespace vehicle_motion;

namespace {

constexpr int32_t NoStateRequest = -1;
// Radians of tilt per unit of the side axis while airborne (-15 degrees), and its blend.
constexpr float AirborneTiltPerUnit = -0.2617994f;
constexpr float AirborneTiltBlend = 0.1f;
// The flyer banks by up to 30 degrees at full steer and speed.
constexpr float FlyerBankPerSteer = -0.5235988f;
// The hovering driver's lean actions: turning either way, speeding up, braking, level.
constexpr float DriverLeanThreshold = 0.01f;
constexpr int32_t LeanRightAction = 6, LeanLeftAction = 7;
constexpr int32_t AccelerateAction = 1, BrakeAction = 2, LevelAction = 0;
// The dodge roll: one full turn per RollTurnMs, sideways at twice the top speed.
constexpr float TwoPi = 6.2831855f;
constexpr float RollTurnsPerMs = 0.003003003f;
constexpr float RollSideSpeed = 2.0f;
constexpr int32_t RollRightBit = 8;

Quat Times(const Quat& a, const Quat& b) {
    Quat out;
    QuaternionMultiply(out, a, b);
    return out;
}

bool IsAirborne(const ActorStateDef* state) {
    return state && state->Has(ActorStateDef::Airborne);
}

// The heading rotation H: the heading, with the negated down vector as up.
Quat Heading(const Vehicle& v) {
    return FacingRotation(v.direction, Scale(v.gravityDir, -1.0f), v.pendingMotion.rotation);
}

// The local drive vector: forward is local -y.
Vec3 DriveVector(const Vehicle& v, float seconds) {
    return Vec3{0.0f, (v.reverseSpeed - v.speed) * seconds, 0.0f};
}

// The driven vehicles' step: the drive vector, pitched by the tilt, pushed, turned by the
// heading and the bank, with the slope stall, moves the working position.
void DriveAlongHeading(Vehicle& v, int32_t ms) {
    const float s = float(ms) * SecondsPerMs;
    const Quat heading = Heading(v);
    v.pendingMotion.rotation = heading;
    Vec3 step = DriveVector(v, s);
    v.CorrectPitch(step);
    step = Add(step, StepPush(v, s));
    v.pendingMotion.rotation = Times(heading, v.ComputeLean(ms));
    step = Rotate(v.pendingMotion.rotation, step);
    v.HandleSlope(step, ms);
    v.pendingMotion.position = Add(v.pendingMotion.position, step);
}

} // namespace

int32_t Vehicle::UpdateMovement(int32_t ms) {
    switch (GetMoveMode()) {
    case ModeGround:
        return MoveGround(ms);
    case ModeTilting:
        return MoveTilting(ms);
    case ModeFlying:
        return MoveFlying(ms);
    case ModeHovering:
        return MoveHovering(ms);
    case ModeRolling:
        return MoveRolling(ms);
    case ModeHorse:
        return MoveHorse(ms);
    case ModeDirected:
        return MoveDirected(ms);
    default:
        return 0;
    }
}

int32_t Vehicle::MoveGround(int32_t ms) {
    return MoveDirected(ms);
}

int32_t Vehicle::MoveDirected(int32_t ms) {
    BeginMotionStep();
    requestedMoveState = NoStateRequest;
    const float s = float(ms) * SecondsPerMs;
    if (throttle > 0.0f) pendingMotion.rotation = Heading(*this);
    const float share = currentState ? currentState->speedFactor : 1.0f;
    const float step = maxSpeed * share * s * throttle;
    const Vec3 velocity = Add(Scale(direction, step), StepPush(*this, s));
    pendingMotion.position = Add(pendingMotion.position, velocity);
    if (IsAirborne(currentState)) ApplyGravity();
    CommitStep(*this, true, pendingMotion.rotation);
    return 0;
}

int32_t Vehicle::MoveTilting(int32_t ms) {
    BeginMotionStep();
    requestedMoveState = NoStateRequest;
    DriveAlongHeading(*this, ms);
    const bool airborne = IsAirborne(currentState);
    if (airborne) ApplyGravity();
    // Ground that the contact pulls the vehicle down to makes it fall instead.
    const float z0 = pendingMotion.position.z;
    UpdateGroundContact();
    if (pendingMotion.position.z < z0) {
        pendingMotion.position.z = z0;
        requestedMoveState = stateCollection ? stateCollection->fallState : NoStateRequest;
    }
    Quat t = ComputeGroundTilt();
    if (airborne) {
        Quat sideways;
        QuaternionFromEuler(sideways, sideDir.x * AirborneTiltPerUnit,
                            sideDir.y * AirborneTiltPerUnit, sideDir.z * AirborneTiltPerUnit);
        QuaternionSlerp(t, tilt, sideways, AirborneTiltBlend);
        tilt = t;
    }
    pendingMotion.rotation = Times(pendingMotion.rotation, t);
    CommitStep(*this, false, pendingMotion.rotation);
    return 0;
}

int32_t Vehicle::MoveFlying(int32_t ms) {
    BeginMotionStep();
    requestedMoveState = NoStateRequest;
    const float s = float(ms) * SecondsPerMs;
    const Quat heading = Heading(*this);
    pendingMotion.rotation = heading;
    const Quat frame =
        FacingRotation(Vec3{direction.y, -direction.x, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}, Quat{});
    // A top speed of 0 gives no bank.
    const float o =
        maxSpeed != 0.0f ? flySteer[0] * FlyerBankPerSteer * flySpeed[0] / maxSpeed : 0.0f;
    const Quat bank = o != 0.0f ? BankRotation(facingDir, o) : Quat{};
    const Vec3 local{flySteer[0] * flySpeed[0], flySteer[1] * flySpeed[1],
                     flySteer[2] * flySpeed[2]};
    const Vec3 velocity = Add(Scale(Rotate(frame, local), s), StepPush(*this, s));
    pendingMotion.rotation = Times(heading, Times(bank, ComputeLean(ms)));
    pendingMotion.position = Add(pendingMotion.position, velocity);
    CommitStep(*this, true, pendingMotion.rotation);
    return 0;
}

int32_t Vehicle::MoveHovering(int32_t ms) {
    BeginMotionStep();
    requestedMoveState = NoStateRequest;
    if (driver && currentState && driver->stateCollection) {
        const float e = TurnBankAngle(*this);
        const int32_t action = e > DriverLeanThreshold    ? LeanRightAction
                               : e < -DriverLeanThreshold ? LeanLeftAction
                               : accelerateRequest        ? AccelerateAction
                               : brakeRequest             ? BrakeAction
                                                          : LevelAction;
        const int32_t state =
            driver->stateCollection->FindDriveState(currentState->driveType, action);
        if (state >= 0) driver->SetState(state, false);
    }
    // The hovering vehicle is always in the air: its states fall and land like airborne ones.
    if (currentState) currentState->flags |= ActorStateDef::Airborne;
    DriveAlongHeading(*this, ms);
    ApplyGravity();
    const float before = pendingMotion.position.z;
    UpdateGroundContact();
    const float fullGravity = vehicleDef ? vehicleDef->gravity : gravity;
    const float w = vehicleDef ? vehicleDef->minZ : 0.0f;
    // Ridden, it floats: gravity turns round below the hover height. A hover height of 0 (or
    // less) keeps the full gravity.
    if (driverRider && w > 0.0f) {
        float& z = pendingMotion.position.z;
        z = std::max(before, z);
        const float h = std::max(z - pendingMotion.groundPoint.z, 0.0f);
        float& vz = pendingMotion.fallVelocity.z;
        if (h < w) {
            if (vz < 0.0f && h == 0.0f)
                vz = 0.0f;
            else
                vz += ((0.5f * w - h) / w) * vz;
        }
        gravity = std::clamp(h / w - 1.0f, -1.0f, 1.0f) * fullGravity;
    } else {
        if (driverRider) pendingMotion.position.z = std::max(before, pendingMotion.position.z);
        gravity = fullGravity;
    }
    pendingMotion.rotation = Times(pendingMotion.rotation, ComputeGroundTilt());
    CommitStep(*this, false, pendingMotion.rotation);
    return 0;
}

int32_t Vehicle::MoveRolling(int32_t ms) {
    BeginMotionStep();
    requestedMoveState = NoStateRequest;
    const float s = float(ms) * SecondsPerMs;
    Vec3 flat{direction.x, direction.y, 0.0f};
    Vec3Normalize(flat);
    const Vec3 up = Scale(gravityDir, -1.0f);
    pendingMotion.rotation = Heading(*this);
    const Vec3 push = StepPush(*this, s);
    Vec3 local{push.x, -s * speed + push.y, push.z};
    if (rollTimer > 0) {
        pitch = 0.0f;
        pendingMotion.rotation = FacingRotation(flat, up, pendingMotion.rotation);
        const bool right = (inputBits & RollRightBit) != 0;
        local.x += (right ? RollSideSpeed : -RollSideSpeed) * maxSpeed * s;
        float a = TwoPi * (1.0f - float(rollTimer) * RollTurnsPerMs);
        if (right) a = -a;
        lean = BankRotation(facingDir, a);
        rollTimer -= ms;
        if (rollTimer < 1) rollTimer = 0;
    }
    pendingMotion.rotation = Times(pendingMotion.rotation, ComputeLean(ms));
    pendingMotion.position = Add(pendingMotion.position, Rotate(pendingMotion.rotation, local));
    CommitStep(*this, true, pendingMotion.rotation);
    return 0;
}
