// Point paths: a character steers its vehicle from point to point (races, routes, drivers on
// a path), racers cutting corners by their placing and boosting on straights; and the pause
// that lets the vehicle coast to a stop.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/RouteDef.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponFireRules.h"
#include "game/objects/RaceDef.h"
#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Within 2 units of the target along the segment the target counts as passed.
constexpr float PassedSquared = 4.0f;
// The corner point lies this close to the chord: the stretch counts as straight.
constexpr float StraightChordDistance = 0.3f;
constexpr float OffsetDriftShare = 0.3f;
constexpr float StraightCosine = 0.9f;
constexpr float OffsetRange = 2.0f;
// Facing the target less than this (about 41 degrees off) the racer slows to a quarter.
constexpr float FacingCosine = 0.75f;
constexpr float OffTargetSpeedShare = 0.25f;
constexpr float NearestStart = 9999999.0f;

using collision::Add;
using collision::Dot;
using collision::Scale;
using collision::Sub;

float Length(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}

// a / |a|; false (and a untouched) for a zero vector.
bool Normalise(Vec3& a) {
    const float length = Length(a);
    if (!(length > 0.0f)) return false;
    a = Scale(a, 1.0f / length);
    return true;
}

// The unit vector from from to to in x and y; false when they stand on one spot.
bool FlatDirection(const Vec3& from, const Vec3& to, Vec3& direction) {
    Vec3 d{to.x - from.x, to.y - from.y, 0.0f};
    if (!Normalise(d)) return false;
    direction = d;
    return true;
}

Vehicle* RiddenBy(const AICharacter& who) {
    return dynamic_cast<Vehicle*>(who.ridden);
}

Vec3 FacingOf(const AICharacter& who) {
    const Quat* rotation = who.GetRotation();
    return rotation ? ForwardOf(*rotation) : Vec3{0.0f, -1.0f, 0.0f};
}

void Brake(Vehicle& vehicle) {
    vehicle.throttle = 0.0f;
    vehicle.SetGait(0.0f);
    vehicle.brakeRequest = true;
    vehicle.ResetLean();
}

// The path has been driven to its end: the route hears of it, the vehicle brakes and the path
// is dropped once it stands.
void FinishPath(AICharacter& who, Vehicle* vehicle) {
    if (Entity* target = who.followPointsTarget) {
        who.followPointsTarget = nullptr;
        if (auto* route = dynamic_cast<RouteDef*>(target)) route->FireOnExit();
    }
    who.pathOwner = nullptr;
    who.fullUpdateRequested = true;
    if (vehicle) {
        Brake(*vehicle);
        if (vehicle->speed != 0.0f) return;
    }
    who.path.clear();
}

// Moves the new target toward the inside of its corner by the racer's placing, or on a
// straight lets the racer drift toward its own offset; notes whether the stretch is straight.
void CutCorner(NpcAiController& ai, AICharacter& who, const RaceDef& race, int32_t placing) {
    const auto i = size_t(who.pathIndex);
    const Vec3 a = who.path[i - 2];
    const Vec3 t = who.path[i - 1];
    const Vec3 c = who.path[i];
    const int32_t racers = race.GetRacerCount();
    const float share = racers > 0 ? 1.0f - float(placing) / float(racers) : 1.0f;

    // A chord of no length (the points before and after the corner on one spot) has no inside.
    Vec3 chord = Sub(c, a);
    Vec3 toChord{};
    if (Normalise(chord)) toChord = Add(Sub(a, t), Scale(chord, Dot(Sub(t, a), chord)));
    const float distance = Length(toChord);
    Vec3& smoothed = ai.lateralOffsetSmoothed;
    if (distance < StraightChordDistance) {
        const Vec3& target = ai.lateralOffsetTarget;
        smoothed = Add(smoothed, Scale(Sub(target, smoothed), OffsetDriftShare));
    } else {
        const std::vector<float>& widths = race.GetPathWidths();
        const float width = i - 1 < widths.size() ? widths[i - 1] : 0.0f;
        smoothed = Scale(toChord, std::min(distance, width) * share / distance);
    }
    who.path[i - 1] = Add(who.path[i - 1], smoothed);

    Vec3 out = Sub(c, t), in = Sub(t, a);
    const bool straight = Normalise(out) && Normalise(in) && Dot(out, in) > StraightCosine;
    ai.onStraight = straight ? 1 : 0;
}

// The chance of a boost, drawn again after a random delay.
void BoostRoll(NpcAiController& ai, const NPCDef* definition, int32_t stepMs) {
    if (ai.boostTimerMs > 0) {
        ai.boostTimerMs -= stepMs;
        return;
    }
    const float chance = definition ? definition->boost : 0.0f;
    ai.boostAllowed = float(RandomInt(0, 100)) < chance ? 1 : 0;
    ai.boostTimerMs = RandomInt(0, definition ? definition->boostDelay : 0);
}

void Boost(NpcAiController& ai, Vehicle& vehicle) {
    ai.boosting = 1;
    vehicle.boostRequested = true;
    if (vehicle.stamina > 0) {
        vehicle.boostActive = true;
        vehicle.staminaRestoreDelayMs =
            vehicle.vehicleDef ? vehicle.vehicleDef->staminaRestoreDelay : 0;
    }
}

// The speed for the stretch and the boost: a quarter when facing away from the target, a boost
// on a straight with full stamina once the roll allowed it, kept while stamina lasts.
void DriveOn(NpcAiController& ai, AICharacter& who, Vehicle& vehicle, const Vec3& direction,
             bool behindPlayer, int32_t stepMs) {
    const NPCDef* definition = ai.definition;
    float speed = 0.0f;
    if (definition)
        speed = behindPlayer ? definition->preferredMaxSpeedBehindPlayer
                             : definition->preferredMaxSpeed;
    const Vec3 forward = FacingOf(who);
    const float facing = direction.x * forward.x + direction.y * forward.y;
    bool boost = false;
    if (facing < FacingCosine) {
        ai.boosting = 0;
        speed *= OffTargetSpeedShare;
    } else if (ai.onStraight == 0) {
        ai.boosting = 0;
    } else if (ai.boosting) {
        boost = vehicle.GetStaminaRatio() > 0.0f;
        if (!boost) ai.boosting = 0;
    } else if (vehicle.GetStaminaRatio() == 1.0f && ai.boostAllowed) {
        who.PlayRideTurboSound();
        boost = true;
    }
    if (boost)
        Boost(ai, vehicle);
    else
        BoostRoll(ai, definition, stepMs);
    vehicle.SetGait(speed);
    vehicle.throttle = 1.0f;
}

} // namespace

void NpcAiController::StartFollowPoints() {
    AICharacter& who = owner;
    if (who.isDriver && definition && definition->driverAi == 1) return;
    lateralOffsetSmoothed = Vec3{};
    boosting = 0;
    onStraight = 0;
    boostAllowed = 1;
    const float x = RandomFloat(-OffsetRange, OffsetRange);
    const float y = RandomFloat(-OffsetRange, OffsetRange);
    lateralOffsetTarget = Vec3{x, y, 0.0f};
    SetState(StateFollowPoints);
}

void NpcAiController::UpdateFollowPoints() {
    AICharacter& who = owner;
    Vehicle* vehicle = RiddenBy(who);
    if (vehicle && ShouldEnterDanger()) who.UpdateBurstFire();
    std::vector<Vec3>& path = who.path;
    if (path.empty()) return;
    const int32_t count = int32_t(path.size());
    // A path index before the first point steers to the first point.
    who.pathIndex = std::max(who.pathIndex, 1);
    if (who.pathIndex >= count) {
        FinishPath(who, vehicle);
        return;
    }

    const Vec3 target = path[size_t(who.pathIndex - 1)];
    const Vec3 at = who.GetNodePosition();
    // On the target itself the character keeps the heading it has.
    Vec3 direction = vehicle ? vehicle->targetDirection : FacingOf(who);
    FlatDirection(at, target, direction);

    // The passing test: the foot of the character on the segment to the target (the start of
    // a segment of no length is its foot).
    const Vec3 from = who.pathIndex >= 2 ? path[size_t(who.pathIndex - 2)] : target;
    const Vec3 to = who.pathIndex >= 2 ? target : path[1];
    Vec3 along = Sub(to, from);
    Vec3 foot = from;
    if (Normalise(along)) foot = Add(from, Scale(along, Dot(Sub(at, from), along)));
    const RaceDef* race = dynamic_cast<const RaceDef*>(who.pathOwner);
    int32_t placing = 0;
    const bool behindPlayer = race && race->GetRacerPlace(&who, placing);
    const float fx = foot.x - target.x, fy = foot.y - target.y;
    if (fx * fx + fy * fy <= PassedSquared) {
        if (race) {
            const std::vector<Vec3>& circuit = race->GetPath();
            const auto passed = size_t(who.pathIndex - 1);
            if (passed < circuit.size()) path[passed] = circuit[passed];
        }
        ++who.pathIndex;
        if (race && who.pathIndex > 2 && who.pathIndex < count)
            CutCorner(*this, who, *race, placing);
    }

    if (vehicle) {
        vehicle->targetDirection = Vec3{direction.x, direction.y, 0.0f};
        DriveOn(*this, who, *vehicle, direction, behindPlayer, FrameMs());
    }
    who.fullUpdateRequested = true;
}

void NpcAiController::UpdatePausedPoints() {
    AICharacter& who = owner;
    Vehicle* vehicle = RiddenBy(who);
    const std::vector<Vec3>& path = who.path;
    const Vec3 at = who.GetNodePosition();
    if (vehicle && vehicle->speed > 0.0f && !path.empty()) {
        // The target becomes the point after the one the coasting vehicle has reached.
        float nearest = NearestStart;
        int32_t reached = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            const Vec3 d = Sub(path[i], at);
            const float squared = Dot(d, d);
            if (squared <= nearest) {
                nearest = squared;
                reached = int32_t(i);
            }
        }
        who.pathIndex = std::max(who.pathIndex, reached + 2);
        Brake(*vehicle);
    }
    const int32_t target = who.pathIndex - 1;
    if (vehicle && target >= 0 && target < int32_t(path.size()))
        FlatDirection(at, path[size_t(target)], vehicle->targetDirection);
}
