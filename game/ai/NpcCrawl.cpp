// The crawler's movement over floors, walls and ceilings: it walks by root motion, keeps to the
// surface under it with two probes, turns its up vector to that surface, and when the surface
// ends it goes onto the wall ahead or over the edge below. Off its route it leaps off.
#include "engine/core/Quat.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

constexpr Vec3 WorldUp{0.0f, 0.0f, 1.0f};
// The danger behaviour and AI state of a crawler that keeps crawling.
constexpr int32_t CrawlingDangerAi = 4;
constexpr int32_t CrawlingAiState = 4;
// A crawler tilted further from upright than this (up . world up) leaps off instead of walking.
constexpr float UprightDot = 0.9f;
// Result bits of the ground and obstacle passes.
constexpr int32_t OnGround = 1;
constexpr int32_t PositionAdjusted = 2;
constexpr int32_t NoGround = 4;
// The ground probes: the front one from three body radii above, both this long.
constexpr float GroundProbeRise = 3.0f;
constexpr float GroundProbeLength = 3.0f;
// A contact this far from the pending position is not the crawler's surface.
constexpr float MaxContactDistance = 2.0f;
// Per step, the turn toward the orientation of the surface.
constexpr float AlignRate = 0.3f;
// The surface probes reach this many body sizes.
constexpr float TransitionReach = 1.5f;
// The old up . the new normal below this is a sharp bend, climbed by animation.
constexpr float GentleBendDot = 0.25f;
// How far from the new surface the body stands.
constexpr float SurfaceOffset = 0.865f;
// Controller events of the climbs onto a wall ahead and over an edge below.
constexpr int32_t WallAheadEvent = 44;
constexpr int32_t EdgeBelowEvent = 45;

// The leaps: the wall crawler's probe target, the reach toward a target (squared), the probe
// lengths of floor and ceiling crawlers, a floor or ceiling (|normal . up| at least), the
// arc's height over its length and its duration per unit.
constexpr float WallLeapOffset = 5.0f;
constexpr float LeapReachSq = 225.0f;
constexpr float CeilingProbeLength = 15.0f;
constexpr float FloorProbeLength = 5.0f;
constexpr float FlatSurfaceDot = 0.5f;
constexpr float UpsideDownDot = -0.5f;
constexpr float LeapHeightRatio = 1.0f / 3.0f;
constexpr float LeapMsPerUnit = 100.0f;
// The actions of the leaps: off a floor, dropping off a ceiling, off a ceiling at the target
// and off a wall.
constexpr int32_t FloorLeapAction = 77;
constexpr int32_t CeilingDropAction = 78;
constexpr int32_t CeilingLeapAction = 79;
constexpr int32_t WallLeapAction = 80;

Vec3 Negate(const Vec3& v) {
    return {-v.x, -v.y, -v.z};
}
Vec3 Unit(Vec3 v) {
    Vec3Normalize(v);
    return v;
}

} // namespace

bool Npc::ProbeCrawlSurface(const Vec3& origin, const Vec3& direction, float length) {
    if (!probeQuery || !collisionWorld || !contactResult) return false;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.origin = origin;
    query.direction = direction;
    query.length = length;
    if (capsuleBody) query.ignore.assign(1, capsuleBody.get());
    const bool hit = collisionWorld->SweepTest(query, *contactResult);
    query.ignore.clear();
    return hit && IgnoresCollisionWith(contactResult->nearestHit.triangle.flags);
}

int32_t Npc::ProbeCrawlGround() {
    const Vec3 p = pendingMotion.position;
    const float radius =
        capsuleBody ? 0.5f * std::min(capsuleBody->scale.x, capsuleBody->scale.z) : 0.0f;
    const float size = capsuleBody ? capsuleBody->scale.y : 0.0f;
    const Vec3 front = Add(Add(p, Scale(facingDir, size)), Scale(upDir, GroundProbeRise * radius));
    const bool found =
        ProbeCrawlSurface(front, gravityDir, GroundProbeLength) &&
        ProbeCrawlSurface(Add(p, Scale(upDir, radius)), gravityDir, GroundProbeLength);
    if (!found) {
        pendingMotion.position = committedMotion.position;
        return PositionAdjusted;
    }
    pendingMotion.groundPoint = contactResult->point;
    pendingMotion.groundObject = contactResult->nearestObject;
    pendingMotion.groundHit = contactResult->nearestHit;
    if (DistanceSquared(pendingMotion.groundPoint, p) >= MaxContactDistance * MaxContactDistance) {
        pendingMotion.position = committedMotion.position;
        return PositionAdjusted;
    }
    return OnGround;
}

int32_t Npc::CrawlOntoNextSurface() {
    const Vec3 half = capsuleBody ? Scale(capsuleBody->scale, 0.5f) : Vec3{};
    const float radius = std::min(half.x, half.z);
    const float size = 2.0f * half.y;
    const Vec3 centre = capsuleBody ? capsuleBody->position : pendingMotion.position;
    const Vec3 feet = Add(centre, Scale(gravityDir, half.z - radius));
    const Vec3 position = GetPosition() ? *GetPosition() : committedMotion.position;
    float sign = 1.0f;
    int32_t event = WallAheadEvent;
    bool hit = ProbeCrawlSurface(feet, facingDir, TransitionReach * size);
    if (!hit) {
        const Vec3 beyond =
            Add(position, Scale(Add(gravityDir, Scale(facingDir, TransitionReach)), size));
        hit = ProbeCrawlSurface(beyond, Negate(facingDir), TransitionReach * size);
        sign = -1.0f;
        event = EdgeBelowEvent;
    }
    if (!hit) {
        if (ai.state != CrawlingAiState && TryLeapFromSurface(false)) return OnGround;
        return NoGround;
    }
    const Vec3 hitPoint = contactResult->point;
    const Vec3 hitNormal = contactResult->nearestHit.normal;
    const Vec3 oldPosition = pendingMotion.position;
    const Quat oldRotation = pendingMotion.rotation;
    const Vec3 oldUp = upDir;
    surfaceMove.rotation = GetRotation() ? *GetRotation() : committedMotion.rotation;
    surfaceMove.point = Add(position, Scale(facingDir, SurfaceOffset));
    surfaceMove.normal = Scale(hitNormal, sign);
    pendingMotion.position = hitPoint;
    upDir = hitNormal;
    gravityDir = Negate(upDir);
    QuaternionLookRotation(pendingMotion.rotation, Cross(upDir, sideDir), upDir);
    const int32_t result = UpdateGroundContact() | ResolveBlockedMove();
    if (result & NoGround) {
        pendingMotion.position = oldPosition;
        pendingMotion.rotation = oldRotation;
        upDir = oldUp;
        gravityDir = Negate(upDir);
        return NoGround;
    }
    if (Dot(oldUp, hitNormal) >= GentleBendDot) return result;
    // A sharp bend: the climbing animation of the event's transition takes the body round it.
    pendingMotion = committedMotion;
    pendingMotion.position =
        Add(Add(oldPosition, Sub(hitPoint, feet)), Scale(Unit(Sub(feet, hitPoint)), SurfaceOffset));
    pendingMotion.rotation = surfaceMove.rotation;
    TriggerControllerEvent(event);
    return result;
}

int32_t Npc::MoveCrawl(int32_t) {
    const NPCDef* own = dynamic_cast<const NPCDef*>(definition);
    if (ai.state != CrawlingAiState && !(own && own->dangerAi == CrawlingDangerAi)) {
        if (Dot(upDir, WorldUp) <= UprightDot)
            TryLeapFromSurface(false);
        else
            SetMoveMode(ModeGround);
        return 0;
    }
    UpdateAi();
    pendingMotion = committedMotion;
    requestedMoveState = -1;
    const Vec3 step = WalkStep();
    pendingMotion.displacement = step;
    pendingMotion.position = Add(pendingMotion.position, step);
    const Vec3 stepped = pendingMotion.position;
    const ActorStateDef* s = currentState;
    const bool moves = step.x != 0.0f || step.y != 0.0f || step.z != 0.0f;
    if (!motionReset && !(s && s->Has(ActorStateDef::Airborne)) && !moves) {
        const Quat* rotation = GetRotation();
        SetTransform(pendingMotion.position, rotation ? *rotation : Entity::IdentityRotation,
                     GetScale());
        committedMotion = pendingMotion;
        return 0;
    }
    motionReset = false;
    int32_t result = ProbeCrawlGround() | ResolveBlockedMove();
    if (result != OnGround) result = CrawlOntoNextSurface();
    if (ai.state != CrawlingAiState && result != OnGround) {
        Vec3 to = stepped;
        if (SlideAlongObstacle(committedMotion.position, to, pendingMotion.rotation, false)) {
            pendingMotion.position = to;
            ProbeCrawlGround();
            result = PositionAdjusted;
        }
    }
    OnMoveBlocked((result & NoGround) != 0, (result & PositionAdjusted) != 0);
    if (pendingMotion.groundHit.HoldsHit()) {
        upDir = pendingMotion.groundHit.normal;
        gravityDir = Negate(upDir);
    }
    Quat onSurface;
    QuaternionLookRotation(onSurface, Cross(upDir, sideDir), upDir);
    const Quat* rotation = GetRotation();
    QuaternionSlerp(pendingMotion.rotation, rotation ? *rotation : Entity::IdentityRotation,
                    onSurface, AlignRate);
    // Without ground the crawler stays where it was, not at the last ground point.
    if (!(result & NoGround)) pendingMotion.position = pendingMotion.groundPoint;
    SetTransform(pendingMotion.position, pendingMotion.rotation, GetScale());
    if (requestedMoveState >= 0) SetState(requestedMoveState, true);
    SetStandingObject(pendingMotion.groundObject);
    PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
    committedMotion = pendingMotion;
    return 0;
}

bool Npc::TryLeapFromSurface(bool towardTarget) {
    if (towardTarget && !target) return false;
    const float a = Dot(upDir, WorldUp);
    const float radius =
        capsuleBody ? 0.5f * std::min(capsuleBody->scale.x, capsuleBody->scale.z) : 0.0f;
    const Vec3& node = GetNodePosition();
    const Vec3 start = Add(node, Scale(upDir, radius));
    if (a > -FlatSurfaceDot && a < FlatSurfaceDot) {
        Vec3 to = Add(start, Scale(Sub(upDir, WorldUp), WallLeapOffset));
        if (towardTarget) {
            to = target->GetNodePosition();
            if (DistanceSquared(to, start) > LeapReachSq) return false;
        }
        const Vec3 way = Sub(to, node);
        const float length = std::sqrt(LengthSquared(way));
        if (length <= 0.0f) return false;
        if (!ProbeCrawlSurface(start, Scale(way, 1.0f / length), 2.0f * length)) return false;
        const Vec3 normal = contactResult->nearestHit.normal;
        if (std::fabs(Dot(normal, WorldUp)) < FlatSurfaceDot) return false;
        surfaceMove.point = contactResult->point;
        surfaceMove.normal = normal;
        const Vec3 leap = Sub(surfaceMove.point, node);
        const float distance = std::sqrt(LengthSquared(leap));
        if (distance <= 0.0f) return false;
        StartLeap(Scale(leap, 1.0f / distance), distance, distance * LeapHeightRatio,
                  int32_t(LeapMsPerUnit * distance));
        PlayAction(WallLeapAction);
        return true;
    }
    const bool upsideDown = a < UpsideDownDot;
    Vec3 direction = upDir;
    if (towardTarget) {
        const Vec3 to = target->GetNodePosition();
        if (!upsideDown || DistanceSquared(to, start) > LeapReachSq) return false;
        direction = Unit(Sub(to, start));
    }
    if (!ProbeCrawlSurface(start, direction, upsideDown ? CeilingProbeLength : FloorProbeLength))
        return false;
    surfaceMove.point = contactResult->point;
    surfaceMove.normal = contactResult->nearestHit.normal;
    PlayAction(upsideDown ? (towardTarget ? CeilingLeapAction : CeilingDropAction)
                          : FloorLeapAction);
    return true;
}
