// The idle behaviours of the NPC AI controller: standing, wandering, patrolling around home,
// holding a post and walking node paths or the patrol network.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/PathWait.h"
#include "game/ai/population/ProcNPC.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/collision/CollisionMath.h"

#include <cmath>

namespace {

// Values of the character's idleKind, which RunIdleKind dispatches on; 1 and 5 share IdleWander, 2
// and 6 share IdleNodePath.
constexpr int32_t KindStand = 0;
constexpr int32_t KindWander = 1;
constexpr int32_t KindNodePath = 2;
constexpr int32_t KindPatrol = 3;
constexpr int32_t KindHoldPost = 4;
constexpr int32_t KindWanderToo = 5;
constexpr int32_t KindPatrolNetwork = 6;

constexpr float IdleRadius = 1.0f;
constexpr float TurnBackDistance = 5.0f;
constexpr float WanderAhead = 50.0f;
constexpr int32_t WanderTurnMs = 3000;
constexpr float WanderMaxTurn = 0.1745329f; // 10 degrees
constexpr float HalfTurn = 3.14159265f;
// Applied to each axis on its own, so a drift of 0.0001 along one axis already counts as away from
// the post.
constexpr float HomeTolerance = 0.00005f;
constexpr int32_t ReturnHomeMs = 10000;
constexpr float ActivityFacingDistance = 5.0f;

// Hold post: standing, seen home (subState 1); patrol: walking to a point on the circle.
constexpr int32_t SubStateSeenHome = 1;
// The behaviours share one subState field, so a value here must not clash with the turn-back value
// or those of the other kinds.
constexpr int32_t SubStatePatrolWalking = 2;
// Node paths: waiting at an activity spot.
constexpr int32_t SubStateAtActivity = 4;

bool NearlyEqual(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= HomeTolerance && std::fabs(a.y - b.y) <= HomeTolerance &&
           std::fabs(a.z - b.z) <= HomeTolerance;
}

// Exact comparison: the slightest turn counts as different, and so does a quaternion against its
// negation, although both describe the same orientation.
bool SameRotation(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

// A finished action does not count while a detour is active, so callers do not choose the next
// action halfway round an obstacle.
bool NpcAiController::MoveEnded() const {
    return character->moveActionDone && !character->detourActive;
}

// The Euler angle about z in radians, or 0 without a rotation.
float NpcAiController::Heading() const {
    const Quat* rotation = character->GetRotation();
    if (rotation == nullptr) return 0.0f;
    Vec3 angles;
    QuaternionToEuler(*rotation, angles);
    return angles.z;
}

// The heading is absolute and replaces the z angle, while the tilt about x and y is kept and can
// raise or lower the point. Forward is -y: untilted, heading 0 and distance 5 give the position
// plus (0, -5, 0).
Vec3 NpcAiController::PointAhead(float distance, float heading) const {
    const Quat* rotation = character->GetRotation();
    Vec3 angles;
    if (rotation) QuaternionToEuler(*rotation, angles);
    Quat turned;
    QuaternionFromEuler(turned, angles.x, angles.y, heading);
    Vec3 forward;
    QuaternionRotateVector(forward, turned, Vec3{0.0f, -1.0f, 0.0f});
    const Vec3 at = character->GetNodePosition();
    return {at.x + forward.x * distance, at.y + forward.y * distance, at.z + forward.z * distance};
}

// Clearing subState makes this a one-time order: the next call resumes the normal behaviour, with
// the goal behind the character already set.
void NpcAiController::TurnBack() {
    character->MoveTo(PointAhead(TurnBackDistance, Heading() + HalfTurn), IdleRadius, true, 0.0f,
                      false);
    subState = 0;
}

// Restarts the time limit for the way back. Setting the approach action also moves IdleHoldPost
// from its standing half to its walking half on the next call.
void NpcAiController::WalkHome() {
    returnTimerMs = ReturnHomeMs;
    character->MoveTo(homePosition, IdleRadius, true, 0.0f, false);
    character->SetMoveAction(MoveActionApproach);
}

void NpcAiController::RunIdleKind() {
    switch (character->idleKind) {
    case KindStand:
        IdleStand();
        break;
    case KindWander:
    case KindWanderToo:
        IdleWander();
        break;
    case KindNodePath:
        IdleNodePath(false);
        break;
    case KindPatrol:
        IdlePatrol();
        break;
    case KindHoldPost:
        IdleHoldPost();
        break;
    case KindPatrolNetwork:
        IdleNodePath(true);
        break;
    default: // no behaviour: the character does nothing
        break;
    }
}

// Also the fallback of IdleNodePath while no patrol network can be joined. An ended approach or
// stand settles into standing; another ended action hands over to ChooseNextMoveAction.
void NpcAiController::IdleStand() {
    AICharacter& who = *character;
    who.UpdateMoveAction();
    if (!MoveEnded()) return;
    if (who.moveAction == MoveActionApproach || who.moveAction == MoveActionStand) {
        who.StopMoving();
        who.SetMoveAction(MoveActionStand);
    } else {
        who.ChooseNextMoveAction();
    }
}

void NpcAiController::IdleWander() {
    AICharacter& who = *character;
    if (subState == SubStateTurnBack) {
        TurnBack();
        return;
    }
    // A turn-back returns before this countdown, so its goal holds for whatever time was left.
    // Overshoot is dropped: 10 ms left and a 16 ms frame give -6, and the timer restarts at 3000.
    timerMs -= FrameMs();
    if (timerMs <= 0) {
        timerMs = WanderTurnMs;
        const float heading = Heading() + RandomFloat(-WanderMaxTurn, WanderMaxTurn);
        who.MoveTo(PointAhead(WanderAhead, heading), IdleRadius, true, 0.0f, false);
        who.SetMoveAction(MoveActionApproach);
    }
    who.UpdateMoveAction();
    // A standing character is left alone here; the next timer run-out sends it off again.
    if (MoveEnded() && who.moveAction != MoveActionStand) who.ChooseNextMoveAction();
}

void NpcAiController::IdlePatrol() {
    AICharacter& who = *character;
    if (subState == SubStateTurnBack) {
        TurnBack();
        return;
    }
    if (subState == 0) {
        // With moveFlag set the present goal is kept and no new point is drawn.
        if (!who.moveFlag) {
            Vec3 direction{RandomSigned(), RandomSigned(), 0.0f};
            // Normalizing puts the point on the circle around home, not inside it: a draw of (0.3,
            // 0.4) becomes (0.6, 0.8), and radius 10 gives home plus (6, 8). Without a definition
            // the radius is 0 and the point is home itself.
            Vec3Normalize(direction);
            const float radius = definition ? definition->patrolRadius : 0.0f;
            const Vec3 point{homePosition.x + direction.x * radius,
                             homePosition.y + direction.y * radius, homePosition.z};
            who.MoveTo(point, IdleRadius, true, 0.0f, false);
        }
        who.SetMoveAction(MoveActionApproach);
        subState = SubStatePatrolWalking;
        return;
    }
    if (subState != SubStatePatrolWalking) return;
    who.UpdateGoal();
    who.UpdateMoveAction();
    if (!MoveEnded()) return;
    if (who.moveAction == MoveActionApproach || who.moveAction == MoveActionStand) {
        // Both resets are needed: subState 0 leads back to the choice of a point, and the cleared
        // flag lets a new one be drawn.
        who.moveFlag = false;
        subState = 0;
    } else {
        who.ChooseNextMoveAction();
    }
}

void NpcAiController::IdleHoldPost() {
    AICharacter& who = *character;
    if (who.moveAction == MoveActionStand) {
        const Vec3* position = who.GetPosition();
        const Quat* rotation = who.GetRotation();
        // The first standing call takes the current place as the post.
        if (subState == 0) {
            homePosition = position ? *position : Vec3{};
            homeRotation = rotation ? *rotation : Quat{};
            if (stateProperty && stateProperty->GetCount() > 0)
                if (const PooledString* label = stateProperty->GetLabel(0))
                    who.SetStateByLabel(*label);
            // Recorded after the label has been applied; taken earlier, it could differ from the
            // state now held, and the check below would send the character home at once.
            idleStateDefinition = who.currentState;
            subState = SubStateSeenHome;
            return;
        }
        // Being pushed, turned or put into another state each starts the walk home, as does a
        // missing position or rotation.
        const bool atHome = position && rotation && NearlyEqual(*position, homePosition) &&
                            SameRotation(*rotation, homeRotation) &&
                            who.currentState == idleStateDefinition;
        if (!atHome) WalkHome();
        return;
    }
    if (MoveEnded()) {
        if (who.moveAction != MoveActionApproach) who.ChooseNextMoveAction();
        return;
    }
    returnTimerMs -= FrameMs();
    // Out of time, 10 seconds of frames after WalkHome: the next RunIdleKind dispatches on the
    // substitute kind instead.
    if (returnTimerMs <= 0) {
        who.idleKind = who.cantReturnIdle;
        return;
    }
    who.UpdateGoal();
    who.UpdateMoveAction();
    if (!MoveEnded() || who.moveAction != MoveActionApproach) return;
    // Home reached: snap exactly onto the post.
    const Vec3* position = who.GetPosition();
    const Quat* rotation = who.GetRotation();
    // The walk may end a little off the post or facing another way, which the strict home check
    // would answer with another walk.
    if ((position && !NearlyEqual(*position, homePosition)) ||
        (rotation && !SameRotation(*rotation, homeRotation))) {
        who.SetTransform(homePosition, homeRotation, who.GetScale());
        who.PropagateTransform();
    }
    who.SetMoveAction(MoveActionStand);
    // The next standing call records the post afresh, from the place just restored.
    subState = 0;
}

void NpcAiController::IdleNodePath(bool network) {
    AICharacter& who = *character;
    if (network && !idleStarted) {
        // A character that its population area spawned on a walk of its network has joined the
        // network already; another joins its patrol area's, or stands without one.
        auto* source = dynamic_cast<ProcNPC*>(who.patrolPath);
        const bool walking = who.pathNetwork && who.nodePathIndex < who.nodePath.size();
        // A character already on a walk skips the join. After a failed join idleStarted stays 0,
        // so each later call tries again and stands meanwhile.
        if (!walking && (source == nullptr || !source->JoinPatrolNetwork(who))) {
            IdleStand();
            return;
        }
        idleStarted = 1;
    }
    // While time remains at the spot, goal, action and activity updates all pause; the MoveEnded
    // check below still runs.
    if (!(subState == SubStateAtActivity && who.activitySpot && who.activityMs > 0)) {
        who.UpdateGoal();
        who.UpdateMoveAction();
        who.UpdateActivity();
    }
    if (!MoveEnded()) return;
    if (who.activitySpot) {
        if (who.moveAction == MoveActionApproach) {
            const Quat* facing = who.activitySpot->GetRotation();
            Vec3 forward{0.0f, -1.0f, 0.0f};
            if (facing) QuaternionRotateVector(forward, *facing, Vec3{0.0f, -1.0f, 0.0f});
            const Vec3 at = who.GetNodePosition();
            // The goal lies ahead of the character in the spot's facing direction, so turning to
            // it aligns the character with the spot instead of pointing it at the spot. Returning
            // holds back the path until that turn has ended.
            who.MoveTo({at.x + forward.x * ActivityFacingDistance,
                        at.y + forward.y * ActivityFacingDistance,
                        at.z + forward.z * ActivityFacingDistance},
                       IdleRadius, true, 0.0f, false);
            who.SetMoveAction(AICharacter::MoveTurnToGoal);
            return;
        }
        if (who.moveAction == AICharacter::MoveTurnToGoal) {
            who.StopMoving();
            who.moveFlag = false;
        }
    }
    if (!who.nodePath.empty() && !who.AdvanceNodePath()) {
        const int32_t action = who.moveAction;
        // On a network, standing, turning or waiting leads back to approaching; after another
        // action a new path is picked.
        if (network) {
            if (action == MoveActionStand || action == AICharacter::MoveTurnToGoal ||
                action == AICharacter::MoveWait)
                who.SetMoveAction(MoveActionApproach);
            else
                who.PickNewNodePath();
        } else if (action == AICharacter::MoveTurnToGoal) {
            who.SetMoveAction(MoveActionApproach);
        } else if (who.stateCollection && who.stateIndex != who.stateCollection->idleState) {
            // The stateIndex test above keeps the idle state from being started again on each
            // call.
            who.moveFlag = false;
            who.PlayIdleState();
        }
    }
    // A negative activityMs also counts as being at the spot, but the updates above then keep
    // running, since they pause only for a value above 0.
    subState = who.activitySpot && who.activityMs != 0 ? SubStateAtActivity : 0;
}
