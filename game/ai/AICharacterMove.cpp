// The AI character's goal: setting it, refreshing it from the goal kind (the chase with its line
// of sight and the weapon's distance band), and classifying the move toward it.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

using namespace ai_steering;

namespace {

// A pause this short lets a new action stop the character at once.
constexpr int32_t ShortPauseMs = 500;
constexpr int32_t DetourMs = 1000;
// Slack on either side of arrivalRadius that still counts as arrived. IsAwayFromGoal and
// ClassifyMove share it: with a radius of 4, distances from 3.5 to 4.5 are there.
constexpr float NearBand = 0.5f;
constexpr float AwayFactor = 1.2f;
constexpr float FacingCos = 0.9f;
// About 8 degrees, tighter than the 26 degrees or so of FacingCos. It equals the limit at which
// the turn to the goal ends, so a finished turn is not classified as a turn again.
constexpr float ClassifyFacingCos = 0.99f;
constexpr float StoredGoalRadius = 0.2f;
constexpr float WanderRadius = 1.0f;
constexpr float LastSeenRadius = 0.5f;
constexpr float ChaseSightRadius = 4.0f;
constexpr float FarBandStart = 3.0f;
constexpr float BandNearCap = 4.0f;
constexpr float BandNearShare = 0.4f;
constexpr float BandMargin = 0.5f;
constexpr float SightReachExtra = 2.0f;
constexpr int32_t SightProbeMinMs = 100;
constexpr int32_t SightProbeMaxMs = 300;
constexpr float HoverLift = 0.5f;
constexpr float FleeRadiusFactor = 1.2f;
constexpr int32_t BallisticProjectile = 2;

void ChaseTarget(AICharacter& c);

} // namespace

// On foot the height difference is dropped, so a point straight above or below is at distance 0.
// The direction then stays the zero vector instead of a unit one, and callers have to test for
// that.
void AICharacter::DirectionTo(const Vec3& from, const Vec3& to, Vec3& direction,
                              float& distance) const {
    Vec3 d = Sub(to, from);
    const int32_t mode = GetMoveMode();
    if (mode != ModeCrawl && mode != ModeHover) d.z = 0.0f;
    distance = std::sqrt(Dot(d, d));
    direction = distance > 0.0f ? Scale(d, 1.0f / distance) : d;
}

// Removes the point's signed distance along the normal of the plane through the node. With the
// normal straight up and the node at height 2, a point at height 5 comes back at height 2. The
// normal's sign does not matter, because it enters the product twice.
Vec3 AICharacter::ProjectToCharacterPlane(const Vec3& point) const {
    const Quat& q = BodyRotation(*this);
    const Vec3 normal = collision::Cross(Rotate(q, ForwardAxis), Rotate(q, RightAxis));
    const Vec3& at = GetNodePosition();
    return Sub(point, Scale(normal, Dot(Sub(point, at), normal)));
}

// Only sets up the goal or detour; the move actions do the moving. A call refused while busy keeps
// the old goal but still clears moveFlag. With flag set, a call gets through once busyMs has run
// out.
void AICharacter::MoveTo(const Vec3& point, float radius, bool flag, float offset, bool asDetour) {
    if (busy && (!flag || busyMs > 0)) {
        moveFlag = false;
        return;
    }
    // Read before the next line overwrites it, or the detour branch would save its own flag as the
    // goal's.
    const bool goalFlag = moveFlag;
    moveFlag = flag;
    const Vec3 at = GetNodePosition();
    Vec3 d;
    float length = 0.0f;
    if (asDetour) {
        // The goal's own flag and radius are kept for the detour's end; a detour that replaces
        // a running one keeps them too, instead of saving the first detour's.
        if (!detourActive) {
            savedMoveFlag = goalFlag;
            savedRadius = arrivalRadius;
        }
        detourActive = true;
        DirectionTo(at, point, d, length);
        // A positive offset pushes the point further along the line of approach: from (0, 0) to
        // (10, 0) with offset 2 it becomes (12, 0).
        detourPoint = Add(point, Scale(d, offset));
        detourMs = DetourMs;
        goalDirection = d;
        arrivalRadius = radius;
        moveFlag = true;
        // Walk takes a distance greater than this one as having passed the point, so a smaller
        // value left over from the old goal would end the detour on its first frame.
        lastGoalDistance = ApproxDistance(at, detourPoint);
        // Comes last because ClassifyMove reads the detour point and radius set above.
        SetMoveAction(ClassifyMove());
        return;
    }
    goalPoint = point;
    const int32_t mode = GetMoveMode();
    if (mode == ModeHover) {
        // Over ground a hovering character keeps a random height above the point.
        if (FindGround(point)) {
            const NPCDef* own = NpcDefinition(*this);
            // The two heights are sorted, so a definition may give them in either order. Limits of
            // 4 and 8 put the goal 2 to 4 above the point; without a definition it stays at the
            // point's own height.
            const float lo = own ? std::min(own->flyHeightMin, own->flyHeightMax) : 0.0f;
            const float hi = own ? std::max(own->flyHeightMin, own->flyHeightMax) : 0.0f;
            busy = true;
            goalPoint.z = point.z + HoverLift * RandomFloat(lo, hi);
        }
    } else if (mode != ModeCrawl) {
        // Levels the goal with the character, so that height does not count in the distance
        // measured below.
        goalPoint.z = at.z;
    }
    // Direction, radius and last distance belong to the running detour, so only the goal's point
    // and offset are renewed here.
    if (detourActive) {
        goalOffset = offset;
        return;
    }
    DirectionTo(at, goalPoint, d, length);
    goalPoint = Add(goalPoint, Scale(d, offset));
    goalDirection = d;
    arrivalRadius = radius;
    lastGoalDistance = ApproxDistance(at, goalPoint);
}

// Also restarts an action that is already running: step 0 is what makes the turn, back away and
// walk actions do their setup.
void AICharacter::SetMoveAction(int32_t action) {
    moveAction = action;
    moveActionDone = false;
    moveActionStep = 0;
    if (pauseMs > 0 && pauseMs < ShortPauseMs && IsStateInGroups(GroupMoving)) StopMoving();
}

void AICharacter::ChooseNextMoveAction() {
    if (IsAwayFromGoal()) {
        const int32_t action = ClassifyMove();
        // ClassifyMove answers 0 when there is nothing to do, for example when only moveFlag made
        // the character count as away. It then stands.
        SetMoveAction(action == 0 ? MoveStand : action);
    } else {
        SetMoveAction(ShouldDodge() ? MoveDodge : MoveStand);
    }
}

bool AICharacter::IsAwayFromGoal() {
    if (pauseMs >= 1) return false;
    Vec3 d;
    float distance = 0.0f;
    DirectionTo(GetNodePosition(), goalPoint, d, distance);
    if (coverSource) return GetMoveMode() != ModeCover && distance > AwayFactor * arrivalRadius;
    // With a target the outer limit is the smaller of 1.2 radii and the radius plus NearBand. At
    // radius 1 that is 1.2, at radius 4 it is 4.5.
    if ((target && distance > AwayFactor * arrivalRadius) || moveFlag ||
        std::fabs(distance - arrivalRadius) > NearBand)
        return true;
    // The body faces where its node does: a rider's own rotation is only his seat's, local to
    // the mount, so in the saddle it is the mount's heading.
    return Dot(goalDirection, Rotate(GetNodeRotation(), ForwardAxis)) < FacingCos;
}

int32_t AICharacter::ClassifyMove() {
    if (pauseMs >= 1) return MoveStand;
    const Vec3& toward = detourActive      ? detourPoint
                         : goingToLastSeen ? lastSeenPosition
                                           : goalPoint;
    Vec3 d;
    float distance = 0.0f;
    DirectionTo(GetNodePosition(), toward, d, distance);
    if (coverSource && GetMoveMode() == ModeCover) return 0;
    // A detour skips the arrival band. With a radius of 0, as the wall detour passes, the answer
    // below is then a walk at any distance.
    if (!detourActive && std::fabs(distance - arrivalRadius) <= NearBand) {
        const Vec3 forward = Rotate(SteeringRotation(*this), ForwardAxis);
        if (distance > 0.0f && Dot(goalDirection, forward) < ClassifyFacingCos)
            return MoveTurnToGoal;
        goingToLastSeen = false;
        return 0;
    }
    // With a radius of 4, a distance of 3 backs away and 6 walks.
    return distance < arrivalRadius ? MoveBackAway : MoveWalk;
}

bool AICharacter::WantsToShoot() {
    // A pause makes IsAwayFromGoal false, so a paused character may shoot wherever it stands.
    return moveAction != MoveToCover && !IsAwayFromGoal();
}

bool AICharacter::CanAttackNow() const {
    return moveAction == MoveStand || moveAction == MoveBackAway || moveAction == MoveWalk ||
           moveAction == MoveToCover;
}

void AICharacter::StopMoving() {
    if (IsRiding()) {
        if (auto* mount = dynamic_cast<Vehicle*>(ridden)) {
            mount->brakeRequest = true;
            mount->throttle = 0.0f;
            mount->SetGait(0.0f);
        }
        // A rider only brakes the mount; his own state is left as it is.
        return;
    }
    // (The actor keeps no model rotation override to end.)
    if (IsStateInGroups(GroupMoving)) PlayIdleState();
}

void AICharacter::PlayIdleState() {
    if (stateCollection && stateCollection->idleState >= 0)
        SetState(stateCollection->idleState, true);
}

void AICharacter::UpdateGoal() {
    if (pauseMs > 0 || detourActive) return;
    const NPCDef* own = NpcDefinition(*this);
    switch (goalKind) {
    case GoalStored:
        // Issuing the same point again refreshes direction and distance. The offset has to be 0,
        // or the goal would creep onward with each call.
        MoveTo(goalPoint, StoredGoalRadius, true, 0.0f, false);
        return;
    case GoalWander:
        if (moveAction == MoveStand || sidestepPending) {
            sidestepPending = false;
            Vec3 offset{RandomFloat(-1.0f, 1.0f), RandomFloat(-1.0f, 1.0f), 0.0f};
            const float length = std::sqrt(Dot(offset, offset));
            // The point lies on the circle of patrolRadius around home, not inside it: (0.3, 0.4)
            // with radius 10 becomes (6, 8). A zero offset stays at home.
            if (length > 0.0f) offset = Scale(offset, (own ? own->patrolRadius : 0.0f) / length);
            MoveTo(Add(homePosition, offset), WanderRadius, true, 0.0f, false);
        } else {
            MoveTo(goalPoint, WanderRadius, true, 0.0f, false);
        }
        return;
    case GoalFlee:
        if (!threat) {
            moveActionDone = true;
            return;
        }
        // The radius is a distance to gain: with a detection range of 10 the character backs away
        // until it is about 12 from the point.
        MoveTo(sidestepActive ? sidestepPoint : threatPosition,
               FleeRadiusFactor * (own ? own->detectionRange : 0.0f), true, 0.0f, false);
        return;
    case GoalTarget:
        ChaseTarget(*this);
        return;
    default:
        return;
    }
}

namespace {

// The chase of goal kind 2: toward where the target was last seen while it is out of sight,
// else to the distance band of the weapon in hand.
void ChaseTarget(AICharacter& c) {
    if (!c.target || c.target->IsDead() || c.target->IsDying()) {
        c.moveActionDone = true;
        return;
    }
    c.lineOfSightMs -= int32_t(c.frameMs);
    if (c.lineOfSightMs < 1) {
        c.lineOfSightMs = RandomInt(SightProbeMinMs, SightProbeMaxMs);
        if (SeesTarget(c, ReachDistance(c) + SightReachExtra)) {
            c.lastSeenPosition = c.targetPosition;
            c.targetVisible = true;
        } else if (!c.goingToLastSeen) {
            // Only the change from seen to unseen starts the walk to the last seen position. A
            // target that was not visible before falls through to the band below.
            const bool wasVisible = c.targetVisible;
            c.goingToLastSeen = wasVisible;
            c.targetVisible = false;
            if (wasVisible) c.MoveTo(c.lastSeenPosition, LastSeenRadius, true, 0.0f, false);
        }
    }
    if (c.goingToLastSeen) {
        Vec3 d;
        float distance = 0.0f;
        c.DirectionTo(c.GetNodePosition(), c.lastSeenPosition, d, distance);
        // Arriving without sight of the target also ends this walk, and from the next call the
        // band below applies.
        if (distance <= LastSeenRadius || c.targetVisible)
            c.goingToLastSeen = false;
        else
            c.MoveTo(c.lastSeenPosition, LastSeenRadius, false, 0.0f, false);
        if (c.targetVisible) c.MoveTo(c.targetPosition, ChaseSightRadius, true, 0.0f, false);
        return;
    }
    Vec3 direction;
    float band = 0.0f;
    const int32_t move = c.EngageBand(c.targetPosition, direction, band);
    const Vec3& at = c.GetNodePosition();
    const float h = std::hypot(c.targetPosition.x - at.x, c.targetPosition.y - at.y);
    const bool closeBand = FightsAtCloseBand(c);
    // Inside the band EngageBand returns the current distance as band, so neither test holds and
    // the last call makes that distance the arrival radius: the character stays.
    const float lo = closeBand ? band - 1.0f : FarBandStart;
    if (h < lo || h > band)
        c.MoveTo(c.targetPosition, closeBand ? band : ChaseSightRadius, move > 0, 0.0f, false);
    else
        c.MoveTo(c.targetPosition, band, false, 0.0f, false);
}

} // namespace

// Returns 1 when the character has to move and -1 when it may hold, with distance then being the
// current one. With reach 10 and no special weapon the band is 4 to 10.5: from 14 it asks for 10,
// from 2 for 4.5.
int32_t AICharacter::EngageBand(const Vec3& point, Vec3& direction, float& distance) const {
    const Vec3& at = GetNodePosition();
    Vec3 toward{point.x - at.x, point.y - at.y, 0.0f};
    const float d = std::sqrt(Dot(toward, toward));
    if (d > 0.0f) toward = Scale(toward, 1.0f / d);
    direction = toward;
    const float reach = ReachDistance(*this);
    float nearEdge = std::min(BandNearShare * reach, BandNearCap);
    float farEdge = reach + BandMargin;
    if (const WeaponDef* w = currentWeapon) {
        if (WeaponDef::IsMeleeType(w->weaponType)) {
            nearEdge = w->minAttackRangeOfSelectors;
            farEdge = w->maxAttackRangeOfSelectors;
        } else if (w->primaryProjectile &&
                   w->primaryProjectile->projectileType == BallisticProjectile) {
            nearEdge = w->primaryProjectile->npcMinRangeDst;
            farEdge = w->primaryProjectile->npcMaxRangeDst;
        }
    }
    // Keeps the band from being empty when the near edge exceeds the far one.
    nearEdge = std::min(nearEdge, farEdge);
    if (coverSource || (d <= farEdge && d >= nearEdge)) {
        distance = d;
        return -1;
    }
    if (d > farEdge) {
        distance = farEdge - BandMargin;
        return 1;
    }
    // Aims half a unit inside the edge, so that small movements do not push the character out
    // again at once.
    distance = nearEdge + BandMargin;
    direction = Scale(toward, -1.0f);
    return 1;
}
