#pragma once
// The base of the characters the game drives (NPCs): an actor that can ride, with its behaviour
// state machine, courage, perception of allies, enemies and threats, and the goal and move
// action its locomotion steers by. References to other characters are weak: they are cleared
// when those characters leave the world.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/ai/NpcAiController.h"
#include "game/characters/Actor.h"
#include "game/characters/Rider.h"

#include <cstdint>
#include <vector>

class ActorStateDef;
class ConvoyMember;
class NPCDef;
class ParticleEffect;
class PathActivity;
class PathNetwork;
class PathNode;
class PathWait;
struct CoverSegment;

class AICharacter : public Actor, public Rider {
public:
    static constexpr int32_t AiStateIdle = 0;
    // The AI state of a character following points.
    static constexpr int32_t AiStateFollowPoints = 5;
    // The 1-based number of the first point steered to: the first point is where it stands.
    static constexpr int32_t FirstSteeredPoint = 2;
    static constexpr float DefaultActivationRange = 50.0f;
    static constexpr float DefaultDodgeChance = 50.0f;
    static constexpr int32_t LineOfSightProbeMs = 300;

    explicit AICharacter(const LevelTypeDesc* typeRecord = nullptr)
        : Actor(typeRecord, Kind::Npc) {}

    // Rider: the character rides the vehicle, or gets off it.
    void Mount(Vehicle* vehicle) override { LinkVehicle(*this, vehicle); }
    void Dismount() override { UnlinkVehicle(*this); }
    void FallBackDismount() override { Dismount(); }

    // Frees the idle spot the character holds, when it holds one.
    void ReleaseWait();
    // Steers along a copy of points from the second one; owner handed them out.
    void SetPath(Entity* owner, const std::vector<Vec3>& points);
    // Follows points; target is told when the character has come to their end.
    void FollowPoints(Entity* target, const std::vector<Vec3>& points);
    // The character has come to the end of the points it follows: a route it follows fires its
    // "OnExit", and the character follows it no longer.
    void FinishFollowingPoints();

    // The entity the AI acts on; the value stored with it is cleared.
    void SetAiTarget(Entity* target) {
        aiTarget = target;
        aiTargetValue = 0;
    }
    // Attacks target; null returns the AI to idle.
    void AttackTarget(Entity* target);
    // The AI starts over from idle.
    void ResetAi() { aiState = AiStateIdle; }

    // Used by Npc (NpcGroundMove.cpp): the AI step of one movement step (perception, the
    // behaviour controller, courage and timers).
    void UpdateAi();
    // Used by Npc (NpcGroundMove.cpp): what the capsule move of a step met (no ground, an
    // obstacle).
    void OnMoveBlocked(bool moveBlocked, bool hitObstacle);
    // Used by Npc (Npc.cpp): the definition (the level template's when null), the AI keys and
    // the behaviour controller.
    void InitAi(const NPCDef* given);

    // The behaviour state machine.
    NpcAiController ai{*this};

    // Courage.
    float courage = 0.0f;
    float courageRecoveryRate = 0.0f; // fraction of maxCourage regained per second
    float maxCourage = 0.0f;
    int32_t courageWindowMs = 0;
    float courageWindowLoss = 0.0f;
    int32_t missedShots = 0;

    int32_t flightStage = 0; // 1 landed, 2 taking off, 3 airborne, 4 landing
    int32_t busyMs = 0;
    bool busy = false;
    bool fullUpdateRequested = false;
    Entity* patrolPath = nullptr;
    PathNode* currentPathNode = nullptr;
    Vec3 teleportFrom;
    Quat teleportFromRotation;
    Vec3 teleportTo;
    Quat teleportToRotation;
    int32_t teleportElapsedMs = 0;
    ParticleEffect* teleportEffect = nullptr;
    bool aiEnabled = true;
    float activationRange = DefaultActivationRange;
    float dodgeChance = DefaultDodgeChance;

    // Locomotion: the goal, its detours and the stuck handling.
    bool moveFlag = false;
    bool savedMoveFlag = false;
    float goalOffset = 0.0f;
    Vec3 goalPoint;
    Vec3 detourPoint;
    float savedRadius = 0.0f;
    bool detourActive = false;
    bool detourSide = false;
    Vec3 goalDirection;
    float arrivalRadius = 0.0f;
    float lastGoalDistance = 0.0f;
    bool blocked = false;
    bool sidestepPending = false;
    int32_t blockedCount = 0;
    int32_t stuckCount = 0;
    int32_t stuckScore = 0;
    bool sidestepActive = false;
    Vec3 sidestepPoint;
    int32_t detourMs = 0;
    int32_t goalKind = 0; // 0 stored goal, 1 wander around home, 2 the target, 3 away from threat
    int32_t moveState = 0;
    bool moveActionDone = false;
    int32_t moveAction = 1;
    int32_t moveActionStep = 0;
    bool turnUsesState = false;
    float turnInitialSide = 0.0f;
    float turnFacing = 0.0f;
    bool backAway = false;

    // Bursts of fire.
    int32_t burstShotsLeft = 0;
    int32_t burstTimerMs = 0;
    int32_t peekTimerMs = 0;
    int32_t burstStage = 0;
    float shootDistanceLeft = 0.0f;
    const ActorStateDef* attackState = nullptr;
    const ActorStateDef* previousAttackState = nullptr;
    int32_t pauseMs = 0;

    Vec3 homePosition;
    Quat homeRotation;
    Vec3 threatPosition;
    Vec3 lastSeenPosition;
    bool goingToLastSeen = false;
    bool targetVisible = false;
    int32_t lineOfSightMs = LineOfSightProbeMs;
    Quat threatRotation;
    Vec3 targetPosition;
    Quat targetRotation;

    // Perception.
    struct Threat {
        float value = 0.0f;
        Actor* who = nullptr;
    };
    Actor* target = nullptr;
    Entity* threat = nullptr;
    Actor* preferredTarget = nullptr;
    bool aimedShot = false;
    int32_t perceptionWait = 0;
    std::vector<Actor*> seenEnemies;
    std::vector<Threat> threats;
    // Parallel to seenEnemies: the index into threats of each enemy's entry, or -1.
    std::vector<int32_t> seenEnemyThreats;
    std::vector<Actor*> seenAllies;
    Vec3 viewDirection;
    bool seesPlayer = false;

    CoverSegment* coverPoint = nullptr;
    Vec3 coverGoal;
    bool forceMove = false;
    int32_t cachedMoveState = -1;
    bool isDriver = false;

    // Paths, convoys and activities.
    std::vector<Vec3> path;
    int32_t pathIndex = 0;
    Entity* followPointsTarget = nullptr;
    Entity* pathOwner = nullptr;
    ConvoyMember* convoyWaypoint = nullptr;
    Vec3 circleCentre;
    // One accumulator per range band of the character's melee weapons.
    std::vector<int32_t> meleeBandTimers;
    int32_t idleKind = 0;
    int32_t cantReturnIdle = 0;
    PathNetwork* pathNetwork = nullptr;
    std::vector<PathNode*> nodePath;
    uint32_t nodePathIndex = 0;
    PathActivity* pathActivity = nullptr; // the activity done at a path node
    PathWait* activitySpot = nullptr;
    int32_t activityMs = 0;
    ParticleEffect* attachedEffect = nullptr;

    // Least forms the behaviour states replace.
    Entity* aiTarget = nullptr;
    int32_t aiTargetValue = 0;
    int32_t aiState = 0;
};
