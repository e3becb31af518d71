// Taking cover at an edge of a cover object, the probe of the wall behind the character, the aim
// sector and the body rotation that aims a weapon, and the follow-up of each animation step.
#include "engine/core/FastSqrt.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/HitPart.h"
#include "game/objects/Cover.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

// Entry actions: near (closer than a unit) and far, at an edge with the low bit and without.
constexpr int32_t NearLowEntryAction = 25;
constexpr int32_t NearEntryAction = 26;
constexpr int32_t FarLowEntryAction = 27;
constexpr int32_t FarEntryAction = 28;
constexpr float FarEntrySquaredDistance = 1.0f;
// Mounting and dismounting actions of the drive states.
constexpr int32_t FirstMountAction = 54;
constexpr int32_t LastMountAction = 57;
constexpr int32_t FirstDismountAction = 58;
constexpr int32_t LastDismountAction = 61;

constexpr float EdgeProbeHeight = 0.5f;
constexpr float EdgeProbeLength = 1.0f;
// A hit counts as the wall behind when its normal is this close to the facing.
constexpr float WallBehindAlignment = 0.99f;
constexpr float OppositeRotationDot = -0.9999f;

// Aim sectors: 2 ahead, 6 behind, 0 and 4 across to the left and right, 1, 3, 5 and 7 between.
constexpr float AcrossLimit = 0.25f;
constexpr float FineLimit = 0.75f;
constexpr float CoarseLimit = 0.5f;

Vec3 TransformPosition(const Actor& a) {
    const Vec3* p = a.GetPosition();
    return p ? *p : Vec3{};
}
Quat TransformRotation(const Actor& a) {
    const Quat* q = a.GetRotation();
    return q ? *q : Quat{};
}

// Half the horizontal diagonal of the body's world box.
float HalfBodyDiagonal(const CollisionBody* body) {
    if (!body) return 0.0f;
    const float dx = body->worldMax.x - body->worldMin.x, dy = body->worldMax.y - body->worldMin.y;
    return 0.5f * std::sqrt(dx * dx + dy * dy);
}

// Normalised with the approximate reciprocal square root unless already of unit length.
Quat NormalisedFast(const Quat& q) {
    const float s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (s == 1.0f || !(s > 0.0f)) return q;
    const float k = FastInvSqrt(s);
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}

} // namespace

Cover* Actor::GetCover() const {
    return Cover::FindListed(coverSource);
}

Vec3 Actor::GetCoverEdgePoint() const {
    const Cover* cover = GetCover();
    if (!cover || coverPointIndex < 0 || coverPointIndex >= Cover::SideCount) return {};
    return *cover->GetSideNormal(coverPointIndex);
}

int32_t Actor::GetCoverEdgeByte() const {
    const Cover* cover = GetCover();
    return cover && coverPointIndex >= 0 ? cover->GetEdgeByte(unsigned(coverPointIndex)) : 0;
}

bool Actor::EnterCover() {
    preCoverPosition = TransformPosition(*this);
    preCoverRotation = TransformRotation(*this);
    const bool far = DistanceSquared(preCoverPosition, coverPosition) >= FarEntrySquaredDistance;
    const bool low = (GetCoverEdgeByte() & CoverEdges::LowCover) != 0;
    PlayAction(low ? (far ? FarLowEntryAction : NearLowEntryAction)
                   : (far ? FarEntryAction : NearEntryAction));
    enteringCover = true;
    PlaceCapsule(capsuleBody.get(), coverPosition, coverRotation);
    SetMoveMode(ModeCover);
    return true;
}

void Actor::CoverEntryStep() {
    float t = 0.0f;
    if (const AnimationPlayer* player = GetAnimationPlayer()) {
        const int32_t length = player->rangeEnd - player->rangeStart;
        // The share of the entry played: from where it stood at the range's start to the cover
        // pose at its end. An empty range has nothing to glide along: the cover pose at once.
        const int32_t played =
            std::clamp(player->time, player->rangeStart, player->rangeEnd) - player->rangeStart;
        t = length > 0 ? float(played) / float(length) : 1.0f;
    }
    const Vec3 position = Add(preCoverPosition, Scale(Sub(coverPosition, preCoverPosition), t));
    const Quat& c = coverRotation;
    const Quat& p = preCoverRotation;
    const float d = c.x * p.x + c.y * p.y + c.z * p.z + c.w * p.w;
    Quat rotation;
    if (d >= 0.0f)
        rotation = {t * c.x + (1 - t) * p.x, t * c.y + (1 - t) * p.y, t * c.z + (1 - t) * p.z,
                    t * c.w + (1 - t) * p.w};
    else if (d <= OppositeRotationDot)
        rotation = t < 0.5f ? p : c;
    else
        rotation = {-t * c.x + (1 - t) * p.x, -t * c.y + (1 - t) * p.y, -t * c.z + (1 - t) * p.z,
                    -t * c.w + (1 - t) * p.w};
    rotation = NormalisedFast(rotation);
    // As an attached actor its attachment takes the pose; unchanged values are ignored.
    SetTransform(position, rotation, GetScale());
    PlaceCapsule(capsuleBody.get(), position, rotation);
}

int32_t Actor::ProbeCoverEdge(float offset, int32_t mask) {
    if (!probeQuery || !collisionWorld || !contactResult) return 0;
    const float e = HalfBodyDiagonal(capsuleBody.get());
    const Vec3 p = TransformPosition(*this);
    Quat r = TransformRotation(*this);
    Vec3 reference = sideDir;
    // A cover that went with its level leaves the actor's own rotation to probe with.
    if (GetCover() && moveMode == ModeCover) {
        QuaternionLookRotation(r, GetCoverEdgePoint(), upDir);
        reference = Rotate(r, Vec3{-1.0f, 0.0f, 0.0f});
    }
    const Vec3 along = Rotate(r, Vec3{offset, 0.0f, 0.0f});
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.flagFilter = CoverProbeFilter;
    query.origin = Add(Add(p, Vec3{0.0f, 0.0f, EdgeProbeHeight}), Scale(along, e));
    query.direction = Rotate(r, Vec3{0.0f, 1.0f, 0.0f});
    query.length = EdgeProbeLength;
    if (collisionWorld->SweepTest(query, *contactResult) &&
        Dot(contactResult->nearestHit.normal, Rotate(r, Vec3{0.0f, -1.0f, 0.0f})) >=
            WallBehindAlignment)
        return 0;
    return (Dot(reference, along) > 0.0f ? 2 : 1) & mask;
}

bool Actor::AfterAnimationStep(bool ended) {
    if (IsRiding()) {
        if (ended) {
            const bool savedForce = forceStateChange;
            forceStateChange = true;
            if (InStateActions(currentState, ActorStateDef::Drive, FirstMountAction,
                               LastMountAction))
                OnMounted(mountTarget);
            else if (InStateActions(currentState, ActorStateDef::Drive, FirstDismountAction,
                                    LastDismountAction))
                OnDismounted();
            forceStateChange = savedForce;
        }
    } else if (moveMode == ModeCover) {
        if (enteringCover) {
            CoverEntryStep();
        } else if (reloadInCoverPending && ended) {
            reloadInCoverPending = false;
            const bool savedForce = forceStateChange;
            forceStateChange = true;
            StartReload();
            forceStateChange = savedForce;
        }
        committedMotion.groundPoint =
            pivotNode ? NodeWorldPosition(*pivotNode) : TransformPosition(*this);
    }
    if (!shadowModel || !pivotNode || !animMovesPivot) return false;
    committedMotion.groundPoint = NodeWorldPosition(*pivotNode);
    return FindGround(committedMotion.groundPoint);
}

bool Actor::SelectCoverPose(const Vec3& facing, const Vec3& viewDirection, const Vec3& viewSide,
                            bool fine) {
    const float c = Dot(facing, viewDirection);
    const bool left = Dot(facing, viewSide) < 0.0f;
    int32_t sector;
    if (c > 0.0f) {
        if (c < AcrossLimit)
            sector = left ? 0 : 4;
        else if (fine)
            sector = c < FineLimit ? (left ? 1 : 3) : 2;
        else
            sector = c < CoarseLimit ? (left ? 0 : 4) : 2;
    } else {
        if (c > -AcrossLimit)
            sector = left ? 0 : 4;
        else if (fine)
            sector = c > -FineLimit ? (left ? 7 : 5) : 6;
        else
            sector = c > -CoarseLimit ? (left ? 0 : 4) : 6;
    }
    if (sector == coverPose) return false;
    coverPose = sector;
    const int32_t row = stateIndex;
    const int32_t resolved = ResolveState(row);
    if (resolved < 0 || resolved == row) return false;
    SetState(row, true);
    return true;
}

Quat Actor::ComputeAimRotation(const Vec3& barrel, const Vec3& direction,
                               const Vec3& target) const {
    const Quat q0 = TransformRotation(*this);
    const Vec3 p = TransformPosition(*this);
    Vec3 d{direction.x, direction.y, 0.0f};
    Vec3Normalize(d);
    const Vec3 toBarrel{barrel.x - p.x, barrel.y - p.y, 0.0f};
    const Vec3 toTarget{target.x - p.x, target.y - p.y, 0.0f};
    const float g = std::sqrt(LengthSquared(toBarrel));
    const float l = std::sqrt(LengthSquared(toTarget));
    // The barrel or the target at the actor's centre gives no bearing to turn by.
    if (!(g > 0.0f) || !(l > 0.0f)) return q0;
    const Vec3 u = Scale(toBarrel, 1.0f / g), w = Scale(toTarget, 1.0f / l);
    const float b = 2.0f * g * Dot(d, u);
    const float discriminant = b * b - 4.0f * (g * g - l * l);
    // The line of fire never reaches the target's circle.
    if (!(discriminant >= 0.0f)) return q0;
    const float x = (std::sqrt(discriminant) - b) / 2.0f;
    const float theta =
        std::acos(std::clamp((l * l + g * g - x * x) / (2.0f * g * l), -1.0f, 1.0f));
    float phi = std::acos(std::clamp(Dot(w, u), -1.0f, 1.0f));
    if ((w.x * u.y - w.y * u.x) * upDir.z < 0.0f) phi = -phi;
    // The turn takes the point where the line meets the circle (theta from the barrel's
    // bearing, toward the side the line runs to) onto the target's bearing (-phi from it).
    const float side = (u.x * d.y - u.y * d.x) * upDir.z < 0.0f ? -1.0f : 1.0f;
    const float h = (-phi - side * theta) / 2.0f;
    const Quat q = NormalisedFast(Quat{0.0f, 0.0f, -std::sin(h), std::cos(h)});
    Quat out;
    QuaternionMultiply(out, q, q0);
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z) &&
                   std::isfinite(out.w)
               ? out
               : q0;
}
