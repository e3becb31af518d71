// The AI character's cover: choosing and reserving a cover point open toward the target,
// moving into it, taking and leaving it.
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/objects/Cover.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"

#include <cmath>

using namespace ai_steering;

namespace {

// Cover points this close to the target are never taken.
constexpr float TargetExclusionSquared = 25.0f;
constexpr float ClassifyTolerance = 0.5f;
// The goal lies this far out along the point's normal: leaning out from a side, or in front.
constexpr float SideGoalOffset = 0.4f;
constexpr float FrontGoalOffset = 0.6f;
constexpr float EnterGoalOffset = 0.2f;
constexpr float SideInset = 0.25f;
constexpr uint8_t SideOne = 1;
constexpr uint8_t SideTwo = 2;
// Bit 4 is untouched by the side test in FindCover; a point left with only that bit gets the goal
// in front instead of a lean.
constexpr uint8_t SideBits = 1 | 2 | 4;
constexpr float PositionEpsilon = 0.00005f;
constexpr float RayHeight = 0.5f;
// Arrival: near with a clear way, or very near.
constexpr float ArriveClearSquared = 3.0f;
constexpr float ArriveSquared = 1.0f;
constexpr int32_t StuckScoreLimit = 100;
constexpr int32_t CoverPauseMs = 2000;
constexpr float FacingCos = 0.9848077f; // cos 10 degrees
constexpr int32_t RunNavigationAction = 4;

Vec3 Horizontal(Vec3 v) {
    v.z = 0.0f;
    return v;
}

Vec3 Unit(Vec3 v) {
    if (collision::LengthSquared(v) > 0.0f) Vec3Normalize(v);
    return v;
}

int32_t StateOrFallback(const AICharacter& c, int32_t first, int32_t second) {
    if (!c.stateCollection) return -1;
    return first >= 0 ? first : second;
}

} // namespace

// Picks the nearest usable point among the covers the probe touches, reserves it and sets
// coverGoal. On false nothing new is reserved and cover already held is kept, because LeaveCover
// runs only once a new point has been found.
bool AICharacter::FindCover() {
    CollisionWorld* world = CollisionWorld::GetInstance();
    const NPCDef* def = NpcDefinition(*this);
    if (!world || !def || !probeQuery || !contactResult) return false;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.origin = *GetPosition();
    query.radius = def->detectionRange;
    query.flagFilter = CoverProbeFilter;
    contactResult->contacts.clear();
    contactResult->hit = false;
    if (!world->QueryContacts(query, *contactResult)) return false;
    const Vec3 up = upDir;
    const Vec3 at = *GetPosition();
    // Distances are compared squared. The limit is twice the squared range: a detectionRange of 20
    // gives 800, so a point up to about 28.3 units away can still win, farther than the probe's
    // own radius.
    float best = 2.0f * def->detectionRange * def->detectionRange;
    Cover* bestCover = nullptr;
    CoverSegment* bestSegment = nullptr;
    int32_t bestEdge = 0;
    uint8_t bestBits = 0;
    for (const CollisionContact& contact : contactResult->contacts) {
        Cover* cover = Cover::FindByBody(contact.object);
        if (!cover) continue;
        // The flat direction runs from the target to the cover, so the edge depends on where the
        // target is, not on where the character stands.
        const Vec3 c = Unit(Horizontal(Sub(*cover->GetPosition(), targetPosition)));
        const int edge = cover->ClassifySide(c, ClassifyTolerance);
        if (!cover->HasEdge(unsigned(edge))) continue;
        const int count = cover->CountActiveSegments(edge);
        for (int n = 0; n < count; ++n) {
            CoverSegment* s = cover->GetActiveSegment(edge, n);
            if (!s || !s->normal) continue;
            if (collision::DistanceSquared(s->position, targetPosition) < TargetExclusionSquared)
                continue;
            const Vec3 k = Unit(Sub(targetPosition, s->position));
            // The sign of w tells on which side of the point the target lies. With normal (0,1,0)
            // and up (0,0,1) the cross product is (1,0,0); a target toward +x gives w > 0, which
            // drops SideOne and keeps SideTwo if the point has it. At w = 0 both stay.
            const float w = Dot(collision::Cross(*s->normal, up), k);
            uint8_t bits = s->flags & SideBits;
            if (w < 0.0f) bits &= uint8_t(~SideTwo);
            if (w > 0.0f) bits &= uint8_t(~SideOne);
            const float d = collision::DistanceSquared(at, s->position);
            if (bits && d < best) {
                best = d;
                bestCover = cover;
                bestSegment = s;
                bestEdge = edge;
                bestBits = bits;
            }
        }
    }
    if (!bestSegment) return false;
    // The old point goes first: LeaveCover clears coverSource and coverPoint, so calling it after
    // the assignments below would give up the new point.
    if (coverSource) LeaveCover();
    coverFlags = bestBits;
    coverSource = bestCover;
    coverPointIndex = bestEdge;
    coverPoint = bestSegment;
    bestSegment->active = 0;
    const Vec3& n = *bestSegment->normal;
    const Vec3 side = collision::Cross(n, up);
    // A point's half width is its distance to the nearer end of the edge: leaning out, the
    // character stands just short of that end.
    const float inset = bestSegment->endDistance - SideInset;
    // SideTwo wins when both sides are open. An endDistance of 1.0 gives an inset of 0.75, so the
    // goal is 0.75 along the edge and 0.4 out from it.
    if (bestBits & SideTwo)
        coverGoal = Add(Add(bestSegment->position, Scale(n, SideGoalOffset)), Scale(side, inset));
    else if (bestBits & SideOne)
        coverGoal = Add(Add(bestSegment->position, Scale(n, SideGoalOffset)), Scale(side, -inset));
    else
        coverGoal = Add(bestSegment->position, Scale(n, FrontGoalOffset));
    coverGoal.z = at.z;
    return true;
}

// Reserves a point chosen by the caller. Unlike FindCover it leaves coverFlags alone and does not
// release a point held before.
void AICharacter::EnterCover(Entity* cover, CoverSegment* segment) {
    if (!cover || !segment || !segment->normal) return;
    coverSource = cover;
    if (const auto* c = Cover::FindListed(cover)) {
        // The normals are compared by address, so a side matches only if the segment points at the
        // cover's own normal; with no match coverPointIndex keeps its value.
        for (int side = 0; side < Cover::SideCount; ++side)
            if (c->GetSideNormal(side) == segment->normal) coverPointIndex = side;
    }
    coverGoal = Add(segment->position, Scale(*segment->normal, EnterGoalOffset));
    coverGoal.z = GetPosition()->z;
    coverPoint = segment;
    segment->active = 0;
}

void AICharacter::LeaveCover() {
    // The point the character holds, or the one its controller reserved for it.
    CoverSegment* point = coverPoint ? coverPoint : ai.coverPoint;
    if (!coverSource || !point) return;
    // The character steps out from the point by half the diagonal of its box: half extents 0.3 and
    // 0.4 give 0.5. If it already stands there or TestMove refuses, it stays put, and the point is
    // released all the same.
    if (point->normal && capsuleBody) {
        const Vec3& e = capsuleBody->halfExtents;
        const float r = std::sqrt(e.x * e.x + e.y * e.y);
        const Vec3 out = Add(point->position, Scale(*point->normal, r));
        if (collision::DistanceSquared(out, *GetPosition()) > PositionEpsilon * PositionEpsilon &&
            TestMove(out, *GetRotation(), true))
            SetTransform(out, *GetRotation(), GetScale());
    }
    point->active = 1;
    coverPoint = nullptr;
    coverSource = nullptr;
    coverPose = -1;
    SetMoveMode(ModeGround);
}

// Two rays, one along each side of the body and raised by RayHeight, must both miss. Standing on
// the goal counts as not clear, which avoids dividing by zero; UpdateCoverMove still accepts
// arrival there through ArriveSquared.
bool AICharacter::IsPathClearTo(const Vec3& point) {
    const Vec3 at = *GetPosition();
    const float length = std::sqrt(collision::DistanceSquared(at, point));
    if (length <= PositionEpsilon) return false;
    CollisionWorld* world = CollisionWorld::GetInstance();
    if (!world) return true;
    const Vec3 d = Scale(Sub(point, at), 1.0f / length);
    const float half = capsuleBody ? capsuleBody->halfExtents.x : 0.0f;
    const Vec3 across = Scale(Unit(collision::Cross(d, upDir)), half);
    for (float sign : {1.0f, -1.0f}) {
        Vec3 origin = Add(at, Scale(across, sign));
        origin.z += RayHeight;
        Vec3 hitPoint;
        CollisionHit hit;
        if (world->RayCast(origin, d, length, hitPoint, hit)) return false;
    }
    return true;
}

// Fills cachedMoveState once, and only when the body is turned within 10 degrees of goalDirection,
// which has to be a unit vector for the cosine test to hold. Until then UpdateCoverMove chooses a
// state itself.
void AICharacter::CacheCoverMoveState() {
    if (cachedMoveState != -1 || !stateCollection) return;
    if (Dot(goalDirection, Rotate(BodyRotation(*this), ForwardAxis)) < FacingCos) return;
    const bool running = currentState && currentState->action == RunNavigationAction;
    const int32_t state = running ? stateCollection->runState : stateCollection->walkState;
    if (state >= 0) cachedMoveState = ResolveState(state);
}

// Returns true on every path; moveActionDone is what tells that the move is over, whether by
// arrival, no cover found or being blocked.
bool AICharacter::UpdateCoverMove() {
    forceMove = false;
    if (moveActionStep == 0) {
        if (!coverSource && !FindCover()) {
            moveActionDone = true;
            return true;
        }
        if (GetMoveMode() != ModeCover) SetMoveMode(ModeGround);
    }
    if (GetMoveMode() == ModeCover) {
        moveActionDone = true;
        return true;
    }
    const Vec3 at = *GetPosition();
    Vec3 d = Horizontal(Sub(coverGoal, at));
    const float distanceSquared = collision::LengthSquared(d);
    if (distanceSquared > 0.0f) Vec3NormalizeFast(d);
    if ((distanceSquared < ArriveClearSquared && IsPathClearTo(coverGoal)) ||
        distanceSquared < ArriveSquared) {
        const Vec3 edge = GetCoverEdgePoint();
        coverPosition = coverGoal;
        coverRotation = LookAlong(Scale(edge, -1.0f), upDir);
        Actor::EnterCover();
        StopMoving();
        moveActionDone = true;
        return true;
    }
    // Giving up keeps coverSource and the point, so a new attempt heads for the same goal without
    // a search. Halving stuckScore, say from 120 to 60, brings it back under the limit of 100.
    if (blocked || stuckScore > StuckScoreLimit ||
        (currentState && currentState->Has(StopsMoveFlag))) {
        moveActionDone = true;
        pauseMs = CoverPauseMs;
        stuckScore /= 2;
        sidestepPending = true;
        StopMoving();
        return true;
    }
    const int32_t wanted =
        cachedMoveState >= 0
            ? cachedMoveState
            : ResolveState(StateOrFallback(*this, stateCollection ? stateCollection->runState : -1,
                                           stateCollection ? stateCollection->walkState : -1));
    if (wanted >= 0 && wanted != stateIndex) SetState(wanted, true);
    // On the goal itself there is no direction to turn to. Without a definition the share is 1 and
    // the turn is completed at once.
    if (distanceSquared > 0.0f) {
        const NPCDef* def = NpcDefinition(*this);
        Quat q;
        QuaternionSlerp(q, BodyRotation(*this), LookAlong(d, WorldUp),
                        def ? def->TurnShare() : 1.0f);
        ApplyRotation(*this, q);
    }
    return true;
}
