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
class Cover;
class ParticleEffect;
struct EffectSlot;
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

    // Threat values fade by this fraction per second and are forgotten at ForgetThreatValue.
    static constexpr float ThreatFadePerSecond = 0.1f;
    static constexpr float ForgetThreatValue = 0.01f;
    // The camera distance per skipped perception pass, as a fraction of the activation range.
    static constexpr float PerceptionDistanceFraction = 0.1f;
    // Behaviour states the character's own rules ask about.
    static constexpr int32_t AiStateDanger = 1;
    static constexpr int32_t AiStateRoute = 4;
    // The danger kinds whose sight frightens (6) or terrifies (7) others.
    static constexpr int32_t DangerKindFear = 6;
    static constexpr int32_t DangerKindTerror = 7;
    // Move actions: stand, shoot, interrupted by the state machine.
    static constexpr int32_t MoveActionStand = 1;
    static constexpr int32_t MoveActionShoot = 8;
    static constexpr int32_t MoveActionInterrupted = 9;

    explicit AICharacter(const LevelTypeDesc* typeRecord = nullptr)
        : Actor(typeRecord, Kind::Npc) {}

    // Set-up (once, from the character's initialisation): the definition, state machine and
    // bodies, home, the level's "ActivationRange", "PatrolPathProcNPC" and "CantReturnIdleAi",
    // the behaviour controller and full courage.
    void InitAi(const CharacterDef* given = nullptr);
    // A character spawned at run time takes its idle behaviour and courage from its definition
    // as a placed one does.
    void InitSpawnedDefinition(const CharacterDef* given) override { InitAi(given); }
    // The actor's finish, then one melee range-band timer per range selector of its melee
    // weapons.
    void FinishInit() override;
    // Once per movement step: perception, behaviour, courage and the move timers; nothing while
    // the AI is off, the character is dead or a level clip drives it.
    void UpdateAi();
    void SetAiEnabled(bool on) { aiEnabled = on; }
    // The process-wide switch over every character's AI (the scripts' global AI switch).
    static inline bool globalAiEnabled = true;
    void FollowEntity(Entity* entity);
    void StartDriving(Entity* vehicle);
    void SetForceMove() { forceMove = true; }
    void SetIdleKind(int32_t kind) { idleKind = kind; }
    // One byte of aiEnabled before the actor's record.
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;
    // Not a level type of its own: an empty name.
    const PooledString* GetTypeName() const override;
    // A hit stops the character's movement unless it is shooting.
    using Actor::OnDamage;
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) override;
    // States that take the body out of the AI's hands interrupt its movement.
    int32_t SetState(int32_t index, bool force) override;
    void PrepareCollisionProbe() override;
    bool IgnoresCollisionWith(uint32_t objectCollisionFlags) const override;
    // The pushable answer of the separation step: also never while crawling on a route.
    bool IsSolidForCharacters() const override;
    bool IsAiming() override { return aimedShot; }
    bool IsInCombat() const override;
    bool IsAiIdle() const override { return ai.state == AiStateIdle; }
    bool HasEnteredDanger() const override { return ai.enteredDanger != 0; }
    bool HasLeftDanger() const override { return ai.leftDanger != 0; }
    bool SeesPlayer() const override { return seesPlayer; }
    // No climbing while idle or fleeing in fear or terror.
    bool TryClimbObstacle(const Vec3& to, const Vec3& from) override;
    void SetVisibleWithEffect(bool visible) override;
    void OnShotFired() override { --burstShotsLeft; }
    void OnShotMissed() override { ++missedShots; }
    void OnShotHit() override { missedShots = 0; }
    // Each attack also alerts the characters around, quietly for melee weapons.
    void SyncAttackAnimSpeed() override;

    // Perception, threats and courage (AICharacterPerception.cpp).
    // Threats fade every call; the rest runs every n-th call by the camera distance.
    void UpdatePerception();
    void AddThreat(Actor* attacker, float amount);
    void LoseCourage(int32_t damage);
    // True when some seen enemy scored: hostileOnly picks the preferred prey, else the target.
    bool SelectTarget(bool hostileOnly);
    bool ThreatNearestEnemy();
    bool CanSeeTarget(bool useCone) const;
    bool HasShot() const;
    void JoinAttack(const Actor& other);
    void JoinDefense(const Actor& other);
    // Both joins: joined becomes threat and target, unless it is none, already the threat,
    // this character or a friend; only another AI character calls to join.
    void JoinAgainst(const AICharacter& other, Entity* joined);
    bool HasCourage() const;
    bool IsCourageShaken() const;
    // Every character of the world forgets the one leaving, wherever it refers to it.
    static void ForgetCharacter(const Entity* leaving);
    // This character's references to the one leaving are cleared.
    void ForgetReferencesTo(const Entity* leaving);
    // The entry of who in threats, or -1.
    int32_t FindThreat(const Actor* who) const;

    // Riding (AICharacterMount.cpp): seated on the vehicle's "Ride_Dummy", hidden inside a
    // vehicle without one; getting off drops the character beside the vehicle (where it lies
    // when it is dead or dying) with a leap carried by its speed, and ends a point path it
    // followed. The rider's Mount and Dismount are these.
    void OnMounted(Vehicle* vehicle) override;
    void OnDismounted() override;
    void Mount(Vehicle* vehicle) override { OnMounted(vehicle); }
    void Dismount() override { OnDismounted(); }

    // Path services (AICharacterNodeWalks.cpp, AICharacterPointPaths.cpp).
    // Frees the activity spot the character holds, when it holds one.
    void ReleaseActivitySpot();
    // Walks the route of network from one node to another; nothing when there is none.
    void SetNetworkPath(PathNetwork* network, const PathNode* from, const PathNode* to);
    // Walks on from the node reached to one of its neighbours, away from the node it came from.
    void ContinueNodeWalk(PathNetwork* network, const PathNode* reached);
    // Blocked, the next node taken, or past the end of the walk with the move done.
    bool IsNodeWalkInterrupted() const;
    // Steers along a copy of points from the second one; owner handed them out. With start,
    // the controller begins driving along them.
    void SetPath(Entity* owner, const std::vector<Vec3>& points, bool start = false);
    // Follows points; target is told when the character has come to their end.
    void FollowPoints(Entity* target, const std::vector<Vec3>& points);
    // Following points pauses and resumes; any other AI state is left alone.
    void PausePath();
    void ResumePath();
    // The 1-based point number has reached the number of points.
    bool IsPathFinished() const { return pathIndex >= int32_t(path.size()); }
    // Drives toward the member's point of its convoy's path.
    void DriveToWaypoint(ConvoyMember* member);
    void ClearConvoyWaypoint() {
        isDriver = false;
        convoyWaypoint = nullptr;
    }
    void PlayRideTurboSound();

    // The entity the AI acts on; the value stored with it is cleared.
    void SetAiTarget(Entity* target) {
        aiTarget = target;
        aiTargetValue = 0;
    }
    // The AI starts over from idle at the current place.
    void ResetAi();

    // Locomotion (AICharacterMove.cpp): the goal, the move actions that walk and turn toward
    // it, and what the character does when its moves are blocked.
    static constexpr int32_t MoveStand = 1;
    static constexpr int32_t MoveTurnOnFoot = 2;
    static constexpr int32_t MoveTurnToGoal = 3;
    static constexpr int32_t MoveBackAway = 4;
    static constexpr int32_t MoveWalk = 5;
    static constexpr int32_t MoveToCover = 6;
    static constexpr int32_t MoveDodge = 7;
    static constexpr int32_t MoveShoot = 8;
    static constexpr int32_t MoveWait = 9;
    static constexpr int32_t GoalStored = 0;
    static constexpr int32_t GoalWander = 1;
    static constexpr int32_t GoalTarget = 2;
    static constexpr int32_t GoalFlee = 3;
    // Sets the goal, or with asDetour a detour that replaces it for a while; a busy character
    // refuses a goal it is not asked to move to.
    void MoveTo(const Vec3& point, float radius, bool flag, float offset, bool asDetour);
    void SetMoveAction(int32_t action);
    void ChooseNextMoveAction();
    // 1 stand, 0 in place, 3 turn, 4 back away or 5 move.
    int32_t ClassifyMove();
    bool IsAwayFromGoal();
    bool WantsToShoot();
    bool CanAttackNow() const;
    // Refreshes the goal from goalKind; the behaviour states call it each frame.
    void UpdateGoal();
    // Runs the current move action one frame.
    void UpdateMoveAction();
    void StopMoving();
    void PlayIdleState();
    // The NPC's locomotion reports each capsule move: blocked, or against an obstacle.
    void OnMoveBlocked(bool moveBlocked, bool hitObstacle);
    // A give-up after a long block; the fifth kills the character and removes it.
    void OnStuck();
    // The difference to - from (horizontal unless crawling or hovering), its length, and its
    // direction when the length is above 0.
    void DirectionTo(const Vec3& from, const Vec3& to, Vec3& direction, float& distance) const;
    // The point projected onto the plane of the character's forward and right vectors.
    Vec3 ProjectToCharacterPlane(const Vec3& point) const;
    // The distance band toward point: 1 with the direction and distance to move to, -1 (the
    // distance as it is) inside the band or in cover.
    int32_t EngageBand(const Vec3& point, Vec3& direction, float& distance) const;
    // Combat moves (AICharacterCombat*.cpp): attack states, bursts, cover, dodging, flight and
    // the teleport.
    static constexpr int32_t MoveTakeOff = 10;
    static constexpr int32_t MoveCircle = 11;
    static constexpr int32_t MoveLand = 12;
    static constexpr int32_t MoveTeleport = 13;
    // -1 the attack state is ready, 1 a new one was chosen, 0 nothing to attack with.
    int32_t PrepareAttack();
    // A crawler's leap off its surface, toward the target when asked: true when one started.
    // Characters that do not crawl never leap.
    virtual bool TryLeapFromSurface(bool towardTarget) {
        (void)towardTarget;
        return false;
    }
    // Burst fire while moving along a path.
    void UpdateBurstFire();
    // Leaves the aiming pose; false when not aiming or the state may not be interrupted.
    virtual bool EndAimedShot();
    // The side of the cover point to shoot from: 1 or 2 the sides, 4 over the top, 0 none.
    virtual int32_t GetCoverSide();
    // Chooses and reserves the nearest open cover point toward the target.
    bool FindCover();
    using Actor::EnterCover;
    void EnterCover(Entity* cover, CoverSegment* segment);
    // False for the own position; else whether two rays at either side of the capsule meet
    // nothing on the way to point.
    bool IsPathClearTo(const Vec3& point);
    // Fixes the gait of the move into cover once the character faces its goal.
    void CacheCoverMoveState();
    // The nearest projectile of another shooter within "VitalRadius" (compared with the
    // squared distance); side grows by 1 when it is to the right, shrinks by 1 to the left.
    bool FindIncomingProjectile(float& side);
    bool ShouldDodge();
    // Flight steering: back to the ring between the radii around circleCentre, then along it.
    void SteerAroundPivot(float minRadius, float maxRadius);
    // The burst size and the delay before it by the weapon and the definition (aimed or free).
    int32_t DrawBurstSize() const;
    int32_t DrawBurstDelay() const;
    // The combat move actions; false when the action handed over to another.
    bool UpdateCoverMove();
    bool UpdateDodge();
    void UpdateShoot();
    // A fire event the state refused: the riding attack state set again; true when it took.
    bool StartRefusedShot(bool riding);
    void UpdateFlightMove();
    bool UpdateTeleport();
    int32_t shootStep = 0;
    float dodgeSide = 0.0f;
    int32_t dodgeState = -1;
    // Node walks: the next step (false when nothing more to walk), a new leg, the activity.
    bool AdvanceNodePath();
    void PickNewNodePath();
    bool UpdateActivity();
    // The walk's run flag: a riding character runs at its mount's run speed.
    bool moveRuns = false;

    // The behaviour state machine.
    NpcAiController ai{*this};

    // Steps out of cover when there is room, frees the cover point and stands on the ground.
    void LeaveCover();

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
    const PathNode* currentPathNode = nullptr;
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
    // The objects of a node walk: path nodes and the chain points between them.
    std::vector<const Entity*> nodePath;
    uint32_t nodePathIndex = 0;
    PathActivity* pathActivity = nullptr; // the activity done at a path node
    PathWait* activitySpot = nullptr;
    int32_t activityMs = 0;
    EffectSlot* attachedEffect = nullptr;

    // Least forms the behaviour states replace.
    Entity* aiTarget = nullptr;
    int32_t aiTargetValue = 0;
};

// Whether another character is there for the AI: not flagged hidden, and available.
bool IsCharacterAvailable(const Entity* entity);
