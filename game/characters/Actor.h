#pragma once
// The base of the character classes (player, NPCs, vehicles): a deco with the death stages,
// the kind of character and the time it has lain dead, which the World's clean-up reads, and
// the state machine that every change of what the character does goes through.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "game/combat/AimTarget.h"
#include "game/combat/WeaponHandler.h"
#include "game/sound/SoundEventPlayer.h"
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
struct StateEvent;
class Trail;
struct AnimationPlayer;
struct StateMachineData;

class Actor : public Deco, public AimTarget, public WeaponHandler {
public:
    enum class Kind : int32_t { Player = 0, Npc = 1, Vehicle = 2 };

    Actor(const LevelTypeDesc* typeRecord, Kind kind);
    ~Actor() override;

    bool IsRiding() const { return ridden != nullptr; }
    bool IsDying() const { return dying; }
    bool IsDead() const { return dead; }
    Kind GetKind() const { return kind; }
    // The locomotion mode: MoveGround or MoveCover.
    virtual void SetMoveMode(int32_t mode) { moveMode = mode; }
    int32_t GetMoveMode() const { return moveMode; }

    static constexpr int32_t MoveGround = 0;
    static constexpr int32_t MoveCover = 2;
    static constexpr int32_t MoveCameraHold = 3;
    static constexpr int32_t MoveFlight = 10;
    static constexpr int32_t MoveThrown = 11;
    static constexpr int32_t MoveCrawl = 12;
    static constexpr int32_t MoveHover = 13;

    // The collection of the machine (an empty one without a machine, which refuses every
    // request) and a plain controller unless the character already has one.
    void InitStateMachine(const StateMachineData* machine);
    // Enters the state, or the variant of it that suits the character now; 1 when entered,
    // restarted or kept, 0 when refused.
    virtual int32_t SetState(int32_t index, bool force);
    // The state to enter instead of index (-1: the current one); -1 refuses the request.
    int32_t ResolveState(int32_t index);
    int32_t SetStateByLabel(const PooledString& name);
    // The first state of that action id.
    int32_t PlayAction(int32_t action);
    // Follows an unconditioned transition of the state that ended.
    virtual void OnStateFinished();
    // Null for an index outside the collection.
    ActorStateDef* GetStateDef(int32_t index) const;
    void TriggerControllerEvent(int32_t event);
    // A bound level clip that plays moves the character, not its states.
    bool IsClipDriven() const;
    // The model's animation player; null without a model.
    virtual AnimationPlayer* GetAnimationPlayer();
    // Starts the state's animation on the model.
    virtual void PlayStateAnimation(const PooledString& name, bool fade, int32_t fadeMs,
                                    bool loops);
    // The character starts dying: the death timer runs and the first two death stages pass.
    virtual void StartDeathSequence();
    void SetDeathStage(int32_t stage) { deathStage = stage; }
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
    // Which sides of the cover in use continue (bit 0 one way, bit 1 the other), probed at the
    // offset along the cover edge; the cover probes come with taking cover.
    virtual int32_t ProbeCoverEdge(float /*offset*/, int32_t /*mask*/) { return 0; }
    // The edge byte of the cover point in use.
    virtual int32_t GetCoverEdgeByte() const { return 0; }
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
    virtual bool StartAiming() { return true; }
    virtual bool StopAiming() { return true; }
    void SetAimSpeed(float speed);

    // How far a lock-on charge has come, 0..1.
    virtual float GetLockOnProgress() const { return 0.0f; }
    // The damage of the weapon in hand after a switch; the AI's damage scaling comes with it.
    virtual void ComputeWeaponDamage() {}

    // Conditions of the random state sounds, answered by the AI.
    virtual bool SoundConditionA() const { return false; }
    virtual bool SoundConditionB() const { return false; }
    virtual bool SoundConditionC() const { return false; }
    virtual bool SoundConditionD() const { return false; }
    virtual bool IsInCombat() const { return false; }
    virtual bool IsAiIdle() const { return false; }

    static constexpr int32_t DeathTimerMs = 3000;

    bool dying = false;
    bool dead = false;
    int32_t deadTimeMs = 0;
    bool animationEnded = false;
    Entity* ridden = nullptr;
    // Set while the character is busy at an activity; such characters meet nobody on a path.
    uint8_t activity[2] = {0, 0};
    // The size value of the character's definition: how near another must come to meet it.
    float definitionSize = 0.0f;
    // The unit direction the character faces.
    Vec3 facing{0.0f, 1.0f, 0.0f};

    ActorController* controller = nullptr;
    ActorStateCollection* stateCollection = nullptr;
    int32_t stateIndex = -1;
    ActorStateDef* currentState = nullptr;
    PooledString stateAnimationName;
    // Lets a request leave a non-interruptible state.
    bool forceStateChange = false;
    // A request for the current state restarts its animation.
    bool restartSameState = false;
    // The definition's variant value that states are chosen for (0 any, 2 female, 3 brute).
    int32_t variantValue = 0;
    float rootMotionScale = 1.0f;
    // The cover in use (null when none), its edge and the pose taken at it (-1 none).
    Entity* coverSource = nullptr;
    int32_t coverPointIndex = 0;
    int32_t coverPose = -1;
    float frameMs = 0.0f;
    Vec3 fallStartPosition;
    float committedVerticalSpeed = 0.0f;
    // The damage receiver's hits of the current hurt state.
    uint64_t hitSet[2] = {0, 0};
    int32_t deathTimerMs = 0;
    int32_t deathStage = 0;
    // Sounds of the current state that stop when it is left.
    std::vector<int32_t> stateSoundIds;
    int32_t driveIdleMs = 0;
    int32_t randomSoundTimerMs = 0;
    int32_t randomSoundRecord = -1;
    bool randomSoundStateBound = false;
    bool randomSoundsEnabled = false;
    bool randomSoundsMuted = false;
    // The surface bits of the ground triangle under the actor (its committed ground hit).
    uint32_t groundSurfaceFlags = 0;
    // A reload waits for the actor to leave cover.
    bool reloadInCoverPending = false;
    // The aim layer of the player and the NPCs; null for others.
    std::shared_ptr<BoneAimController> aimController;
    SoundEventPlayer stateSoundPlayer;
    struct ActiveTrail {
        Trail* trail;
        bool touched;
    };
    // The trails open by the trail event that fired them.
    std::map<const StateEvent*, ActiveTrail> activeTrails;
    // The character's definition; null for one placed without.
    const CharacterDef* definition = nullptr;

private:
    Kind kind;
    int32_t moveMode = MoveGround;
    std::unique_ptr<ActorController> ownController;
};
