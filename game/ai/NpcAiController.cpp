/*
 * Runs a character's AI as a state machine: Update advances the current state's step, which steers
 * the character through calls such as MoveTo and SetMoveAction. SetState does the housekeeping
 * shared by all changes of state: timers, cover, the attached effect and the two danger flags.
 * ShouldEnterDanger picks dangerKind before danger is entered, and ShouldEndDanger judges that
 * kind by the start position and time limit SetState recorded. Update does nothing until Init has
 * supplied a character, while SetState and Reset work on the owner reference and do not need one.
 */
#include "game/ai/NpcAiController.h"

#include "fx/effects/EffectManager.h"
#include "game/ai/AICharacter.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/objects/CoverSegment.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "world/World.h"

#include <cmath>

namespace {

// Present and neither dying nor dead; an entity that is no character only needs to be present.
bool IsAlive(const Entity* entity) {
    if (entity == nullptr) return false;
    const auto* actor = dynamic_cast<const Actor*>(entity);
    return actor == nullptr || (!actor->IsDying() && !actor->IsDead());
}

// Where an entity is for the AI: a character's node position (its mount's while riding), else
// its transform position (the origin without one).
Vec3 FollowPositionOf(const Entity& entity) {
    if (const auto* actor = dynamic_cast<const Actor*>(&entity)) return actor->GetNodePosition();
    const Vec3* position = entity.GetPosition();
    return position ? *position : Vec3{};
}

// A character's rotation for the AI: its mount's while riding, else its own.
Quat NodeRotationOf(const Actor& actor) {
    const Entity* source = actor.ridden ? actor.ridden : &actor;
    const Quat* rotation = source->GetRotation();
    return rotation ? *rotation : Quat{};
}

} // namespace

void NpcAiController::Init(AICharacter* who) {
    character = who;
    // Stays null when the character's definition is of another class; the code below then falls
    // back to zero ranges and limits, and neither danger nor the lock-on notice can start.
    definition = who ? dynamic_cast<const NPCDef*>(who->GetDefinition()) : nullptr;
    dangerKind = definition ? definition->dangerAi : 0;
    stateProperty = nullptr;
    idleStateDefinition = nullptr;
    if (who) stateProperty = who->FindProperty("state");
    Reset();
}

// Makes the present place and heading the new home, which the guard stance measures from and a
// prey chase returns to. The flags are cleared before SetState, so a reset out of danger still
// leaves leftDanger set until the next Update.
void NpcAiController::Reset() {
    enteredDanger = 0;
    leftDanger = 0;
    idleStarted = 0;
    const Vec3* position = owner.GetPosition();
    const Quat* rotation = owner.GetRotation();
    homePosition = position ? *position : Vec3{};
    homeRotation = rotation ? *rotation : Quat{};
    SetState(StateIdle);
}

// Also restarts a state that is already running: timers, sub-state and cover are reset, but
// enteredDanger and leftDanger mark real transitions only. The old state is compared before it is
// overwritten, so the assignment must stay below both branches.
void NpcAiController::SetState(int32_t newState) {
    AICharacter& who = owner;
    if (newState == StateDanger && state != StateDanger) {
        enteredDanger = 1;
        EffectManager* effects = EffectManager::GetInstance();
        // One flying effect at a time: a character that already carries an effect gets no second
        // one. The handle is fetched only after a successful spawn, since GetLastSpawned would
        // otherwise return some other effect.
        if (dangerKind == DangerFlying && who.attachedEffect == nullptr && definition &&
            definition->flyingEffect && effects &&
            effects->Spawn(*definition->flyingEffect, who.GetNodePosition(), NodeRotationOf(who),
                           false, nullptr))
            who.attachedEffect = effects->GetLastSpawned();
    } else if (state == StateDanger && newState != StateDanger) {
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->Remove(who.attachedEffect);
        who.attachedEffect = nullptr;
        leftDanger = 1;
    }

    state = newState;
    // Zero is the "not started" step that makes Approach issue its first move.
    subState = 0;
    timerMs = 0;
    ReleaseCover();
    // A path to a cover given up is never walked later.
    coverPath.clear();
    coverPathIndex = 0;
    movingToCover = 0;
    dangerElapsedMs = 0;
    fullCourageMs = 0;

    switch (newState) {
    case StateIdle:
        who.PlayIdleState();
        who.sidestepActive = false;
        who.goalKind = GoalStored;
        who.perceptionWait = 0;
        // With the threat kept, a character of the threat stance would go straight back into
        // danger on its next idle update.
        who.threat = nullptr;
        break;
    case StateDanger: {
        dangerTimeLimitMs = definition ? definition->dangerAiTimer : 0;
        const bool hunts = dangerKind == DangerHuntNearest || dangerKind == DangerHuntNearestAway;
        // A driver with a driver AI takes its mount out of the convoy group before fighting; the
        // two hunting kinds leave the group as it is.
        if (who.isDriver && definition && definition->driverAi != 0 && !hunts) {
            const World* world = World::GetInstance();
            GroupManager* groups = world ? world->GetGroupManager() : nullptr;
            if (auto* vehicle = dynamic_cast<Actor*>(who.ridden); vehicle && groups)
                groups->RemoveMember(*vehicle);
        }
        if (hunts) who.ThreatNearestEnemy();
        who.goalKind = dangerKind == DangerHuntNearestAway ? GoalAwayFromThreat : GoalTarget;
        who.sidestepActive = false;
        // Centre of the radius ShouldEndDanger checks; it is where the danger began, not the home
        // position.
        dangerStartPosition = who.GetNodePosition();
        if (who.IsHolstered()) who.BeginDraw();
        break;
    }
    case StateRoute:
        who.sidestepActive = false;
        who.goalKind = GoalTarget;
        break;
    default:
        break;
    }
}

void NpcAiController::Update() {
    // The flags live from the transition until the next Update, so whoever reads them has to do so
    // in between.
    enteredDanger = 0;
    leftDanger = 0;
    UpdateLockOn();
    if (character == nullptr || character->IsDead() || character->IsDying()) return;
    switch (state) {
    case StateIdle:
        UpdateIdle();
        break;
    case StateDanger:
        UpdateDanger();
        break;
    case StateFollow:
        UpdateFollow();
        break;
    case StateStartDriving:
        UpdateStartDriving();
        break;
    case StateRoute:
        UpdateRoute();
        break;
    case StateFollowPoints:
        UpdateFollowPoints();
        break;
    case StatePointsPaused:
        UpdatePausedPoints();
        break;
    default:
        break;
    }
}

// Counts how long the player has kept this character locked while standing in its view. Losing the
// lock, leaving the view or a friendly-fire relation sets the count back to zero, so only unbroken
// aiming adds up. Past the notice time the player becomes the threat, if the definition allows it,
// and counting starts again either way.
void NpcAiController::UpdateLockOn() {
    const PlayerController* controller = PlayerController::GetInstance();
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    const CharacterDef* playerDefinition = player ? player->GetDefinition() : nullptr;
    if (character == nullptr || definition == nullptr || player == nullptr || !controller ||
        controller->lockTarget != character ||
        (playerDefinition && definition->relations.Has(playerDefinition->GetDefinitionIndex(),
                                                       RelationTable::FriendFire))) {
        aimedAtMs = 0;
        return;
    }
    const Vec3 toPlayer = collision::Sub(player->GetNodePosition(), character->GetNodePosition());
    const float distance = std::sqrt(collision::LengthSquared(toPlayer));
    // Dividing by both lengths gives the cosine of the angle to the player, so the view direction
    // need not be a unit vector. Looking along (1,0,0) at a player offset by (3,4,0) gives 3 / 5 =
    // 0.6: inside a cone with cosine 0.5, outside one with 0.7.
    const float lengths = distance * std::sqrt(collision::LengthSquared(character->viewDirection));
    // The player standing on the character is straight ahead.
    const float c =
        lengths > 0.0f ? collision::Dot(character->viewDirection, toPlayer) / lengths : 1.0f;
    const bool inView = (distance <= definition->detectionRange && c >= definition->detectionCos) ||
                        (distance <= definition->sightRange && c >= definition->sightCos);
    if (!inView) {
        aimedAtMs = 0;
        return;
    }
    aimedAtMs += FrameMs();
    if (aimedAtMs <= AimedAtNoticeMs) return;
    aimedAtMs = 0;
    if (definition->aimingDetected) {
        character->threat = const_cast<Actor*>(player);
        character->perceptionWait = 0;
    }
}

void NpcAiController::UpdateIdle() {
    if (character->isDriver) {
        const int32_t driverAi = definition ? definition->driverAi : 0;
        if (driverAi == 1) {
            UpdateFollowPoints();
            return;
        }
        // ShouldEnterDanger is called for its answer and for refreshing dangerKind, which the
        // comparison after it reads; swapping the two would test the previous kind. This branch
        // does not switch to the danger state itself.
        if (driverAi == 2 || driverAi == 3) {
            // Road drivers fight from the seat and keep driving.
            if (ShouldEnterDanger() && dangerKind <= LastOpenEndedDanger) DriverDangerStep();
            UpdateConvoyDriving();
            return;
        }
        if (driverAi != 0) return;
    }
    if (ShouldEnterDanger()) {
        SetState(StateDanger);
        return;
    }
    RunIdleKind();
}

// Not a pure query: it rewrites dangerKind even when it returns false. The stance is tried first,
// with the configured kind; failing that, a living preferred target is enough.
bool NpcAiController::ShouldEnterDanger() {
    if (character == nullptr || definition == nullptr) return false;
    const int32_t configured = definition->dangerAi;
    switch (definition->stance) {
    case StanceTarget:
        if (IsAlive(character->target)) {
            dangerKind = configured;
            return true;
        }
        break;
    case StanceThreat:
        if (IsAlive(character->threat)) {
            dangerKind = configured;
            return true;
        }
        break;
    case StanceGuard: {
        const float vital = definition->vitalRadius;
        // A guard reacts to a living threat anywhere, but to a target only near home. With a vital
        // radius of 10, a target 9 away from home gives 81 <= 100 and starts the danger; one 11
        // away gives 121 and does not.
        if (IsAlive(character->threat) ||
            (character->target && collision::DistanceSquared(character->targetPosition,
                                                             homePosition) <= vital * vital)) {
            dangerKind = configured;
            return true;
        }
        break;
    }
    default:
        break;
    }
    dangerKind = configured;
    if (!IsAlive(character->preferredTarget)) return false;
    // Going after a preferred target replaces the hunting kinds by a prey chase, which ends by the
    // target's distance from the start and walks the character home.
    if (configured == DangerHuntNearest || configured == DangerHuntNearestAway)
        dangerKind = DangerPreyChase;
    return true;
}

void NpcAiController::UpdateDanger() {
    if (ShouldEndDanger()) {
        SetState(StateIdle);
        // SetState leaves dangerKind alone, so the kind that has just ended still decides between
        // running home, the idle kind's walk home and standing still.
        if (dangerKind == DangerPreyChase) {
            character->MoveTo(homePosition, HomeArrivalRadius, true, 0.0f, false);
            character->SetMoveAction(MoveActionApproach);
        } else if (character->idleKind == IdleKindReturnHome) {
            WalkHome();
        } else {
            character->StopMoving();
            character->SetMoveAction(MoveActionStand);
        }
        return;
    }
    // Added after the end check, so the limit takes effect one update later: with a limit of 1000
    // and frames of 300, the clock reaches 1200 in the fourth update and the fifth one ends a
    // timed danger.
    dangerElapsedMs += FrameMs();
    RunDangerKind();
}

bool NpcAiController::ShouldEndDanger() const {
    if (character == nullptr) return false;
    const float radius = definition ? definition->dangerRadius : 0.0f;
    const bool timeUp = dangerElapsedMs >= dangerTimeLimitMs;
    bool candidate = false;
    // The first matching case decides. Nobody seen and no target ends any kind; a prey chase ends
    // when the target strays from the start, a hunt with retreat when the character itself does or
    // time runs out.
    if (character->seenEnemies.empty() && character->target == nullptr)
        candidate = true;
    else if (dangerKind == DangerPreyChase && character->target)
        candidate = collision::DistanceSquared(character->targetPosition, dangerStartPosition) >
                    radius * radius;
    else if (dangerKind == DangerHuntNearestAway && character->target)
        candidate = collision::DistanceSquared(character->GetNodePosition(), dangerStartPosition) >
                        radius * radius ||
                    timeUp;
    else if (dangerKind > LastOpenEndedDanger)
        candidate = timeUp;
    // A flyer stays in danger until it has landed, even when the reason is gone.
    return candidate && !IsAirborne();
}

void NpcAiController::ReleaseCover() {
    if (owner.coverSource && owner.GetMoveMode() == Actor::ModeCover) owner.LeaveCover();
    // Hands the point back for use; dropping the pointer without this would leave it inactive.
    if (coverPoint) coverPoint->active = 1;
    coverPoint = nullptr;
    coverObject = nullptr;
}

// Null ends the following and stands the character still. The target is stored before SetState,
// which does not touch it.
void NpcAiController::SetFollowTarget(Entity* entity, int32_t slot) {
    followSlot = slot;
    followTarget = entity;
    followRange = FollowRange;
    if (entity) {
        SetState(StateFollow);
        return;
    }
    SetState(StateIdle);
    owner.StopMoving();
    owner.SetMoveAction(MoveActionStand);
}

void NpcAiController::StartDriving(Entity* vehicle) {
    vehicleToMount = vehicle;
    followTarget = vehicle;
    followSlot = -1;
    const auto* actor = dynamic_cast<const Actor*>(vehicle);
    // The vehicle's body radius serves as the arrival distance, so the approach stops at its side
    // and not at its centre.
    followRange = actor && actor->capsuleBody ? actor->capsuleBody->radius : 0.0f;
    SetState(StateStartDriving);
}

// Lets go of everything held in the level: route nodes, cover point and effect. It does not go
// through SetState, so the state stays as it was and leftDanger is not raised; Update skips the
// dying and the dead.
void NpcAiController::OnDeath() {
    if (routeNode) routeNode->NotifyOccupant();
    if (routeStart) routeStart->NotifyOccupant();
    routeNode = nullptr;
    routeStart = nullptr;
    if (coverPoint) coverPoint->active = 1;
    coverPoint = nullptr;
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->Remove(owner.attachedEffect);
    owner.attachedEffect = nullptr;
    coverObject = nullptr;
}

// Needs a character and a follow target. Returns true only while arrived and in range; the call
// that detects the arrival still returns false, so a caller acts on the next one at the earliest.
bool NpcAiController::Approach() {
    AICharacter& who = *character;
    const Vec3 goal = FollowPositionOf(*followTarget);
    const float d2 = collision::DistanceSquared(who.GetNodePosition(), goal);
    const float range2 = followRange * followRange;
    if (subState == 0) {
        if (!who.moveFlag) who.MoveTo(goal, followRange, true, 0.0f, false);
        who.SetMoveAction(MoveActionApproach);
        subState = SubStateApproach;
    }
    if (subState == SubStateTurnBack || subState == SubStateApproach) {
        // The target may be moving, so the path is aimed at its present position again at
        // intervals.
        repathTimerMs -= FrameMs();
        if (repathTimerMs <= 0) {
            who.MoveTo(goal, followRange, true, 0.0f, false);
            repathTimerMs = RepathMs;
        }
        who.UpdateMoveAction();
        if (who.moveActionDone && !who.detourActive) {
            if (who.moveAction != MoveActionApproach && who.moveAction != MoveActionStand) {
                who.ChooseNextMoveAction();
            } else if (d2 > range2) {
                // Clearing moveFlag matters: the restart issues a new MoveTo only when it is not
                // set. With a follow range of 2, stopping 3 away gives 9 > 4 and starts over.
                who.moveFlag = false;
                subState = 0;
            } else {
                who.StopMoving();
                who.SetMoveAction(MoveActionStand);
                subState = SubStateArrived;
            }
        }
        return false;
    }
    if (subState == SubStateArrived && d2 > range2) {
        who.moveFlag = false;
        subState = 0;
    }
    return subState == SubStateArrived;
}

void NpcAiController::UpdateStartDriving() {
    if (followTarget == nullptr || !Approach()) return;
    // The character gets on by the mount animation at the nearest mount point; the animation's
    // end seats it. A vehicle without mount points takes it at once rather than never. The
    // state stays until the mount changes it.
    if (auto* vehicle = dynamic_cast<Vehicle*>(vehicleToMount)) {
        Rider::BeginMount(character, vehicle, false);
        if (character->ridden != vehicle) character->Mount(vehicle);
    }
    // Clearing the target makes later updates in this state return at once, so mounting is
    // attempted a single time.
    followTarget = nullptr;
    vehicleToMount = nullptr;
}

// Whole milliseconds, any fraction dropped; without a character it is 0 and the timers stand
// still.
int32_t NpcAiController::FrameMs() const {
    return character ? int32_t(character->frameMs) : 0;
}

bool NpcAiController::IsAirborne() const {
    return character && !character->IsDying() && !character->IsDead() && character->flightStage > 1;
}
