#pragma once
// The base of the character classes (player, NPCs, vehicles): a deco that is also an aim
// target, carries weapons and receives damage. It is built from its character definition,
// stands in the collision world inside a box of the definition's size, and changes what it does
// only through its state machine. Every live actor is in the process-wide actor list.
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "fx/effects/BurnEffect.h"
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/WeaponHandler.h"
#include "scene/collision/CollisionHit.h"
#include "sound/SoundEventPlayer.h"
#include "world/ClassWideList.h"
#include "world/Deco.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ActorController;
class BoneAimController;
class ActorStateCollection;
class ActorStateDef;
class CharacterDef;
class CollisionBody;
class CollisionObject;
class CollisionWorld;
class Cover;
class Projectile;
struct CollisionQuery;
struct CollisionQueryCache;
struct CollisionResult;
struct StateEvent;
class Trail;
class Vehicle;
class ModelInstance;
struct AnimationPlayer;
struct AttackRangeEntry;
struct StateMachineData;

// The motion state of a frame: where the actor is, how it turned, what it moved by, how fast it
// falls and what it stands on.
struct ActorMotion {
    Vec3 position;
    Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    // Units per frame.
    Vec3 displacement;
    // Only z (units per second, negative downwards) changes under gravity.
    Vec3 fallVelocity;
    // Where the last successful ground probe hit; the blob shadow lies there.
    Vec3 groundPoint;
    CollisionObject* groundObject = nullptr;
    // The ground triangle; its flags carry the surface bits.
    CollisionHit groundHit;
    // Kept for the character classes' own movement.
    int32_t moveWords[6] = {0, 0, 0, 0, 0, 0};
};

class Actor : public Deco, public AimTarget, public WeaponHandler, public DamageReceiver {
public:
    enum class Kind : int32_t { Player = 0, Npc = 1, Vehicle = 2 };

    // Locomotion modes; 4 to 9 are the vehicles' own.
    static constexpr int32_t ModeGround = 0;
    static constexpr int32_t ModeCover = 2;
    static constexpr int32_t ModeCameraHold = 3;
    static constexpr int32_t ModeFlight = 10;
    static constexpr int32_t ModeThrown = 11;
    static constexpr int32_t ModeCrawl = 12;
    static constexpr int32_t ModeHover = 13;

    // The collision flag of cover geometry, which the cover probes look for.
    static constexpr uint32_t CoverProbeFilter = 0x40000;
    static constexpr int32_t DeathTimerMs = 3000;
    // The kinds of Die: the death sequence, or the collection's death state.
    static constexpr int32_t DieBySequence = 0;
    // The drive action of a death in the saddle, which lasts until the fall off the mount.
    static constexpr int32_t SaddleDeathAction = 42;
    static constexpr int32_t DieByState = 1;
    // The model height of an actor without a model.
    static constexpr float DefaultModelHeight = 1.8f;
    // Half the thickness of the body while crawling; entering crawl limits the body's depth to
    // twice it.
    static constexpr float CrawlBodyHalfSize = 0.865f;

    Actor(const LevelTypeDesc* typeRecord, Kind kind);
    ~Actor() override;

    // The definition, model, collision bodies and initial state. Without a definition it is
    // looked up through the link property of the actor's kind; a link to anything but a
    // definition of that kind counts as none.
    void InitFromDefinition(const CharacterDef* given);
    // A new display name text drawn from the definition's list; -1 for an empty list.
    void RollNameTextId();
    void FinishInit() override;
    // A character made at run time: a unique name "<baseName>_<id>", the definition, finished,
    // on the ground below point with a random heading.
    void PlaceSpawned(const PooledString& baseName, const CharacterDef* given, const Vec3& point);
    // The definition's step of PlaceSpawned; a character with an AI starts that from the
    // definition too.
    virtual void InitSpawnedDefinition(const CharacterDef* given) { InitFromDefinition(given); }
    void SetEnabled(bool on) override;
    void SetHidden(bool hidden) override;
    void PlayAnimation(const PooledString& name, bool loop) override;
    // The model the definition names, made as a deco makes its own.
    void CreateDefinitionModel(const PooledString& name);

    // The per-step update: timeline, weapon sound, damage over time, death hiding, delayed
    // transitions, state ends, random sounds and a deferred death.
    void Update(uint32_t elapsedMs) override;
    // The death-hiding step of Update; true when it handled the step.
    bool HideAfterDeath();
    // Moves the actor by its locomotion mode; a level clip or a cinematic holds it.
    virtual int32_t UpdateMovement(int32_t ms);
    // Switches the locomotion mode; crawling turns gravity and shrinks the body, leaving it
    // stands the actor up again.
    virtual void SetMoveMode(int32_t mode);
    int32_t GetMoveMode() const { return moveMode; }

    // Movement of each mode; the actor's own do nothing, the character classes move.
    virtual int32_t MoveGround(int32_t /*ms*/) { return 0; }
    virtual int32_t MoveCover(int32_t /*ms*/) { return 0; }
    virtual int32_t MoveFlight(int32_t /*ms*/) { return 0; }
    // Carried by the impaling projectile until the flight hits something or leaves the view,
    // which kills the character (ActorLeap.cpp).
    virtual int32_t MoveThrown(int32_t ms);
    virtual int32_t MoveCrawl(int32_t /*ms*/) { return 0; }
    virtual int32_t MoveHover(int32_t /*ms*/) { return 0; }
    // Pushes the actor out of the characters it overlaps, pushes them back by their masses and
    // lets the one bumped into react.
    virtual void SeparateFromCharacters();

    // A timed ballistic move along direction: distance covered and back at the start height
    // after durationMs, peakHeight above the start halfway. A leap of 0 ms or less is ignored.
    void StartLeap(const Vec3& direction, float distance, float peakHeight, int32_t durationMs);
    // Advances a running leap in pendingMotion; true when no leap runs.
    bool UpdateLeap();
    // A leap without height does not count.
    bool IsLeaping() const { return leapTimeMs > 0 && leapVerticalSpeed != 0.0f; }
    void CancelLeap();
    // A leap away from `from`, shorter and lower the farther from it within radius.
    void ApplyKnockback(const Vec3& from, float strength, float height, float radius,
                        int32_t durationMs);
    // Thrown off by a character that runs or charges into it; true when it reacted.
    bool ReactToRammingCharacter(Entity* rammer);
    // A lethal projectile carries a character that can be impaled along its flight; otherwise
    // (or when null) the projectile only sticks in it.
    void ImpaleByProjectile(Projectile* projectile, bool lethal);
    // Frees the projectiles stuck in the character.
    void RemoveStuckProjectiles();

    // Collision probes and the motion records (ActorProbes.cpp). Every probe prepares the
    // actor's one query first and reads its own answer before the next.
    // The query's defaults when marked, and the filter of the character's kind.
    virtual void PrepareCollisionProbe();
    // Puts the body over position (one step up, then half its height); nothing for null.
    virtual void PlaceCapsule(CollisionBody* body, const Vec3& position, const Quat& rotation);
    // Ground below point (from one step above); the hit stays in contactResult.
    bool FindGround(const Vec3& point);
    // Whether the probe body fits at point; a failed test leaves its contacts in contactResult.
    bool TestMove(const Vec3& point, const Quat& rotation, bool prepare);
    // Whether the body fits at point, else pushes point out toward fallback's side.
    bool EnsureFreeAt(Vec3& point, const Vec3& fallback);
    // Pushes point out of the contacts of the failed test just before; false (point unchanged)
    // after 30 tries or without an escape direction.
    bool FindFreePosition(const Vec3& from, Vec3& point, const Quat& rotation);
    // The horizontal escape direction from the contacts of the last overlap test; zero when
    // they give none.
    Vec3 ComputePushOutDirection() const;
    // Keeps point at from when an obstacle lies on the horizontal way between them.
    void ClampMoveToObstacle(Vec3& point, const Vec3& from);
    // Gravity on the pending motion, committed at once; true when the fall was blocked.
    virtual bool ApplyGravity();
    void SetStandingObject(CollisionObject* object);
    // Teleports onto the ground below point; false, staying, when there is none.
    bool SnapToGroundBelow(const Vec3& point);
    // Teleports onto the ground found from 15 units above point, or to point itself.
    void PlaceOnGround(const Vec3& point);
    // The committed motion follows the transform after an outside change.
    void ResetMotion();
    void SyncSceneNode(int flag) override;
    // The pending record starts as a copy of the committed one, and is committed back.
    void BeginMotionStep() { pendingMotion = committedMotion; }
    void CommitMotion() { committedMotion = pendingMotion; }
    // The surface bits of the ground under the actor.
    uint32_t GroundSurfaceFlags() const { return committedMotion.groundHit.triangle.flags; }

    // Ground contact, obstacles, climbing and slope sliding (ActorGround.cpp).
    // Ground near to, reached from from: along the ground triangle's nearest edge, then turned
    // to either side; out holds the point and contactResult the hit.
    bool DeflectMoveToGround(const Vec3& from, const Vec3& to, Vec3& out, bool scaled,
                             bool useEdge);
    // Ground under the pending position: 1 below it, 2 found nearby (moved there), 4 none (put
    // back). Snaps down steps and asks for falling or landing states in requestedMoveState.
    int32_t UpdateGroundContact();
    // 1 when the pending position is free or a climb started, 2 when it was moved along the
    // obstacle or put back.
    int32_t ResolveBlockedMove();
    bool SlideAlongObstacle(const Vec3& from, Vec3& to, const Quat& rotation, bool scaled);
    // Starts a climb or vault over the obstacle of the last blocked move.
    virtual bool TryClimbObstacle(const Vec3& to, const Vec3& from);
    // The player jumps down a drop of 0.8 to 1.3 units with free space ahead.
    bool TryJumpDown(const Vec3& groundPoint, float squaredDrop);
    // Slides position down steep ground.
    virtual void AlignToGround(Vec3& position);
    // Whether the character means to climb the wall of that normal.
    virtual bool WantsToClimb(const Vec3& /*wallNormal*/) { return false; }
    virtual void OnClimbStarted() {}
    // Taking cover and aiming from it (ActorCover.cpp).
    // Run after each animation step of the player and the NPCs (ended: the state's animation
    // has just ended): finishes mounting and dismounting, moves the cover entry on, releases a
    // reload that waited in cover and keeps the shadow's ground point under the pivot. The
    // answer of the ground probe under a moving pivot, else false.
    virtual bool AfterAnimationStep(bool ended);
    // Takes the pose prepared in coverPosition and coverRotation at edge coverPointIndex of
    // coverSource: plays the entry action (near or from a unit or more away) and switches to
    // the cover mode.
    bool EnterCover();
    // Glides from the pre-cover pose to the cover pose in step with the entry animation.
    void CoverEntryStep();
    // The aim sector (0 to 7) of the view relative to the facing into coverPose; true when it
    // changed and a different state variant was entered.
    bool SelectCoverPose(const Vec3& facing, const Vec3& viewDirection, const Vec3& viewSide,
                         bool fine);
    // The body rotation that brings the line of fire from barrel along direction onto target,
    // turned about the vertical only; the actor's own rotation when the geometry gives none
    // (barrel or target at the actor, or the target's circle out of the line's reach).
    Quat ComputeAimRotation(const Vec3& barrel, const Vec3& direction, const Vec3& target) const;
    // The cover in use when it is a cover object, else null.
    Cover* GetCover() const;
    // The direction of the edge in use (the outward normal of its side); zero without a cover.
    Vec3 GetCoverEdgePoint() const;

    // Poses the model at once and brings the model's root to the transform (a state switch, and
    // a scope raised in cover, where the aim model's view needs the pose of this frame).
    void EvaluatePoseNow();

    virtual bool IsRiding() const { return ridden != nullptr; }
    // Where the character is for others: its mount's position while riding, else its own (zero
    // without a transform).
    const Vec3& GetNodePosition() const;
    // Likewise its mount's rotation while riding, else its own (identity without a transform).
    const Quat& GetNodeRotation() const;
    bool IsDying() const { return dying; }
    bool IsDead() const { return dead; }
    Kind GetKind() const { return kind; }
    const CharacterDef* GetDefinition() const { return definition; }
    // The displacement of the last committed step.
    const Vec3& GetVelocity() const { return committedMotion.displacement; }
    const Vec3& GetTargetAuxVector() const override { return GetVelocity(); }
    // Health over maximum health; 0 before the damage receiver is set up.
    float GetHealthRatio() const { return maxHealth > 0.0f ? health / maxHealth : 0.0f; }
    // The player answers these from its input keys.
    virtual bool StateFlagBit6() const;
    virtual bool StateFlagBit5() const;
    virtual bool StateFlagBit4() const;
    // The kind bit a collision object must carry to stop this actor.
    uint32_t CharacterCollisionBit() const;
    virtual bool IgnoresCollisionWith(uint32_t objectCollisionFlags) const;
    bool CanBeHitBy(int32_t hitId) const override;
    virtual bool IsSolidForCharacters() const;
    virtual float GetGravity() const { return 20.0f; }
    virtual float GetPushFactor(int32_t /*otherKind*/) const { return 1.0f; }
    virtual float GetChargeRatio() const { return 1.0f; }
    using WorldObject::OnDamage;
    // The hit through the character's own receiver, dying of a killing one; the character
    // classes add their reactions.
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) override;
    // A kill of a character or vehicle by the player counts for the achievements.
    void ReportKillByPlayer(const Entity* attacker, const WeaponInstance* weapon) const;
    // Whoever dealt the killing hit (a race takes it as the killer); let go when it leaves the
    // world.
    Entity* lastAttacker = nullptr;
    static void ForgetAttacker(const Entity* leaving);
    virtual bool IsLockOnTarget() const { return false; }
    // Whether the player's auto-aim may pick the character; NPCs answer by their definition.
    virtual bool IsAutoAimTarget() const { return true; }
    virtual bool CanBeImpaled() const { return false; }
    virtual bool SuppressesFalling() const { return false; }
    virtual void OnMounted(Vehicle* /*vehicle*/) {}
    virtual void OnDismounted() {}
    // The collection's death in the saddle for the mount's drive type; -1 none.
    int32_t SaddleDeathState() const;
    // Seated, the model's root and the character's own transform stay at the seat's origin.
    void HoldPlaceOnMount();
    // Ends the character's life (ActorDeath.cpp): kind 1 enters the collection's death state,
    // or its corpse state, when it has one; kind 0, or a collection with neither, runs the death
    // sequence. The body leaves the collision world.
    virtual void Die(int32_t kind);
    // Back to life with the definition's full health, in the collision world again.
    virtual void Revive();
    // Puts the body back into the collision world, once whether it was out or not.
    void RejoinCollisionWorld();
    // Tells the AI characters around that this one attacked (1) or was hit (0), loudly or not:
    // those whose definitions join it, or that heard or saw it within their detection range,
    // adopt its target (attack) or its threat (hit). Only an AI character's choice is adopted.
    // The calls are counted (ActorAlerts.cpp).
    static constexpr int32_t AlertHit = 0;
    static constexpr int32_t AlertAttack = 1;
    void AlertNearbyCharacters(int32_t attack, bool loud);
    int32_t alertCalls = 0;
    int32_t lastAlertAttack = -1;
    bool lastAlertLoud = false;
    // The save record: death flags, health, then the deco's record (ActorSave.cpp). Load brings
    // the character to the saved life or death.
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;
    // The deco's drawing, then the level's ambient colour into the character's and its weapon's
    // materials (ActorDraw.cpp).
    void Draw() override;
    // The ambient colour part of the drawing, for owners that pose the model themselves.
    void ApplyAmbientColour();
    // The definition's blob shadow model, registered with the scene batch; none for "None".
    void CreateShadowModel();
    // Lays the shadow on the ground point under the character, turned to its heading.
    void UpdateShadow();
    virtual void SetVisibleWithEffect(bool visible) { SetVisible(visible); }
    // The rotation root motion is measured against, instead of the model's root node.
    void SetRootMotionReference(const Quat& rotation);
    void ClearRootMotionReference();
    void GetRootMotionRotation(Quat& out) const;

    // The collection of the machine (an empty one without a machine, which refuses every
    // request) and a plain controller unless the character already has one.
    void InitStateMachine(const StateMachineData* machine);
    // Enters the state, or the variant of it that suits the character now; 1 when entered,
    // restarted or kept, 0 when refused.
    virtual int32_t SetState(int32_t index, bool force);
    // The state to enter instead of index (-1: the current one); -1 refuses the request.
    int32_t ResolveState(int32_t index);
    // An attack asked for with the weapon holstered: the weapon comes out instead (at once for
    // a character; the player draws it, when its controls let the request through).
    virtual void DrawForAttack() { SetHolstered(false); }
    int32_t SetStateByLabel(const PooledString& name);
    // The first state of that action id.
    int32_t PlayAction(int32_t action);
    // Whether the current state is the first state of that action id.
    bool IsPlayingAction(int32_t action) const;
    // Follows an unconditioned transition of the state that ended.
    virtual void OnStateFinished();
    // -1 gives the current state; null for an index outside the collection.
    ActorStateDef* GetStateDef(int32_t index) const;
    // True when the controller took a transition.
    bool TriggerControllerEvent(int32_t event);
    // A bound level clip that plays moves the character, not its states.
    bool IsClipDriven() const;
    // The model's animation player; null without a model.
    virtual AnimationPlayer* GetAnimationPlayer();
    // Starts the state's animation on the model.
    virtual void PlayStateAnimation(const PooledString& name, bool fade, int32_t fadeMs,
                                    bool loops);
    // The character starts dying: the death timer runs and the first two death stages pass.
    virtual void StartDeathSequence();
    // Stage 1 dying, 2 dead, 3 the body hidden; the stages only move forward.
    virtual void SetDeathStage(int32_t stage);
    // Groups of the current state (bits: 0x1/0x2 idle, 0x4 state classes, 0x8 turning,
    // 0x10 rolling, 0x20 weapon work); never while dying.
    bool IsStateInGroups(uint32_t mask) const;
    // Fires the current state's timeline events that the animation crossed since last step.
    void RunStateTimeline();
    // The definition's surface effect at the model nodes of the state's emission events.
    void SpawnSurfaceEffects(int32_t t0, int32_t t1);
    // The weapon trails of the state's trail events; trails no event touched are released.
    void UpdateWeaponTrails(int32_t t0, int32_t t1);
    // Situation remarks of the definition, replayed at random intervals.
    void UpdateRandomStateSounds();
    // 0 when the wall behind the actor continues at offset along its side; else the side bit
    // (1 for a positive offset, 2 for a negative one) ANDed with mask.
    virtual int32_t ProbeCoverEdge(float offset, int32_t mask);
    // The edge byte of the cover point in use; 0 without a cover.
    virtual int32_t GetCoverEdgeByte() const;
    // The reload time of the weapon in hand, in ms.
    virtual float GetReloadTimeMs() const { return reloadTimeMs; }

    // The movement the character is asked for, as the weapon switch compares it with the
    // current state: the player answers from its stick, the others from the state's flags.
    virtual bool IsStandRequested() const;
    virtual bool IsWalkRequested() const;
    virtual bool IsRunRequested() const;
    // Reloading with the cover rules, and the aim layer's answers for the weapon code
    // (ActorWeaponHooks.cpp).
    void StartReload() override;
    void OnOutOfAmmo() override;
    int32_t MapOverlayTime(int32_t timeMs) override;
    void StartShootOverlay(bool restart) override;
    bool IsShootOverlayPlaying() override;
    int32_t GetShootOverlayLength() override;
    int32_t GetShootOverlayStart() override;
    void OnShotOverlayFired() override;
    // The close-combat row whose state the AI picked for the current melee attack; its damage
    // replaces the weapon's while it is a row of the weapon in hand. Null for none.
    const AttackRangeEntry* attackRangeEntry = nullptr;
    Damage* GetSelectedAttackDamage() override;
    virtual bool StartAiming() { return true; }
    virtual bool StopAiming() { return true; }
    void SetAimSpeed(float speed);

    // How far a lock-on charge has come, 0..1.
    virtual float GetLockOnProgress() const { return 0.0f; }
    // The damage of the weapon in hand after a switch; the AI's damage scaling comes with it.
    virtual void ComputeWeaponDamage() {}

    // Conditions of the random state sounds, answered by the AI.
    virtual bool HasEnteredDanger() const { return false; }
    virtual bool HasLeftDanger() const { return false; }
    virtual bool SoundConditionC() const { return false; }
    virtual bool SeesPlayer() const { return false; }
    virtual bool IsInCombat() const { return false; }
    virtual bool IsAiIdle() const { return false; }

    // The extents of the collision body for the definition's volume scale and the model's
    // height; stepOffset grows to the large characters' step.
    static Vec3 CapsuleExtents(const Vec3& volumeScale, float modelHeight, const Vec3& gravity,
                               Vec3& stepOffset);

    // Every live actor, in construction order.
    static inline ClassWideList<Actor> allActors;
    // The active cinematic's answer to movement (nonzero holds every actor); installed by the
    // game's play state.
    static inline int32_t (*cinematicHold)() = nullptr;

    BurnEffect burnEffect;
    Vehicle* mountTarget = nullptr;
    SceneNode* mountDummy = nullptr;
    SceneNode* headNode = nullptr;
    SceneNode* pivotNode = nullptr;
    // The animation last started moves "Pivot_Dummy" (root motion) or has a barrel track.
    bool animMovesPivot = false;
    bool animHasBarrelTrack = false;
    // The state machines the actor can use; entry 0 is its definition's.
    std::vector<ActorStateCollection*> stateCollections;
    ActorController* controller = nullptr;
    // A controller that goes before the character: the plain one takes over again.
    void DetachController(const ActorController* gone);
    int32_t collectionIndex = 0;
    // The collection at collectionIndex.
    ActorStateCollection* stateCollection = nullptr;
    int32_t stateIndex = -1;
    int32_t requestedMoveState = 0;
    ActorStateDef* currentState = nullptr;
    // Lets a request leave a non-interruptible state.
    bool forceStateChange = false;
    int32_t nameTextId = -1;
    int32_t deathTimerMs = 0;
    bool dying = false;
    bool dead = false;
    bool deathStage3 = false;
    bool hideAfterDeathActive = true;
    bool deathEffectPending = true;
    bool chargeHeld = false;
    Vec3 gravityDir{0.0f, 0.0f, -1.0f};
    Vec3 upDir{0.0f, 0.0f, 1.0f};
    Vec3 stepOffset{0.0f, 0.0f, 1.0f / 3.0f};
    // The unit directions the character faces and has to its side.
    Vec3 facingDir{0.0f, 1.0f, 0.0f};
    Vec3 sideDir;
    Quat leapRotation;
    float leapVerticalSpeed = 0.0f;
    float leapHorizontalSpeed = 0.0f;
    float leapVerticalAccel = 0.0f;
    float leapHorizontalDecel = 0.0f;
    int32_t leapTimeMs = 0;
    CollisionWorld* collisionWorld = nullptr;
    // The body in the collision world and one of the same size for trial placements.
    std::unique_ptr<CollisionBody> capsuleBody;
    std::unique_ptr<CollisionBody> probeBody;
    std::unique_ptr<CollisionQuery> probeQuery;
    std::unique_ptr<CollisionResult> contactResult;
    std::unique_ptr<CollisionQueryCache> groundProbeCache;
    std::unique_ptr<CollisionQueryCache> placementCache;
    // The blocking triangle of the last blocked move, in world space, and its plane
    // (normal . x + obstacleD = 0).
    Vec3 obstacleNormal;
    float obstacleD = 0.0f;
    CollisionHit obstacleTriangle;
    Vec3 slideVelocity;
    Vec3 slideNormal;
    float maxSlideSpeed = 3.0f;
    float slideAcceleration = 1.0f;
    bool probeGroundUnderFootprint = false;
    float slideStartSlope = 0.23395556f; // 1 - cos 40 degrees
    float slideFullSlope = 0.5f;         // 1 - cos 60 degrees
    float currentSlope = 0.0f;
    Vec3 fallStartPosition;
    ActorMotion committedMotion;
    ActorMotion pendingMotion;
    int32_t coverFlags = 0;
    // The cover in use (null when none), its edge and the pose taken at it (-1 none).
    Entity* coverSource = nullptr;
    int32_t coverPointIndex = 0;
    Vec3 coverPosition;
    Quat coverRotation;
    Vec3 preCoverPosition;
    Quat preCoverRotation;
    bool enteringCover = false;
    // A reload waits for the actor to leave cover.
    bool reloadInCoverPending = false;
    float frameSeconds = 0.0f;
    float frameMs = 0.0f;
    // The share of a push (or a ridden boat's pitch) that dies out in this step.
    static constexpr float PushDamping = 1.7f;
    static constexpr float PushDampingPerMs = 0.01f;
    float StepDamping() const { return PushDamping * frameMs * PushDampingPerMs; }
    float previousFrameMs = 0.0f;
    // The character's definition; null for one placed without.
    const CharacterDef* definition = nullptr;
    bool shadowHidden = false;
    // The blob shadow, drawn by the scene batch; made and destroyed through the model manager.
    ModelInstance* shadowModel = nullptr;
    Vec3 pushVelocity;
    float rootMotionScale = 1.0f;
    int32_t coverPose = -1;
    int32_t driveIdleMs = 0;
    int32_t randomSoundTimerMs = 0;
    int32_t randomSoundRecord = -1;
    bool randomSoundStateBound = false;
    // The aim layer of the player and the NPCs; null for others.
    std::shared_ptr<BoneAimController> aimController;
    SoundEventPlayer stateSoundPlayer;
    bool motionReset = true;
    Projectile* impalingProjectile = nullptr;
    Vec3 impaleDirection;
    Entity* attackTarget = nullptr;
    // Movement of flying characters, from their AI: the flight attitude and up vectors are read
    // by state switching.
    Vec3 aiMoveA;
    Vec3 aiMoveB;
    float aiMoveValue = 0.0f;
    Vec3 flightAttitude;
    Vec3 flightUp;
    bool randomSoundsEnabled = false;
    // A request for the current state restarts its animation.
    bool restartSameState = false;
    struct ActiveTrail {
        Trail* trail;
        bool touched;
    };
    // The trails open by the trail event that fired them.
    std::map<const StateEvent*, ActiveTrail> activeTrails;
    // Per material of the model, its "fv_Ambi_RGB" parameter index (-1 when absent).
    std::vector<int32_t> ambientParamIds;
    // Sounds of the current state that stop when it is left; -1 marks a finished one.
    std::vector<int32_t> stateSoundIds;
    // A requested death waits until the model is no longer drawn.
    bool pendingDeath = false;
    // Set when a script's kill takes the character: no one else earns the kill.
    bool killedByScript = false;
    bool randomSoundsMuted = false;

    // What the rest of the game keeps on a character.
    Entity* ridden = nullptr;
    // Set while the character is busy at an activity; such characters meet nobody on a path.
    uint8_t activity[2] = {0, 0};
    // The size value of the character's definition: how near another must come to meet it.
    float definitionSize = 0.0f;
    // The definition's variant value that states are chosen for (0 any, 2 female, 3 brute).
    int32_t variantValue = 0;
    bool animationEnded = false;
    int32_t deadTimeMs = 0;

private:
    // The name storage of a character made at run time.
    PooledString spawnName;
    // The pose a state switch hands over from the old animation's root motion.
    struct RootMotionCapture {
        Vec3 position;
        Quat rotation;
        bool fromPivot = false;
    };
    // The transform pose, or the pivot's world pose when the animation moves the pivot; the
    // pivot then goes back to its bind pose (ActorRootMotion.cpp).
    RootMotionCapture CaptureRootMotion();
    // Moves the transform so that the new animation goes on where the old one left the body.
    void HandOverRootMotion(const ActorStateDef* old, const RootMotionCapture& captured);
    const CharacterDef* FindLinkedDefinition();
    void CreateCollisionBodies();
    void LeaveCollisionWorld();
    void DestroyShadowModel();
    void RefreshAnimationTracks();
    void EndStateIfFinished();
    // The transform's position, as a script teleport sets it.
    void MoveTransformTo(const Vec3& position);
    // The ground class of a crawling character for the variant search: 0 upright, 1 not; a
    // non-player character entering a non-interruptible state takes 0 to 3 by whether its body
    // and its up direction are upright.
    int32_t GroundClass(const ActorStateDef& q) const;

    Kind kind;
    int32_t moveMode = ModeGround;
    std::unique_ptr<ActorController> ownController;
};
