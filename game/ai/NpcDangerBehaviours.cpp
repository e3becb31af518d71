// The danger behaviours of the NPC AI controller: fighting from cover or in the open, hiding,
// fleeing along waypoints and flying out and back.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/objects/Cover.h"
#include "scene/collision/CollisionMath.h"

#include <cmath>

namespace {

constexpr int32_t DangerCoverFighter = 0;
// Kinds 1 to 3 share one open fight. Kind 4 has no constant here because the header already
// declares it as DangerFlying.
constexpr int32_t DangerOpenFirst = 1;
constexpr int32_t DangerOpenLast = 3;
constexpr int32_t DangerNearbyCover = 5;
constexpr int32_t DangerHide = 6;
constexpr int32_t DangerFlee = 7;
constexpr int32_t DangerFlyOut = 8;

constexpr int32_t MoveTakeCover = AICharacter::MoveToCover;
constexpr int32_t MoveShoot = AICharacter::MoveShoot;
constexpr int32_t MoveTakeOff = AICharacter::MoveTakeOff;
constexpr int32_t MoveCircle = AICharacter::MoveCircle;
constexpr int32_t MoveLand = AICharacter::MoveLand;
constexpr int32_t MoveTeleport = AICharacter::MoveTeleport;

// Edge states: bit 0x02 covers, 0x01 and 0x02 together make a firing position.
constexpr int StrictCoverMask = CoverSegment::FiringPosition;
constexpr int CoverMask = CoverSegment::Covered;
constexpr float CoverSearchDistance = 50.0f;
constexpr float NearbyCoverDistance = 3.0f;
// A walk aims to end within 0.3 of a path point, but the point counts as reached within 1.0, so a
// walk that stops a little short still moves on to the next point.
constexpr float CoverArrivalRadius = 0.3f;
constexpr float CoverPathReached = 1.0f;
constexpr int32_t CoverStuckLimit = 300;
// A state with this flag keeps its exposed cover position.
constexpr uint32_t StateKeepsExposedCover = 0x800;
constexpr int32_t HoverDiveAction = 43;
constexpr int32_t TakeOffAction = 66;

constexpr float FleeSearchRadius = 30.0f;
constexpr float FleeArrivalRadius = 3.0f;

// Cover fighter steps; flee steps.
constexpr int32_t SubStateFight = 2;
// Step numbers overlap between danger kinds: 3 is in cover, walking, shooting or circling. A
// subState value therefore has meaning only together with dangerKind.
constexpr int32_t SubStateCover = 3;
constexpr int32_t SubStateWalkTo = 2;
constexpr int32_t SubStateWalking = 3;
constexpr int32_t SubStateRunAway = 4;
// Nearby cover steps; fly-out steps.
constexpr int32_t SubStateMovingToCover = 2;
constexpr int32_t SubStateShooting = 3;
constexpr int32_t SubStateTakingOff = 2;
constexpr int32_t SubStateCircling = 3;
constexpr int32_t SubStateLanding = 4;

} // namespace

// Both halves matter: a character still walking to a reserved point has coverObject set but is not
// in cover yet.
bool NpcAiController::InCover() const {
    return character->coverSource && character->GetMoveMode() == Actor::ModeCover;
}

// Reads the edge state as last computed, so callers run UpdateEdgesForThreat with the current
// target position first. Without a reserved point the answer is false.
bool NpcAiController::CoverPointCovers() const {
    return coverPoint && (coverPoint->threatStatus & CoverSegment::Covered) != 0;
}

void NpcAiController::RunDangerKind() {
    const int32_t kind = dangerKind;
    if (kind == DangerCoverFighter)
        CoverFighter();
    else if (kind >= DangerOpenFirst && kind <= DangerOpenLast)
        FightInOpen();
    else if (kind == DangerFlying)
        FlyingAttacker();
    else if (kind == DangerNearbyCover)
        ShootFromNearbyCover();
    else if (kind == DangerHide)
        HideInCover();
    else if (kind == DangerFlee)
        FleeAlongWaypoints();
    else if (kind == DangerFlyOut)
        FlyOutAndReturn();
}

// The tests stop at the first failure, so PrepareAttack runs only for a character that may attack
// now. A negative result from it lets the test go on.
bool NpcAiController::AttackReady() const {
    return character->CanAttackNow() && character->PrepareAttack() < 0 && character->HasShot();
}

// Only selects the move action; the caller's UpdateMoveAction then runs it. A character that is
// ready but does not want to shoot drops a running shoot action back to standing.
void NpcAiController::AttackStep() {
    AICharacter& who = *character;
    if (!AttackReady()) return;
    if (who.WantsToShoot())
        who.SetMoveAction(MoveShoot);
    else if (who.moveAction == MoveShoot)
        who.SetMoveAction(MoveActionStand);
    else if (who.moveAction == MoveTakeCover)
        who.CacheCoverMoveState();
}

void NpcAiController::DriverDangerStep() {
    AICharacter& who = *character;
    if (AttackReady()) who.SetMoveAction(MoveShoot);
    who.UpdateMoveAction();
}

// True comes only on the frame an action ends, and by then the next action is already chosen. A
// caller that needs to know which action ended must save moveAction beforehand.
bool NpcAiController::FightInOpen() {
    AICharacter& who = *character;
    AttackStep();
    who.UpdateGoal();
    who.UpdateMoveAction();
    if (!MoveEnded()) return false;
    who.ChooseNextMoveAction();
    return true;
}

// Every failure returns before a field is changed, so a failed search leaves the held cover, its
// reservation and the current path as they were. On success the old point is given up, the new one
// is reserved and the walk has begun.
bool NpcAiController::SeekCover(bool strict, bool closer, float maxDistance) {
    AICharacter& who = *character;
    const Vec3 position = who.GetNodePosition();
    const bool heldCover = coverObject && InCover() && who.coverSource == coverObject;
    CoverSegment* chosenPoint = nullptr;
    Cover* chosen = Cover::FindForThreat(position, who.targetPosition, maxDistance,
                                         strict ? StrictCoverMask : CoverMask, closer,
                                         heldCover ? coverObject : nullptr, &chosenPoint);
    if (chosen == nullptr || chosenPoint == nullptr || chosenPoint->wayPoint == nullptr)
        return false;

    // The path starts at the held point, else at the nearest cover's nearest point, which may be
    // another character's: it is only a start and is never reserved or freed here.
    CoverSegment* start = coverPoint;
    if (coverObject == nullptr || coverPoint == nullptr) {
        start = nullptr;
        if (Cover::FindNearest(position, maxDistance, &start) == nullptr || start == nullptr)
            return false;
    }

    coverPathIndex = 0;
    coverPath.clear();
    // The direct waypoint path is tried first, then a route between covers. If neither gives a
    // point, or the start has no waypoint, the path is just the chosen point and the character
    // heads straight for it.
    if (CoverWayPoint* from = start->wayPoint) {
        if (!CoverWayPoint::FindPath(from, chosenPoint->wayPoint, coverPath))
            CoverWayPoint::FindRouteBetweenCovers(from, chosenPoint->wayPoint, coverPath);
    }
    if (coverPath.empty()) coverPath.push_back(chosenPoint->wayPoint);

    // Must come after the path is built, which starts from the old coverPoint, and before the new
    // cover is stored, or it would free the new reservation instead of the old one.
    ReleaseCover();
    // The courage loss window starts again, so HideInCover does not judge the new place by losses
    // taken at the old one.
    who.courageWindowLoss = 0.0f;
    who.courageWindowMs = 0;

    who.MoveTo(coverPath.front()->position, CoverArrivalRadius, true, 0.0f, false);
    coverObject = chosen;
    coverPoint = chosenPoint;
    coverPoint->active = 0;
    const bool teleports = definition && definition->teleportEffectTravel;
    who.SetMoveAction(teleports ? MoveTeleport : MoveActionApproach);
    movingToCover = 1;
    return true;
}

// True does not prove that the character is in cover. It is also returned when the reserved point
// has stopped covering and when there is no path left to walk, so callers test the cover again.
bool NpcAiController::MoveToCover() {
    AICharacter& who = *character;
    who.UpdateMoveAction();
    if (!MoveEnded()) return false;
    if (coverObject) {
        coverObject->UpdateEdgesForThreat(who.targetPosition);
        if (coverPoint && !CoverPointCovers()) {
            who.StopMoving();
            return true;
        }
    }
    const int32_t action = who.moveAction;
    // Another action, such as a shot or a teleport, has just ended. The next one is chosen first,
    // and the path is looked at again once that has finished.
    if (action != MoveActionStand && action != MoveActionApproach && action != MoveTakeCover) {
        who.ChooseNextMoveAction();
        return false;
    }
    const Vec3 at = who.GetNodePosition();
    // Skips points already reached and walks to the first one further than 1.0 away. With points 4
    // apart and the character 0.2 from point 0, point 0 is skipped and point 1 (squared distance
    // about 16) becomes the goal. The search starts at coverPathIndex, so it does not turn back to
    // earlier points.
    for (uint32_t i = coverPathIndex; i < coverPath.size(); ++i) {
        if (collision::DistanceSquared(coverPath[i]->position, at) <=
            CoverPathReached * CoverPathReached)
            continue;
        // Too stuck to go on: path and reservation are both dropped, so that a later call can run
        // past the empty path and let the caller search again.
        if (who.stuckScore > CoverStuckLimit) {
            coverPath.clear();
            coverPathIndex = 0;
            ReleaseCover();
            who.StopMoving();
            who.SetMoveAction(MoveActionStand);
            return false;
        }
        coverPathIndex = i;
        who.MoveTo(coverPath[i]->position, CoverArrivalRadius, true, 0.0f, false);
        who.SetMoveAction(MoveActionApproach);
        return false;
    }
    coverPathIndex = uint32_t(coverPath.size());
    // movingToCover is set by SeekCover and cleared here, so cover is entered once per successful
    // search. The result stays false until the take-cover action has ended.
    if (movingToCover && !InCover() && coverObject && coverPoint) {
        movingToCover = 0;
        who.EnterCover(coverObject, coverPoint);
        who.SetMoveAction(MoveTakeCover);
        return false;
    }
    return true;
}

void NpcAiController::CoverFighter() {
    AICharacter& who = *character;
    const int32_t before = subState;
    if (subState == 0 || subState == SubStateTurnBack) {
        // A pause of 99 or less becomes 1000, while 100 stays. A positive pause makes the fight
        // step look for cover when its next move ends.
        if (who.pauseMs <= 99) who.pauseMs = 1000;
        SeekCover(true, true, CoverSearchDistance);
        // Without courage the cover step is taken even if no cover was found, because that step
        // keeps searching.
        if (!who.HasCourage() || (coverObject && coverPoint) || InCover()) {
            subState = SubStateCover;
            CoverFighterInCover();
        } else {
            subState = SubStateFight;
            CoverFighterFight();
        }
    } else if (subState == SubStateFight) {
        CoverFighterFight();
    } else if (subState == SubStateCover) {
        CoverFighterInCover();
    }
    // Compared after the step has run, so a change made inside the step also restarts the
    // counters.
    if (subState != before) {
        fullCourageMs = 0;
        who.missedShots = 0;
    }
}

void NpcAiController::CoverFighterFight() {
    AICharacter& who = *character;
    bool soughtCloser = false;
    // Counts unbroken time at full courage. With a limit of 3000 and frames of 16 ms, the closer
    // search runs on frame 188, at 3008; any drop in courage starts the count again.
    if (who.courage == who.maxCourage) {
        fullCourageMs += FrameMs();
        if (definition && fullCourageMs >= definition->coverCloserCourageTime) {
            fullCourageMs = 0;
            // Set even if the search fails, which prevents a second search in the same frame. The
            // timer was also cleared, so the next try waits the full time.
            soughtCloser = true;
            if (SeekCover(true, true, CoverSearchDistance)) {
                subState = SubStateCover;
                return;
            }
        }
    } else {
        fullCourageMs = 0;
    }
    if (!soughtCloser) {
        bool moved = false;
        // Shaken courage takes a firing position without asking for a closer one; too many missed
        // shots ask for a closer one.
        if (who.IsCourageShaken())
            moved = SeekCover(true, false, CoverSearchDistance);
        else if (definition && who.missedShots >= definition->coverChangeMissesTrigger)
            moved = SeekCover(true, true, CoverSearchDistance);
        if (moved) {
            subState = SubStateCover;
            return;
        }
    }
    const int32_t actionBefore = who.moveAction;
    if (!FightInOpen()) return;
    // The pause is cleared only when cover was found, so a failed search does not use up the
    // request.
    if (who.pauseMs > 0 && SeekCover(true, true, CoverSearchDistance)) {
        who.pauseMs = 0;
        subState = SubStateCover;
    }
    if (!who.HasCourage()) subState = SubStateCover;
    if (InCover() && coverObject && coverPoint) {
        coverObject->UpdateEdgesForThreat(who.targetPosition);
        // Cover that no longer protects is left, unless the current state is flagged to hold an
        // exposed position.
        const bool keeps = who.currentState && who.currentState->Has(StateKeepsExposedCover);
        if (!CoverPointCovers() && !keeps) ReleaseCover();
    } else if (actionBefore == MoveShoot && who.moveAction == MoveActionStand &&
               SeekCover(true, false, CoverSearchDistance)) {
        subState = SubStateCover;
    }
}

void NpcAiController::CoverFighterInCover() {
    AICharacter& who = *character;
    if (!MoveToCover()) return;
    // Courage is tested before the cover, so a recovered character goes back to fighting even if
    // its point is exposed. One without courage accepts points that only cover, since it needs no
    // firing position.
    if (who.HasCourage()) {
        subState = SubStateFight;
        return;
    }
    if (coverObject) coverObject->UpdateEdgesForThreat(who.targetPosition);
    if (CoverPointCovers()) {
        if (who.IsCourageShaken()) SeekCover(false, false, CoverSearchDistance);
    } else {
        SeekCover(false, false, CoverSearchDistance);
    }
}

void NpcAiController::FlyingAttacker() {
    AICharacter& who = *character;
    if (IsStateAction(who.currentState, 0, HoverDiveAction)) return;
    if (who.GetMoveMode() == Actor::ModeHover) {
        FightInOpen();
        return;
    }
    // The take-off transform the flight steers back by.
    const Vec3* position = who.GetPosition();
    const Quat* rotation = who.GetRotation();
    who.teleportFrom = position ? *position : Vec3{};
    who.teleportFromRotation = rotation ? *rotation : Quat{};
    who.PlayAction(TakeOffAction);
}

void NpcAiController::ShootFromNearbyCover() {
    AICharacter& who = *character;
    if (subState == 0 || subState == SubStateTurnBack) {
        // Searches once, within 3 units. If nothing is found the character shoots from where it
        // stands, and the shooting step does not search again.
        subState =
            SeekCover(true, true, NearbyCoverDistance) ? SubStateMovingToCover : SubStateShooting;
        return;
    }
    if (subState == SubStateMovingToCover) {
        if (MoveToCover()) subState = SubStateShooting;
        return;
    }
    if (subState != SubStateShooting) return;
    if (AttackReady()) who.SetMoveAction(MoveShoot);
    who.UpdateMoveAction();
    if (!MoveEnded()) return;
    who.pauseMs += 1;
    Vec3 direction;
    float distance = 0.0f;
    who.DirectionTo(who.GetNodePosition(), who.targetPosition, direction, distance);
    // At zero distance there is no direction to the target, so the former one is kept.
    if (distance > 0.0f) who.goalDirection = direction;
    who.moveFlag = false;
    who.ChooseNextMoveAction();
}

void NpcAiController::HideInCover() {
    AICharacter& who = *character;
    if (!MoveToCover()) return;
    if (coverObject) coverObject->UpdateEdgesForThreat(who.targetPosition);
    if (CoverPointCovers()) {
        // With a maximum courage of 100, a loss of 30 in the window and a limit of 0.25, 0.3
        // reaches the limit and other cover is sought. The test for a positive maximum guards the
        // division.
        const bool losing =
            who.courageWindowMs > 0 && who.maxCourage > 0.0f && definition &&
            who.courageWindowLoss / who.maxCourage >= definition->coverFartherCourageLoss;
        if (!losing) return;
    }
    SeekCover(false, false, CoverSearchDistance);
}

void NpcAiController::FleeAlongWaypoints() {
    AICharacter& who = *character;
    if (subState == 0 || subState == SubStateTurnBack) {
        routeNode = AIWaypoint::FindNearest(who.GetNodePosition(), FleeSearchRadius);
        // Previous and current start out equal, so a first waypoint that leads only to itself
        // counts as the end of the route.
        routePrevious = routeNode;
        subState = routeNode ? SubStateWalkTo : SubStateRunAway;
    }
    if (subState == SubStateWalkTo || subState == SubStateWalking) {
        const Vec3 goal = PositionOf(*routeNode);
        who.sidestepActive = false;
        who.goalKind = GoalTarget;
        if (subState == SubStateWalkTo) {
            // A cleared moveFlag asks for a new walk goal; the branches below clear it when the
            // node changes or the walk ended short of it.
            if (!who.moveFlag) who.MoveTo(goal, FleeArrivalRadius, true, 0.0f, false);
            who.SetMoveAction(MoveActionApproach);
            subState = SubStateWalking;
        }
        who.UpdateMoveAction();
        if (!MoveEnded()) return;
        if (who.moveAction != MoveActionApproach && who.moveAction != MoveActionStand) {
            who.ChooseNextMoveAction();
        } else if (collision::DistanceSquared(who.GetNodePosition(), goal) <=
                   FleeArrivalRadius * FleeArrivalRadius) {
            Entity* next = routeNode->GetNextPoint(routePrevious);
            auto* waypoint = dynamic_cast<AIWaypoint*>(next);
            // Being sent back to the node just left is a dead end: coming from A to B, where B
            // offers only A, the character stops using waypoints and runs from the threat.
            if (waypoint && next != routePrevious) {
                routePrevious = routeNode;
                routeNode = waypoint;
                who.moveFlag = false;
                subState = SubStateWalkTo;
            } else {
                subState = SubStateRunAway;
                routeNode->NotifyOccupant();
            }
        } else {
            who.moveFlag = false;
            subState = SubStateWalkTo;
        }
        return;
    }
    if (subState != SubStateRunAway) return;
    who.sidestepActive = false;
    who.goalKind = GoalAwayFromThreat;
    who.UpdateGoal();
    who.UpdateMoveAction();
    if (MoveEnded()) who.ChooseNextMoveAction();
}

void NpcAiController::FlyOutAndReturn() {
    AICharacter& who = *character;
    if (subState == 0) {
        const int32_t low = definition ? int32_t(definition->flyTimeMinMs) : 0;
        const int32_t high = definition ? int32_t(definition->flyTimeMaxMs) : 0;
        dangerTimeLimitMs = RandomInt(low, high);
        subState = SubStateTakingOff;
        who.SetMoveAction(MoveTakeOff);
        who.circleCentre = dangerStartPosition;
    } else if (subState == SubStateTakingOff) {
        // Sees the result of the previous call, because the move action is updated last.
        if (MoveEnded()) {
            subState = SubStateCircling;
            who.SetMoveAction(MoveCircle);
        }
    } else if (subState == SubStateCircling && dangerElapsedMs > dangerTimeLimitMs) {
        subState = SubStateLanding;
        who.SetMoveAction(MoveLand);
        // The flight circled the place where the danger began; the landing is centred on home
        // instead.
        who.circleCentre = homePosition;
    }
    who.UpdateMoveAction();
}
