// The move actions that stand, turn on foot or with the mount, back away, walk or run to the
// goal and wait out an uncontrolled state, one frame at a time.
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/collision/CollisionMath.h"

#include <cmath>

using namespace ai_steering;

namespace {

constexpr float FacingEpsilon = 0.0001f;
constexpr float TurnStateCos = 0.9961947f; // cos 5 degrees
constexpr float TurnOnFootLimit = 0.9f;
// A looser limit than ClassifyMove's would let a turn end at, say, 0.95 and be requested again
// right away.
constexpr float TurnToGoalLimit = 0.99f;
constexpr float TurnStepRadians = 0.17453292f; // 10 degrees
constexpr float SnapFacingCos = 0.5f;
constexpr float RunShare = 0.7f;
constexpr float WalkShare = 0.2f;
constexpr int32_t WalkPauseMs = 2000;
// Each move against an obstacle makes the score (score + 5) * 2, so from 0 it goes 10, 30, 70, 150
// and passes the limit on the fourth in a row. A move without an obstacle halves it.
constexpr int32_t StuckScoreLimit = 100;
// AI states whose walk picks its gait by the distance left.
constexpr int32_t AiStateFollow = 2;
constexpr int32_t AiStateStartDriving = 7;
constexpr int32_t FirstHeldDriveAction = 44;
constexpr int32_t LastHeldDriveAction = 46;
// The state flags that interrupt AI movement.
constexpr uint32_t InterruptFlags = 0x80 | 0x100;

int32_t Sign(float x) {
    return (x > 0.0f) - (x < 0.0f);
}

// An exact test is enough: DirectionTo returns either a normalized vector or the untouched zero
// difference.
bool IsZero(const Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

float TurnSpeed(const AICharacter& c) {
    const CharacterDef* d = c.GetDefinition();
    return d ? d->turnSpeed : 0.0f;
}

bool StopsMoving(const AICharacter& c) {
    return c.currentState && c.currentState->Has(StopsMoveFlag);
}

int32_t HoverState(const AICharacter&) {
    // The hovering states come with the hovering movement.
    return -1;
}

// A basic state of the collection, or the second one when the first is missing; -1 for none.
int32_t BasicState(const AICharacter& c, int32_t ActorStateCollection::*first,
                   int32_t ActorStateCollection::*second) {
    const ActorStateCollection* s = c.stateCollection;
    if (!s) return -1;
    return s->*first >= 0 ? s->*first : s->*second;
}

// The direction re-aimed into the crawling character's own plane.
Vec3 AimInPlane(const AICharacter& c, const Vec3& direction) {
    // Projects the point one step ahead onto the plane and normalizes again, since projecting
    // shortens the step. A direction along the plane's normal gives zero, which SlerpToward
    // ignores.
    const Vec3 at = c.GetNodePosition();
    const Vec3 p = c.ProjectToCharacterPlane(Add(at, direction));
    Vec3 d;
    float length = 0.0f;
    c.DirectionTo(at, p, d, length);
    return d;
}

// Turns by one share per call, so facing converges over several frames. Without a definition the
// share is 0 and the rotation stays. A zero direction is refused because it gives no heading to
// look along.
void SlerpToward(AICharacter& c, const Vec3& direction, const Vec3& up) {
    if (IsZero(direction)) return;
    Quat q;
    const CharacterDef* d = c.GetDefinition();
    QuaternionSlerp(q, BodyRotation(c), LookAlong(direction, up), d ? d->TurnShare() : 0.0f);
    ApplyRotation(c, q);
}

void EnterMoveState(AICharacter& c) {
    // Enters the state only when it is not the current one, as the callers come here every frame.
    if (c.moveState >= 0 && c.moveState != c.stateIndex) c.SetState(c.moveState, true);
}

// Actions 2 (toGoal false) and 3. Returns false when it handed over to another action.
bool Turn(AICharacter& c, bool toGoal) {
    // The direction is zero when the character stands exactly on its goal, and then there is
    // nothing to turn to.
    if (IsZero(c.goalDirection)) {
        c.moveActionDone = true;
        return true;
    }
    Vehicle* mount = toGoal ? Mount(c) : nullptr;
    const Quat& frame = mount ? SteeringRotation(c) : BodyRotation(c);
    const Vec3 direction =
        c.GetMoveMode() == Actor::ModeCrawl ? AimInPlane(c, c.goalDirection) : c.goalDirection;
    // For a level unit direction these act as sine and cosine of the angle to it: s is positive on
    // the right, f is positive ahead. A goal 90 degrees to the right gives s 1 and f 0.
    const float s = Dot(direction, Rotate(frame, RightAxis));
    const float f = Dot(direction, Rotate(frame, ForwardAxis));
    if (c.moveActionStep == 0) {
        // A side near 0 means straight ahead or straight behind. The turn to the goal therefore
        // also asks for f above 0, while the turn on foot snaps round in both cases.
        if (std::fabs(s) <= FacingEpsilon && (!toGoal || f > 0.0f)) {
            if (!toGoal) ApplyRotation(c, LookAlong(c.goalDirection, WorldUp));
            c.SetMoveAction(AICharacter::MoveStand);
            // False keeps UpdateMoveAction from raising the step, so the new action still starts
            // at step 0 and runs its setup.
            return false;
        }
        // Kept to notice overshoot: once the side changes sign, the turn has passed the goal
        // direction and ends, whatever angle is left.
        c.turnInitialSide = s;
        c.moveState = -1;
        c.turnUsesState = false;
        if (!toGoal) {
            int32_t state = -1;
            // Within 5 degrees no turning state is chosen, and the slerp below does the turn.
            if (c.GetMoveMode() == Actor::ModeHover)
                state = HoverState(c);
            else if (f <= TurnStateCos && c.stateCollection)
                state = s > 0.0f ? c.stateCollection->rotateRightState
                                 : c.stateCollection->rotateLeftState;
            c.turnUsesState = state >= 0;
            if (state >= 0) c.moveState = c.ResolveState(state);
        }
    }
    const float limit = toGoal ? TurnToGoalLimit : TurnOnFootLimit;
    const bool sameSide = Sign(s) == Sign(c.turnInitialSide);
    if (sameSide && f < limit && !StopsMoving(c)) {
        if (mount) {
            // The mount turns itself: the rider hands over the heading and takes the throttle
            // away, so that it turns on the spot.
            mount->targetDirection = c.goalDirection;
            mount->throttle = 0.0f;
            mount->turnInPlaceRequest = true;
        } else if (c.turnUsesState) {
            EnterMoveState(c);
            Quat step;
            // A negative angle about the vertical axis turns right, towards a positive s. With
            // turnSpeed 0.5 the step is 5 degrees; without a definition it is 0.
            QuaternionFromEuler(step, 0.0f, 0.0f,
                                (s > 0.0f ? -TurnStepRadians : TurnStepRadians) * TurnSpeed(c));
            Quat turned;
            QuaternionMultiply(turned, step, BodyRotation(c));
            ApplyRotation(c, turned);
        } else {
            SlerpToward(c, c.goalDirection, WorldUp);
        }
        return true;
    }
    if (c.turnUsesState) c.StopMoving();
    // The rest is snapped away only below 60 degrees. A turn cut short by a state that stops
    // movement may be further off and keeps its facing.
    if (f > SnapFacingCos && !mount) ApplyRotation(c, LookAlong(c.goalDirection, WorldUp));
    c.moveActionDone = true;
    return true;
}

// Action 4: backs (or runs) away from the goal point until it is arrivalRadius away.
bool BackAway(AICharacter& c) {
    const Vec3 forward = Rotate(BodyRotation(c), ForwardAxis);
    const float f = Dot(c.goalDirection, forward);
    if (c.moveActionStep == 0) {
        // The sign at the start is the reference for crossed below, which ends the move when the
        // character swings round past square to the goal.
        c.turnFacing = f;
        c.moveState = -1;
        int32_t state = -1;
        // With its back to the goal the character runs forward, away from it. Facing the goal it
        // walks backwards, which needs a state of its own.
        if (f <= 0.0f) {
            c.backAway = true;
            state = c.GetMoveMode() == Actor::ModeHover
                        ? HoverState(c)
                        : BasicState(c, &ActorStateCollection::runState,
                                     &ActorStateCollection::walkState);
        } else {
            c.backAway = false;
            state = c.stateCollection ? c.stateCollection->walkBackState : -1;
            if (state < 0) {
                c.SetMoveAction(AICharacter::MoveTurnOnFoot);
                return false;
            }
        }
        if (state >= 0) c.moveState = c.ResolveState(state);
    }
    const Vec3& point = c.detourActive ? c.detourPoint : c.goalPoint;
    Vec3 d;
    float distance = 0.0f;
    c.DirectionTo(c.GetNodePosition(), point, d, distance);
    const bool crossed = Sign(f) != Sign(c.turnFacing);
    if (!(distance < c.arrivalRadius && !crossed && !StopsMoving(c))) {
        // The first time the end condition holds during a sidestep, only the sidestep ends. The
        // retreat goes on, and the flee goal then refers to the threat again.
        if (c.sidestepActive) {
            c.sidestepActive = false;
        } else {
            c.moveActionDone = true;
            c.StopMoving();
        }
    }
    if (c.blocked || c.stuckScore > StuckScoreLimit) {
        c.sidestepPending = true;
        c.moveActionDone = true;
        c.StopMoving();
        // A quarter turn clockwise: (0, 1, 0) becomes (1, 0, 0).
        const Vec3& g = c.goalDirection;
        c.sidestepPoint = Add(c.GetNodePosition(), Vec3{g.y, -g.x, g.z});
        // The flee goal now retreats from this point instead of the threat. With the threat to the
        // north the point lies to the east, so the flight bends west, off the obstacle.
        c.sidestepActive = true;
    }
    if (c.moveActionDone) return true;
    // When running away the character has to look along its path, which is opposite to the goal
    // direction.
    Vec3 facing = c.backAway ? Scale(c.goalDirection, -1.0f) : c.goalDirection;
    if (Vehicle* mount = Mount(c)) {
        mount->targetDirection = facing;
        mount->throttle = 1.0f;
        return true;
    }
    EnterMoveState(c);
    if (c.GetMoveMode() == Actor::ModeCrawl) facing = AimInPlane(c, facing);
    SlerpToward(c, facing, WorldUp);
    return true;
}

// Whether the character follows a node path now.
bool FollowsNodePath(const AICharacter& c) {
    // An index equal to the size means that the path is used up, or that there is none.
    return c.nodePathIndex < c.nodePath.size();
}

// Action 5: walks or runs to the goal (the detour point while a detour runs).
bool Walk(AICharacter& c) {
    if (IsZero(c.goalDirection) || c.coverSource) {
        c.moveActionDone = true;
        return true;
    }
    const Vec3& point = c.detourActive ? c.detourPoint : c.goalPoint;
    const Vec3 at = c.GetNodePosition();
    const float t = ApproxDistance(at, point);
    Vehicle* mount = Mount(c);
    const NPCDef* own = NpcDefinition(c);
    const float vital = own ? own->vitalRadius : 0.0f;
    const int32_t walkState = c.stateCollection ? c.stateCollection->walkState : -1;
    // While busyMs runs, arrival and blocking are not checked and no state is entered; only the
    // steering below goes on.
    if (c.busyMs < 1) {
        const float f = Dot(c.goalDirection, Rotate(SteeringRotation(c), ForwardAxis));
        if (c.moveActionStep == 0) {
            c.moveState = -1;
            c.turnFacing = f;
            // A goal square to the side or behind needs a turn first, as walking would lead away
            // from it.
            if (f <= 0.0f) {
                c.SetMoveAction(AICharacter::MoveTurnToGoal);
                return false;
            }
            int32_t state = -1;
            if (c.GetMoveMode() == Actor::ModeHover) {
                state = HoverState(c);
            } else if (c.goalKind == AICharacter::GoalTarget) {
                state = BasicState(c, &ActorStateCollection::runState,
                                   &ActorStateCollection::walkState);
                c.moveRuns = true;
            } else if (c.goalKind == AICharacter::GoalFlee) {
                // Set directly, without the stop that SetMoveAction may cause. The stand action
                // then reports done on the next update.
                c.moveAction = AICharacter::MoveStand;
                return false;
            } else {
                state = BasicState(c, &ActorStateCollection::walkState,
                                   &ActorStateCollection::runState);
                c.moveRuns = false;
            }
            if (state >= 0) c.moveState = c.ResolveState(state);
        }
        const bool crossed = Sign(f) != Sign(c.turnFacing);
        const Actor* target = c.target;
        // True while the target moves and faces away from the character, so that the gap can open
        // again at any moment.
        const bool chasing =
            c.goalKind == AICharacter::GoalTarget && target &&
            Dot(Rotate(*target->GetRotation(), ForwardAxis), c.goalDirection) >= 0.0f &&
            target->IsStateInGroups(GroupMoving);
        // A distance that grew since the last frame means the point was passed between two frames:
        // with radius 1, going from 1.2 to 1.4 ends the walk although it was not inside the
        // radius.
        if (t <= c.arrivalRadius || t > c.lastGoalDistance) {
            if (!crossed && chasing && t < vital && walkState >= 0 &&
                c.GetMoveMode() != Actor::ModeHover) {
                // Slows down behind the fleeing target instead of running past it.
                c.moveState = c.ResolveState(walkState);
            } else {
                c.moveActionDone = true;
                // Also between the points of a path to cover: a path given up on the way
                // keeps its points, which would keep every later walk from stopping.
                if (!FollowsNodePath(c) || c.goalKind == AICharacter::GoalTarget) c.StopMoving();
            }
        } else if (crossed) {
            c.moveActionDone = true;
            c.StopMoving();
        }
        if (c.ai.state == AiStateStartDriving ||
            (c.ai.state == AiStateFollow && c.ai.followSlot < 0)) {
            const int32_t runState = c.stateCollection ? c.stateCollection->runState : -1;
            // Between half the vital radius and the full one the gait stays as it is, which avoids
            // flipping at a single limit. With a radius of 4 it runs beyond 4, walks below 2 and
            // keeps its gait at 3.
            if (t > vital && runState >= 0) {
                c.moveState = c.ResolveState(runState);
                c.moveRuns = true;
            } else if (t < 0.5f * vital && walkState >= 0) {
                c.moveState = c.ResolveState(walkState);
                c.moveRuns = false;
            }
        }
        if (c.blocked || c.stuckScore > StuckScoreLimit || StopsMoving(c)) {
            c.moveActionDone = true;
            c.pauseMs = WalkPauseMs;
            // Halving takes a score of 150 to 75, below the limit, so that the next walk is not
            // given up on its first frame. The pending sidestep makes a wandering character pick
            // another point.
            c.stuckScore /= 2;
            c.sidestepPending = true;
            c.StopMoving();
        }
    }
    if (!c.moveActionDone) {
        if (mount) {
            mount->targetDirection = c.goalDirection;
            mount->throttle = 1.0f;
            const auto* def = dynamic_cast<const VehicleDef*>(mount->GetDefinition());
            const float top = def ? def->maxSpeed : 0.0f;
            // With a top speed of 10 the mount is asked for 7 when running and 2 when walking.
            // Without a vehicle definition the gait is 0.
            mount->SetGait((c.moveRuns ? RunShare : WalkShare) * top);
        } else {
            // A state that may not be interrupted plays on, while the character is still steered.
            if (c.moveState >= 0 && c.moveState != c.stateIndex && c.busyMs < 1 &&
                !(c.currentState && c.currentState->Has(ActorStateDef::NotInterruptible)))
                c.SetState(c.moveState, true);
            Vec3 direction = c.goalDirection;
            if (c.GetMoveMode() == Actor::ModeCrawl) {
                direction = AimInPlane(c, c.goalDirection);
                // Measured within the character's own plane, since a goal point off the crawled
                // surface could stay outside the radius however close the character gets.
                const Vec3 onPlane = c.ProjectToCharacterPlane(point);
                if (collision::DistanceSquared(at, onPlane) <= c.arrivalRadius * c.arrivalRadius)
                    c.moveActionDone = true;
            }
            // Uses the character's own up direction, unlike the turns on foot, so that a walk on a
            // tilted surface keeps its tilt.
            if (!c.moveActionDone) SlerpToward(c, direction, c.upDir);
        }
    }
    // Stored on busy frames too, so the next check compares against the frame just before it.
    c.lastGoalDistance = t;
    return true;
}

// Action 9: waits while an uncontrolled, hurt or held drive state plays.
void Wait(AICharacter& c) {
    const ActorStateDef* s = c.currentState;
    const bool holds =
        s && (s->stateType == ActorStateDef::Uncontrolled || s->stateType == ActorStateDef::Hurt ||
              (s->stateType == ActorStateDef::Drive && s->action >= FirstHeldDriveAction &&
               s->action <= LastHeldDriveAction) ||
              s->Has(InterruptFlags));
    // Waiting has no time limit of its own; it ends on the first frame in which the current state
    // no longer holds the character, or there is none.
    if (!holds) c.moveActionDone = true;
}

} // namespace

void AICharacter::UpdateMoveAction() {
    if (!aiEnabled) return;
    // Counted down before the action runs, so an action already sees the lock gone in the frame in
    // which it expires.
    if (busyMs > 0) {
        busyMs -= int32_t(frameMs);
        busy = busyMs > 0;
    }
    bool continued = true;
    switch (moveAction) {
    case MoveStand:
        // Standing is done at once, which leaves the character free for its next action.
        moveActionDone = true;
        break;
    case MoveTurnOnFoot:
        continued = Turn(*this, false);
        break;
    case MoveTurnToGoal:
        continued = Turn(*this, true);
        break;
    case MoveBackAway:
        continued = BackAway(*this);
        break;
    case MoveWalk:
        continued = Walk(*this);
        break;
    case MoveWait:
        Wait(*this);
        break;
    case MoveToCover:
        continued = UpdateCoverMove();
        break;
    case MoveDodge:
        continued = UpdateDodge();
        break;
    case MoveShoot:
        UpdateShoot();
        break;
    case MoveTakeOff:
    case MoveCircle:
    case MoveLand:
        UpdateFlightMove();
        break;
    case MoveTeleport:
        continued = UpdateTeleport();
        break;
    default:
        moveActionDone = true;
        break;
    }
    // Skipped after a handover, as the new action's setup depends on finding step 0.
    if (continued) ++moveActionStep;
}
