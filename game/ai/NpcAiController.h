#pragma once
// The behaviour state machine of an AI character: once a frame, after perception has chosen the
// target and threats, it decides whether the character stands or wanders at home (idle), fights
// or flees (danger), follows an entity, walks a route, drives along points or walks to a vehicle
// to mount it. On foot it acts only through the character's goal, move action and state
// machine; on a vehicle it drives the vehicle's controls.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class AICharacter;
class AIWaypoint;
class ActorStateDef;
class Cover;
struct CoverWayPoint;
class Entity;
class EntityProperty;
class NPCDef;
struct CoverSegment;
struct EffectSlot;

class NpcAiController {
public:
    // AI states; there is no state 3.
    static constexpr int32_t StateIdle = 0;
    static constexpr int32_t StateDanger = 1;
    static constexpr int32_t StateFollow = 2;
    static constexpr int32_t StateRoute = 4;
    static constexpr int32_t StateFollowPoints = 5;
    static constexpr int32_t StatePointsPaused = 6;
    static constexpr int32_t StateStartDriving = 7;

    // Danger kinds with a behaviour of their own in the tests below.
    static constexpr int32_t DangerPreyChase = 2;
    static constexpr int32_t DangerFlying = 4;
    static constexpr int32_t DangerHuntNearest = 6;
    static constexpr int32_t DangerHuntNearestAway = 7;
    // Above this danger kind the danger ends after the definition's time limit.
    static constexpr int32_t LastOpenEndedDanger = 5;

    // Stances: what makes an idle character enter danger.
    static constexpr int32_t StanceTarget = 0;
    static constexpr int32_t StanceThreat = 1;
    static constexpr int32_t StanceGuard = 2;

    // The idle kind that walks home under a return timer after danger.
    static constexpr int32_t IdleKindReturnHome = 4;

    // Follow steps: approaching, approaching after a turn back, arrived.
    static constexpr int32_t SubStateTurnBack = 1;
    static constexpr int32_t SubStateApproach = 2;
    static constexpr int32_t SubStateArrived = 3;

    static constexpr float FollowRange = 3.0f;
    static constexpr float HomeArrivalRadius = 1.0f;
    static constexpr int32_t RepathMs = 1000;
    // The player's lock must be held longer than this for the character to notice.
    static constexpr int32_t AimedAtNoticeMs = 1000;

    explicit NpcAiController(AICharacter& owner) : owner(owner) {}
    NpcAiController(const NpcAiController&) = delete;
    NpcAiController& operator=(const NpcAiController&) = delete;

    // Binds the character and its definition, finds its level property "state", then resets.
    void Init(AICharacter* who);
    // Home is where the character is now; back to idle.
    void Reset();
    // Once a frame from the character's AI step.
    void Update();
    // Switches state with the exit action of danger and the entry actions of the new state.
    void SetState(int32_t newState);
    // The danger test of the idle state; also picks dangerKind.
    bool ShouldEnterDanger();
    bool ShouldEndDanger() const;
    // Leaves the cover the character is in and frees the reserved cover point.
    void ReleaseCover();
    // Follows entity (state 2) from slot; null stops the character and returns it to idle.
    void SetFollowTarget(Entity* entity, int32_t slot);
    // Walks to the vehicle and mounts it (state 7).
    void StartDriving(Entity* vehicle);
    void RequestTurnBack() { subState = SubStateTurnBack; }
    void OnDriverHurt() { boostAllowed = boosting = onStraight = 1; }
    // Routes and driving (AICharacterRoutes.cpp, AICharacterDriving.cpp,
    // AICharacterConvoyDriving.cpp). A waypoint route from first: walked (state 4), or while
    // riding turned at once into a point path.
    void StartRoute(AIWaypoint* first);
    // The driving fields for a new point path, then state 5.
    void StartFollowPoints();
    void UpdateRoute();
    void UpdateFollowPoints();
    void UpdatePausedPoints();
    // A convoy driver keeps its slot beside its member record's point.
    void UpdateConvoyDriving();
    // The character died: its route waypoints, cover point and attached effect are given up.
    void OnDeath();
    // Walks back to homePosition under the return timer (hold post, and the end of danger).
    void WalkHome();

    int32_t state = StateIdle;
    int32_t subState = 0;
    int32_t timerMs = 0;
    int32_t dangerElapsedMs = 0;
    AICharacter* character = nullptr;
    const NPCDef* definition = nullptr;
    int32_t dangerKind = 0;
    Vec3 homePosition;
    Quat homeRotation;
    Vec3 dangerStartPosition;
    Entity* followTarget = nullptr;
    int32_t repathTimerMs = 0;
    float followRange = 0.0f;
    Entity* vehicleToMount = nullptr;
    int32_t followSlot = -1;
    int32_t dangerTimeLimitMs = 0;
    uint8_t enteredDanger = 0;
    uint8_t leftDanger = 0;
    Cover* coverObject = nullptr;
    CoverSegment* coverPoint = nullptr;
    std::vector<CoverWayPoint*> coverPath;
    uint32_t coverPathIndex = 0;
    int32_t fullCourageMs = 0;
    uint8_t movingToCover = 0;
    int32_t aimedAtMs = 0;
    AIWaypoint* routeStart = nullptr;
    AIWaypoint* routeNode = nullptr;
    Entity* routePrevious = nullptr;
    int32_t returnTimerMs = 0;
    const EntityProperty* stateProperty = nullptr;
    const ActorStateDef* idleStateDefinition = nullptr;
    uint8_t idleStarted = 0;
    Vec3 lateralOffsetSmoothed;
    Vec3 lateralOffsetTarget;
    uint8_t boosting = 0;
    uint8_t onStraight = 0;
    uint8_t boostAllowed = 0;
    int32_t boostTimerMs = 0;

private:
    // The character's goal kinds and move actions this controller sets.
    static constexpr int32_t GoalStored = 0;
    static constexpr int32_t GoalTarget = 2;
    static constexpr int32_t GoalAwayFromThreat = 3;
    static constexpr int32_t MoveActionStand = 1;
    static constexpr int32_t MoveActionApproach = 5;

    // The player noticing: a lock held in view beyond AimedAtNoticeMs makes the player a threat.
    void UpdateLockOn();
    void UpdateIdle();
    void UpdateDanger();

    // Idle behaviours by idleKind (NpcIdleBehaviours.cpp).
    void RunIdleKind();
    void IdleStand();
    void IdleWander();
    void IdlePatrol();
    void IdleHoldPost();
    // The node path (kind 2) and, with network, the patrol network (kind 6).
    void IdleNodePath(bool network);
    // Turns around: the point 5 ahead along the reversed heading.
    void TurnBack();
    // The character's heading (yaw) and the point distance ahead along heading.
    float Heading() const;
    Vec3 PointAhead(float distance, float heading) const;
    // The move action reports finished and no detour runs.
    bool MoveEnded() const;

    // Danger behaviours by dangerKind (NpcDangerBehaviours.cpp).
    void RunDangerKind();
    // The character may attack, an attack state is ready and it has a shot.
    bool AttackReady() const;
    void AttackStep();
    // A road driver shoots from its vehicle and keeps driving.
    void DriverDangerStep();
    // True when the move has ended.
    bool FightInOpen();
    // True when a move to cover started.
    bool SeekCover(bool strict, bool closer, float maxDistance);
    // True at the cover, false while still moving.
    bool MoveToCover();
    void CoverFighter();
    void CoverFighterFight();
    void CoverFighterInCover();
    void FlyingAttacker();
    void ShootFromNearbyCover();
    void HideInCover();
    void FleeAlongWaypoints();
    void FlyOutAndReturn();
    // Whether the reserved cover point still covers against the target.
    bool CoverPointCovers() const;
    bool InCover() const;
    void UpdateFollow() {
        if (followTarget) Approach();
    }
    void UpdateStartDriving();
    // Walks to followTarget and stays within followRange of it; true once arrived.
    bool Approach();
    // The character's step in whole milliseconds.
    int32_t FrameMs() const;
    bool IsAirborne() const;

    // The character that embeds this controller.
    AICharacter& owner;
};
