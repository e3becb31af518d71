// The vehicle's control step: the horse's gaits with boost, stamina and the obstacle probe, the
// driven vehicles' throttle, brake and reverse, the flyer's axes, and the speed requests of AI
// drivers and scripts.
#include "engine/core/Random.h"
#include "engine/core/Vec3.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"

#include <algorithm>
#include <cmath>

using collision::Add;
using collision::Dot;
using collision::Scale;
using collision::Sub;

namespace {

// Animation events the control step offers to the vehicle's controller.
constexpr int32_t AccelerateEvent = 12;
constexpr int32_t SlowEvent = 13;
constexpr int32_t BrakeEvent = 14;
constexpr int32_t DriveEvent = 15;
constexpr int32_t BankNegativeEvent = 16;
constexpr int32_t BankPositiveEvent = 17;
constexpr int32_t ClimbEvent = 18;
constexpr int32_t DiveEvent = 19;
constexpr int32_t LevelEvent = 20;
constexpr int32_t LowThrottleEvent = 21;
constexpr int32_t HighThrottleEvent = 22;
constexpr int32_t ShiftUpEvent = 29;
constexpr int32_t ShiftDownEvent = 30;
constexpr int32_t TurnOneSideEvent = 31;
constexpr int32_t TurnOtherSideEvent = 32;
constexpr int32_t EndTurnEvent = 33;
constexpr int32_t JumpEvent = 34;

// Drive actions of the horse: the start of a gallop and the turns on the spot.
constexpr int32_t GallopStartAction = 38;
constexpr int32_t FirstTurnAction = 6;
constexpr int32_t LastTurnAction = 9;
constexpr int32_t StandAction = 1;
constexpr int32_t FirstGaitAction = 37;

// Vehicle types with their own control step.
constexpr int32_t TypeGround = 0;
constexpr int32_t TypeFlyer = 1;
constexpr int32_t TypeRoller = 2;
constexpr int32_t TypeHover = 4;
constexpr int32_t TypeTracked = 6;

// Throttle is cut into steps by this factor: 0.5 gives int(1.5) + 1 = gait 2, and even a touch of
// throttle asks for gait 1.
constexpr float ThrottleGaits = 3.0f;
constexpr float IdleThrottle = 0.1f;
constexpr float HalfThrottle = 0.5f;
constexpr float LinedUp = 0.1f;
constexpr float BrakeDownWindow = 0.3f;
// A horse dropping out of its gait aims a little below the next lower gait's speed, so it gets
// there in finite time; see where the speed is floored in UpdateHorseControl.
constexpr float DropOutShare = 0.9f;
constexpr int32_t DownshiftHoldPerGait = 200;
constexpr int32_t RollMs = 1000;

// The obstacle probe: heights of its two sweeps, the look-ahead's share of the speed, the wall
// test against the up axis, the thickness a jump clears and the racer's wait between probes.
constexpr float LowSweepHeight = 0.5f;
constexpr float HighSweepHeight = 1.5f;
constexpr float LookAheadSeconds = 1.0f / 3.0f;
// For unit vectors, a dot product below 0.5 means a surface normal more than 60 degrees away from
// up.
constexpr float WallUpDot = 0.5f;
constexpr float JumpableShare = 0.5f;
constexpr int32_t JumpGaitAbove = 2;
constexpr float ProbeSpeed = 0.1f;
constexpr int32_t RacerProbeMinMs = 200;
constexpr int32_t RacerProbeMaxMs = 500;
constexpr float AlongWallDot = 0.5f;
// Below this the turn along an obstacle has no direction (the sweep met it square on).
constexpr float ShortestTurn = 1e-4f;

enum class DriveStep { Reverse, Brake, Accelerate, Coast };

// An entity without a position counts as standing at the origin.
Vec3 PositionOf(const Entity& e) {
    const Vec3* p = e.GetPosition();
    return p ? *p : Vec3{};
}

} // namespace

// Table entries are shares of the range between the definition's minimum and maxSpeed: with a
// minimum of 2, a top of 12 and an entry of 0.5 the result is 7. The index is clamped, so callers
// may pass one outside the table.
float Vehicle::GaitSpeed(int32_t index) const {
    const float minSpeed = vehicleDef ? vehicleDef->minSpeed : 0.0f;
    if (gaitTable.empty()) return minSpeed;
    const size_t i = size_t(std::clamp(index, 0, int32_t(gaitTable.size()) - 1));
    return minSpeed + (maxSpeed - minSpeed) * gaitTable[i];
}

// Turns a wished speed into the slowest permitted gait that reaches it. UpdateHorseControl later
// steers toward requestedGait and requestedSpeed; a request of zero hands control back to the
// throttle.
void Vehicle::SetGait(float requested) {
    const float previous = requestedSpeed;
    // A stop request must stay a stop, so a zero request is not raised to the top speed by an
    // active boost.
    const bool boosting = boostActive && stamina > 0 && requested != 0.0f;
    const float target = boosting ? maxSpeed : requested;
    const int32_t n = boosting ? GaitCount : BoostGait;
    requestedSpeed = target;
    requestedGait = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (GaitSpeed(i) >= target) {
            requestedGait = i;
            break;
        }
    }
    // When even the highest permitted gait is too slow, the loop finds nothing and leaves gait 0,
    // so the request is cut down to that highest gait here.
    if (GaitSpeed(n - 1) < target) {
        requestedSpeed = GaitSpeed(n - 1);
        requestedGait = n - 1;
    }
    if (previous == requested || requestedSpeed >= speed) return;
    // Reached only when a new request is slower than the current speed. A horse still catching up
    // with its gait is lifted to that gait's full speed before it starts to step down.
    if (speed <= GaitSpeed(gait) && gait > requestedGait) speed = GaitSpeed(gait);
}

// Returns 0 without a definition or with a non-positive stamina time, which also keeps the
// division from meeting zero.
float Vehicle::GetStaminaRatio() const {
    const int32_t full = vehicleDef ? vehicleDef->staminaTime : 0;
    if (full <= 0) return 0.0f;
    return std::clamp(float(stamina) / float(full), 0.0f, 1.0f);
}

// The rate is a loss per second, so a negative rate speeds up: 5 at a rate of -4 over 500 ms
// becomes 7. The result is clamped even when the rate is zero.
void Vehicle::IntegrateSpeed(float& component, float rate, float minimum, int32_t ms) const {
    const float next = component - rate * float(ms) * 0.001f;
    // The top speed holds also over a minimum above it (bad data).
    component = std::min(std::max(next, minimum), maxSpeed);
}

void Vehicle::UpdateThrottleControl() {
    if (throttle <= 0.0f)
        TriggerControllerEvent(BrakeEvent);
    else if (throttle > HalfThrottle)
        TriggerControllerEvent(HighThrottleEvent);
    else
        TriggerControllerEvent(LowThrottleEvent);
}

// Chooses one step from the buttons, turns it into loss rates for the forward and reverse speeds,
// offers the matching animation events and then integrates. The two speeds are separate, so one
// can fade by friction while the other is driven.
void Vehicle::UpdateDriveControl(int32_t ms) {
    if (!vehicleDef) return;
    const VehicleDef& d = *vehicleDef;
    // Without a rider the vehicle may roll out to a full stop; with one it keeps at least the
    // definition's minimum speed.
    const float minimum = driverRider ? d.minSpeed : 0.0f;
    const bool freshPress = brakeRequest && !previousBrakeRequest;
    const int32_t type = d.vehicleType;

    // The brake only serves the flyer's bank axis while any direction button is held.
    bool brakes = brakeRequest && !(type == TypeFlyer && inputBits != 0);
    DriveStep step = DriveStep::Coast;
    // Reverse is a latch. It needs a new press of the brake at exactly the minimum speed, which
    // the clamp in IntegrateSpeed can produce, with no reverse speed left. Holding the brake
    // through to a stop therefore does not reverse; the driver must let go and press again, then
    // keep holding.
    if (type == TypeGround || type == TypeHover || type == TypeTracked) {
        if (!brakeRequest) {
            reverseEngaged = false;
        } else if (reverseEngaged) {
            if (previousBrakeRequest)
                step = DriveStep::Reverse;
            else
                reverseEngaged = false;
        } else if (freshPress && speed == d.minSpeed && reverseSpeed == 0.0f) {
            reverseEngaged = true;
            step = DriveStep::Reverse;
        }
    } else if (type == TypeRoller) {
        // A brake press starts a timed roll instead of slowing this type, and presses during a
        // running roll are ignored.
        brakes = false;
        if (freshPress && rollTimer == 0) rollTimer = RollMs;
    }
    // Reverse outranks braking, and braking outranks accelerating when both buttons are held.
    if (step != DriveStep::Reverse)
        step = brakes              ? DriveStep::Brake
               : accelerateRequest ? DriveStep::Accelerate
                                   : DriveStep::Coast;

    // Other types leave these at zero, so the loop at the end only clamps their axis speeds.
    float flyRates[3] = {0.0f, 0.0f, 0.0f};
    if (type == TypeFlyer) UpdateFlyerAxes(ms, flyRates);

    // Friction is in both rates by default. With friction 2 and acceleration 6 the rate is -4, a
    // gain of 0.2 in 50 ms; with a brake of 8 it is 10, a loss of 0.5.
    const float f = d.friction;
    float speedRate = f, reverseRate = f;
    int32_t first = DriveEvent, second = SlowEvent;
    switch (step) {
    case DriveStep::Reverse:
        reverseRate = f - acceleration;
        first = BrakeEvent;
        break;
    case DriveStep::Brake:
        speedRate = reverseRate = f + d.brake;
        first = BrakeEvent;
        break;
    case DriveStep::Accelerate:
        speedRate = f - acceleration;
        second = AccelerateEvent;
        break;
    case DriveStep::Coast:
        break;
    }
    TriggerControllerEvent(first);
    TriggerControllerEvent(second);

    IntegrateSpeed(speed, speedRate, minimum, ms);
    IntegrateSpeed(reverseSpeed, reverseRate, 0.0f, ms);
    for (int i = 0; i < 3; ++i) {
        IntegrateSpeed(flySpeed[i], flyRates[i], minimum, ms);
        // An axis that has come to rest forgets its steer, so the next push starts from the
        // centre.
        if (flySpeed[i] == 0.0f) flySteer[i] = 0.0f;
    }
}

// Expects vehicleDef to be set, as UpdateDriveControl has checked. It moves the steer values
// itself but only fills in the rates, which the caller integrates afterwards.
void Vehicle::UpdateFlyerAxes(int32_t ms, float rates[3]) {
    const VehicleDef& d = *vehicleDef;
    // Steer changes by the elapsed seconds, so a held button needs one second from the centre to
    // the limit of 1 or -1.
    const float s = float(ms) * 0.001f;
    const float f = d.friction;
    const float pushed = f - d.flapAcceleration;
    if (currentState) currentState->flags |= ActorStateDef::Airborne;
    // With no direction held the three axes slow together, and here the brake button really
    // brakes.
    if (inputBits == 0) {
        const float rate = brakeRequest ? f + d.brake : f;
        rates[0] = rates[1] = rates[2] = rate;
        TriggerControllerEvent(LevelEvent);
        return;
    }
    rates[1] = rates[2] = f;
    bool pitched = false;
    // Bits 1 and 2 push axis 1 while accelerating and axis 2 otherwise. If both bits are held, bit
    // 1 wins.
    if (inputBits & 1) {
        if (accelerateRequest) {
            flySteer[1] = std::min(flySteer[1] + s, 1.0f);
            rates[1] = pushed;
        } else {
            flySteer[2] = std::min(flySteer[2] + s, 1.0f);
            rates[2] = pushed;
            TriggerControllerEvent(ClimbEvent);
            pitched = true;
        }
    } else if (inputBits & 2) {
        if (accelerateRequest) {
            flySteer[1] = std::max(flySteer[1] - s, -1.0f);
            rates[1] = pushed;
        } else {
            flySteer[2] = std::max(flySteer[2] - s, -1.0f);
            rates[2] = pushed;
            TriggerControllerEvent(DiveEvent);
            pitched = true;
        }
    }
    // Banking needs the brake button as well as a direction, which is why UpdateDriveControl does
    // not brake a flyer while direction bits are set. Bit 8 wins over bit 4.
    if ((inputBits & 8) && brakeRequest) {
        flySteer[0] = std::max(flySteer[0] - s, -1.0f);
        rates[0] = pushed;
        TriggerControllerEvent(BankNegativeEvent);
    } else if ((inputBits & 4) && brakeRequest) {
        flySteer[0] = std::min(flySteer[0] + s, 1.0f);
        rates[0] = pushed;
        TriggerControllerEvent(BankPositiveEvent);
    } else {
        rates[0] = f;
        // The level event is held back after a climb or dive event, which it would otherwise
        // follow in the same step.
        if (!pitched) TriggerControllerEvent(LevelEvent);
    }
}

// Works in a fixed order: pick a goal gait, move the speed, probe for obstacles, then offer gait
// and turn events. The gait changes only when the controller accepts the event, so it stays in
// step with the animation.
void Vehicle::UpdateHorseControl(int32_t ms) {
    if (!vehicleDef) return;
    const VehicleDef& d = *vehicleDef;
    // The request to turn on the spot lasts one step: it is read and cleared here, even if one of
    // the returns below ends the step.
    const bool turnRequested = headingPulled || turnInPlaceRequest;
    turnInPlaceRequest = false;
    // The start of a gallop blocks the rest of the step until its animation ends; then gait 2, for
    // instance, plays action 39.
    if (IsStateAction(currentState, ActorStateDef::Drive, GallopStartAction)) {
        const AnimationPlayer* player = GetAnimationPlayer();
        if (player && player->finished)
            PlayAction(gait >= 1 ? FirstGaitAction + gait : StandAction);
        return;
    }
    if (currentState && currentState->Has(ActorStateDef::Airborne)) return;

    const bool boostOk = boostActive && stamina > 0;
    if (boostRequested) throttle = 1.0f;
    const int32_t n = boostOk ? GaitCount : BoostGait;

    // The gait to aim at: the explicit request, else the throttle's.
    bool dropOut = false;
    // An explicit speed request overrides the throttle. Leaving the boost gait brakes only while
    // boost is still available; once it has run out, the horse drops back by friction instead.
    if (requestedSpeed > 0.0f) {
        if (requestedGait > gait) {
            accelerateRequest = true;
        } else if (requestedGait == gait) {
            speed = requestedSpeed;
        } else if (gait == BoostGait) {
            brakeRequest = boostOk;
            if (!boostOk) dropOut = true;
        } else {
            brakeRequest = true;
        }
    } else {
        int32_t goal = 0;
        if (boostOk)
            goal = n - 1;
        else if (throttle > 0.0f)
            goal = std::min(int32_t(ThrottleGaits * std::min(throttle, 1.0f)) + 1, n - 1);
        if (goal > gait) {
            accelerateRequest = true;
        } else if (goal < gait) {
            dropOut = true;
            if (throttle < IdleThrottle) brakeRequest = true;
        }
    }

    // The speed follows the gait's while the animation moves the horse or it is too fast.
    const float s = float(ms) * 0.001f;
    const float u = GaitSpeed(gait);
    const float t = GaitSpeed(std::max(gait - 1, 0));
    // The rate acts as a share of the remaining gap per second: at speed 4 with a gait speed of 8,
    // a rate of 2 over 50 ms gives 4.4.
    const float rate =
        u > speed && !dropOut ? d.acceleration : d.friction + (brakeRequest ? d.brake : 0.0f);
    bool rootMoves = false;
    if (const AnimatedModelInstance* m = GetModel(); m && m->rootMotion)
        rootMoves = m->rootMotion->delta.x != 0.0f || m->rootMotion->delta.y != 0.0f;
    if (rootMoves || u < speed) {
        const float goal = dropOut ? DropOutShare * t : u;
        speed += rate * s * (goal - speed);
        // The speed does not fall below that of the next lower gait. A drop-out aims at 0.9 of
        // that speed, so it runs into this floor instead of creeping toward it.
        speed = std::max(speed, t);
    }

    // ProbeObstacle may set brakeRequest itself, so the earlier value is kept. Only a brake asked
    // for before the probe takes the brake-down path; one set by the probe goes on to the
    // downshift at the end.
    const bool brakeBeforeProbe = brakeRequest;
    obstacleCheckMs -= ms;
    ProbeObstacle();

    if (brakeBeforeProbe && gait > 0) {
        brakingDown = true;
        shiftPending = false;
        // The event is offered only once the speed is near the gait's: at a gait speed of 6, from
        // 6.3 down. A refused event leaves the gait as it is.
        if (speed <= u + BrakeDownWindow && TriggerControllerEvent(BrakeEvent)) gait -= 1;
        return;
    }
    if (!brakeRequest) brakingDown = false;

    const float side = Dot(direction, sideDir);
    const float ahead = Dot(direction, facingDir);
    // The side part alone is also near zero when the wanted direction lies straight behind, so the
    // forward part must be checked too.
    const bool linedUp = std::fabs(side) <= LinedUp && ahead >= 0.0f;
    if (InStateActions(currentState, ActorStateDef::Drive, FirstTurnAction, LastTurnAction) &&
        (linedUp || shiftPending || accelerateRequest || !driver)) {
        TriggerControllerEvent(EndTurnEvent);
        // With the throttle open, the horse moves off straight after the turn, through the
        // shift-up below.
        shiftPending = throttle > IdleThrottle;
    }

    const bool shiftWanted = shiftPending || accelerateRequest;
    const bool idling = throttle < IdleThrottle && gait > 0 && !shiftWanted;
    const int32_t holdMs = driver ? DownshiftHoldPerGait * gait : 0;
    if (!brakeRequest && !dropOut && !idling) {
        // Remembers an acceleration request until the controller accepts the shift, even if the
        // button is released meanwhile.
        shiftPending = shiftPending || (accelerateRequest && gait < n - 1);
        // The wait is wound up again while the horse is not slowing, so it starts in full when the
        // throttle is released: 600 ms in gait 3 with a driver, none without.
        downshiftHoldMs = holdMs;
        if ((shiftPending || accelerateRequest) && gait < n &&
            TriggerControllerEvent(ShiftUpEvent)) {
            shiftPending = false;
            gait += 1;
            return;
        }
        if (gait == 0 && !brakingDown && (throttle > 0.0f || turnRequested) &&
            (std::fabs(side) > LinedUp || ahead < 0.0f))
            TriggerControllerEvent(side > 0.0f ? TurnOneSideEvent : TurnOtherSideEvent);
        return;
    }
    downshiftHoldMs -= ms;
    // Braking and dropping out skip the wait; only a plain release of the throttle sits it out.
    if (!brakeRequest && !dropOut && downshiftHoldMs > 0) return;
    if (TriggerControllerEvent(ShiftDownEvent)) {
        downshiftHoldMs = holdMs;
        gait = std::max(gait - 1, 0);
    }
}

// Sweeps ahead at two heights to tell a wall, a slope and a low obstacle apart, then brakes and
// turns the horse or offers a jump. Other drivers than the player and racing characters get no
// probe.
void Vehicle::ProbeObstacle() {
    const bool playerDrives = driver && driver->GetKind() == Kind::Player;
    const bool racerDrives =
        driver && driver->GetKind() == Kind::Npc && isRacingDriver && isRacingDriver(*driver);
    if (!playerDrives && !racerDrives) return;
    if (obstacleCheckMs > 0 || !(std::fabs(speed) > ProbeSpeed)) return;
    if (!collisionWorld || !probeQuery || !contactResult) return;

    // The look-ahead grows with speed: at speed 9 it reaches 3 units, plus the body radius.
    const float look = speed * LookAheadSeconds;
    const Vec3 f = collision::Rotate(tiltTarget, facingDir);
    const Vec3 position = PositionOf(*this);
    const Vec3 low = Add(position, Scale(upDir, LowSweepHeight));
    const float bodyRadius = capsuleBody ? capsuleBody->radius : 0.0f;

    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    CollisionResult& result = *contactResult;
    query.cache = nullptr;
    query.ignore.clear();
    // The horse's and driver's own bodies would otherwise be hit first. The query is shared, so
    // the list is emptied again after the sweeps.
    if (capsuleBody) query.ignore.push_back(capsuleBody.get());
    if (driver && driver->capsuleBody) query.ignore.push_back(driver->capsuleBody.get());
    auto sweep = [&](const Vec3& from, const Vec3& along, float length) {
        query.origin = from;
        query.direction = along;
        query.length = length;
        return collisionWorld->SweepTest(query, result);
    };

    bool braked = false;
    Vec3 lowPoint, lowNormal;
    if (sweep(low, f, look + bodyRadius)) {
        // Copied out because the following sweeps write into the same result.
        lowPoint = result.point;
        // The hit's face normal is only nearly unit length; the turn below projects on it.
        lowNormal = result.nearestHit.normal;
        Vec3Normalize(lowNormal);
        if (sweep(Add(position, Scale(upDir, HighSweepHeight)), f, look + bodyRadius)) {
            // A tall obstacle: only a wall stops the horse, a slope it runs up.
            braked = Dot(lowNormal, upDir) < WallUpDot;
        } else if (sweep(Add(lowPoint, Scale(f, look)), Scale(f, -1.0f), look + maxSpeed)) {
            // The third sweep runs back from beyond the obstacle to find its far side. With a
            // look-ahead of 3, a thickness under 1.5 is jumped in gait 3 or higher; otherwise the
            // horse brakes. If this sweep finds nothing, the horse runs on.
            const float thickness = std::sqrt(collision::DistanceSquared(result.point, lowPoint));
            if (gait > JumpGaitAbove && thickness < look * JumpableShare)
                TriggerControllerEvent(JumpEvent);
            else
                braked = true;
        }
    }
    query.ignore.clear();

    // A zero wait means a new probe on the next step. Only a racer whose way is clear waits
    // longer.
    obstacleCheckMs = 0;
    if (braked) {
        brakeRequest = true;
    } else {
        if (!playerDrives) obstacleCheckMs = RandomInt(RacerProbeMinMs, RacerProbeMaxMs);
        return;
    }

    // Turn along the obstacle: from the sweep's start, projected on the hit triangle's plane,
    // toward the hit point.
    speed = GaitSpeed(gait);
    // With a wall facing -x, a start at (0, 0) and a hit at (3, 1), the start projects to (3, 0),
    // so the turn points along +y.
    const Vec3 onPlane = Sub(low, Scale(lowNormal, Dot(Sub(low, lowPoint), lowNormal)));
    Vec3 h = Sub(lowPoint, onPlane);
    h.z = 0.0f;
    const float length = std::sqrt(Dot(h, h));
    if (length > ShortestTurn) {
        h = Scale(h, 1.0f / length);
        // A wanted direction already running roughly along the obstacle is blended with the turn;
        // any other is replaced by it.
        if (Dot(h, direction) > AlongWallDot)
            direction = Scale(Add(h, direction), 0.5f);
        else
            direction = h;
    }
    avoidedObstacle = true;
}

// Stamina is counted in milliseconds of boost, so an active boost drains it by the elapsed time.
// Reaching zero ends the boost.
void Vehicle::UpdateStamina(int32_t ms) {
    if (boostActive) {
        stamina = stamina - ms;
        if (stamina <= 0) {
            stamina = 0;
            boostActive = false;
        } else {
            boostActive = gait < BoostGait;
        }
    }
    if (!vehicleDef || stamina >= vehicleDef->staminaTime) return;
    const int32_t full = vehicleDef->staminaTime;
    // Refilling waits until the delay has run out, and the delay does not count down while boost
    // is being requested. At a rate of 0.5, a 16 ms step restores 8, up to the full amount.
    if (staminaRestoreDelayMs <= 0) {
        const float refilled = float(stamina) + float(ms) * vehicleDef->staminaRestoreRate;
        stamina = int32_t(std::min(refilled, float(full)));
    } else if (!boostRequested) {
        staminaRestoreDelayMs = std::max(staminaRestoreDelayMs - ms, 0);
    }
}
