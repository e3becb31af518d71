#pragma once
// The player's character (type "player"), one per level. Its visible model is built from
// interchangeable outfit parts: for every outfit slot, nodes named exactly like the slot word
// count the parts, and nodes whose names contain the slot word carry them, numbered from 1.
// It saves two records: the level pass keeps the controller's and the character's state, the
// common pass the progression shared by every level. Each step the World hands the current
// interaction over to the previous one, and the usable objects elect the new current one.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/characters/Actor.h"
#include "game/characters/Rider.h"

#include <cstdint>

class Damage;
class Entity;
class HintTicker;
class InteractionComponent;
class ItemDef;
struct CameraSettings;
class PlayerDef;
class WeaponDef;
class WeaponInstance;

class Player;

// What the game above provides: whether the Game runs the common save pass, whether the
// common data has not yet been loaded or saved in this run, and the starting loot, the
// inventory's record and the level-up timer. Unset hooks mean: level pass, not first, none.
struct PlayerHooks {
    bool (*isCommonPass)() = nullptr;
    bool (*isFirstCommonLoad)() = nullptr;
    void (*giveStartingLoot)(Player& player) = nullptr;
    void (*saveInventory)(WritableStream& stream) = nullptr;
    bool (*loadInventory)(Stream& stream) = nullptr;
    void (*ensureLevelUpTimer)() = nullptr;
    // The level pass's controller record and getting the player off a vehicle.
    void (*saveController)(WritableStream& stream) = nullptr;
    bool (*loadController)(Stream& stream) = nullptr;
    void (*dismountAndReset)(Player& player) = nullptr;
    // A level-up: the gameplay state's level-up screen, the common save, the whole seconds of
    // the level-up timer (restarted; 0 without the timer) and the tracking queue (zero values
    // left out).
    void (*announceLevelUp)() = nullptr;
    void (*saveCommon)() = nullptr;
    int32_t (*restartLevelUpTimer)() = nullptr;
    void (*sendTrackingEvent)(int32_t type, int32_t first, int32_t second, int32_t third) = nullptr;
    // Hits and death: the gameplay state's focus target (null clears it), the HUD's hint
    // ticker, and whether the attack key is held on the touch pad while a hardware pad is in
    // use (touch mode 1, a touch in the key's zone), which keeps an attack out of combat.
    void (*setFocusTarget)(Entity* target) = nullptr;
    HintTicker* (*hintTicker)() = nullptr;
    bool (*attackHeldOnPadTouch)() = nullptr;
    // Whether the controls refuse to draw the holstered weapon for an attack (unset: never).
    bool (*holsteredAttackRefused)() = nullptr;
};

class Player : public Actor, public Rider {
public:
    static constexpr int32_t OutfitSlotCount = 5;
    // The node-name word of each outfit slot, in slot order.
    static constexpr const char* OutfitSlotWords[OutfitSlotCount] = {"_BOOTS", "_COAT", "_HAT",
                                                                     "_PANTS", "_HEAD"};
    static constexpr int32_t EnergyRefillPeriodMs = 240000;
    static constexpr int32_t CombatDurationMs = 3000;
    // The slide acceleration of the player on steep ground (other characters have 1).
    static constexpr float PlayerSlideAcceleration = 0.7f;
    // The step height of the player against gravity (other characters start at 1/3).
    static constexpr float PlayerStepHeight = 0.5f;
    // The size of the common record before the horse name.
    static constexpr uint32_t ProgressRecordSize = 60;
    // Hit reactions: a melee blow from the front, from behind.
    static constexpr int32_t HitFrontAction = 11;
    static constexpr int32_t HitBackAction = 10;
    static constexpr int32_t MissedShotsAchievement = 25;
    static constexpr int32_t MissedShotsForAchievement = 10000;

    explicit Player(const LevelTypeDesc* typeRecord = nullptr);
    ~Player() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    void LoadProperties() override;
    void FinishInit() override;
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;

    // While riding, the ridden vehicle's rotation; otherwise the player's own (identity without
    // a transform). The position is the Actor's GetNodePosition.
    const Quat& GetNodeRotation() const;
    // Where the player is for everyone else: on its vehicle while riding.
    const Vec3* GetPosition() const override { return &GetNodePosition(); }
    const Quat* GetRotation() const override { return &GetNodeRotation(); }
    const Vec3& GetEffectivePosition() const override { return GetNodePosition(); }
    const Quat& GetEffectiveRotation() const override { return GetNodeRotation(); }
    bool IsInCombat() const override { return inCombat; }

    // Rider.
    void Mount(Vehicle* vehicle) override { OnMounted(vehicle); }
    void Dismount() override { OnDismounted(); }
    // No side is free to get off: the controller gets the player off at once.
    void OnMountKilled() override;
    // Getting off at once through the game's controller, which brings back the on-foot HUD and
    // camera; without the controller the player gets off by itself.
    void DismountAndReset();
    // Riding (PlayerRiding.cpp). Getting on: the model hangs on the vehicle's "Ride_Dummy", or
    // the player is hidden in a seat without one; the weapon is holstered and the shadow hidden.
    void OnMounted(Vehicle* vehicle) override;
    // Getting off: the player stands at the exit point with the vehicle's rotation and jumps
    // off by the vehicle's speed (no jump and no get-off action from a dead or dying vehicle).
    void OnDismounted() override;
    // The state's animation has ended: the drive state follows the vehicle's, a melee or thrown
    // weapon leaves the cover attack, and otherwise a random unconditioned follow-up.
    void OnStateFinished() override;
    // The distance of the jump off a vehicle at speed over durationMs, and the get-off action
    // that distance plays.
    static float DismountLeapDistance(float speed, int32_t durationMs);
    static int32_t DismountAction(float leapDistance);

    // The camera target the cover cameras follow.
    const Vec3& GetTargetPosition() const override { return GetCameraTargetPosition(); }
    const Quat& GetTargetRotation() const override { return GetCameraTargetRotation(); }
    const Vec3& GetTargetScale() const override { return GetCameraTargetScale(); }
    // In cover the position eases toward the side the player leans out of; in camera hold
    // both stay where leaving the hold put them. The scale mirrors the cover cameras for side
    // 2 (PlayerCover.cpp).
    virtual const Vec3& GetCameraTargetPosition() const;
    virtual const Quat& GetCameraTargetRotation() const;
    virtual const Vec3& GetCameraTargetScale() const;
    // Changes the health within [0, maximum] and restarts the HUD gauge's change animation; the
    // damage receiver's change of health comes here.
    virtual void Heal(float amount);
    void AddHealth(float delta) override { Heal(delta); }
    // Cover (PlayerCover.cpp). Takes the cover edge the player faces within 5 units.
    bool TakeCover();
    // Leaves cover, running on when run is set; nothing outside cover.
    void ExitCover(bool run);
    // The low or the high cover camera by the edge in use.
    CameraSettings* GetCoverCamera() const;
    void ClearCoverHint();
    int32_t MoveCover(int32_t ms) override;
    void SetMoveMode(int32_t mode) override;
    int32_t SetState(int32_t index, bool force) override;
    bool StartAiming() override;
    bool StopAiming() override;
    // The probes of a slide along the cover by displacement: whether the wall goes on (false,
    // the controller told, at the end of the cover), and whether it is low there.
    bool CheckCoverEdge(const Vec3& displacement);
    void CheckCoverHeight(const Vec3& displacement);
    // Hits, death and the weapon's answers (PlayerDamage.cpp).
    // A hit reaches the player: the reaction, the damage and, when it kills, the death.
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source) override;
    // The Actor's death, kept at the dying stage (the next step or the fall from the mount
    // completes it), with the death sound.
    void Die(int32_t kind) override;
    // Back with one point of health (at most the maximum), to regenerate from there.
    void Revive() override;
    // An attack was made: the player is in combat and the others hear it.
    void SyncAttackAnimSpeed() override;
    // An attack asked for with the weapon holstered draws it and keeps the player in combat
    // long enough that the calm of the next steps does not put it away again; with a hardware
    // pad, a hidden fire control or the pad's touch on the fire zone asks for nothing.
    void DrawForAttack() override;
    // A shot of the player hit nothing: counted toward the missed-shots achievement.
    void OnShotMissed() override;
    // The menus' damage figures of the weapon in hand, per victim class.
    void ComputeWeaponDamage() override;

    // The outfit: a random part per slot; one part for one slot (slots outside 0..4 and parts
    // below 0 are ignored); the model rebuilt from the definition's model with the outfit on.
    void RandomizeOutfit();
    void SetOutfitPart(int32_t slot, int32_t part);
    void RebuildOutfitModel();
    // Hides the meshes of the nodes of one slot that do not carry the worn part.
    void RemoveOtherOutfitParts(const char* slotWord, int32_t part);
    // The number of model nodes named exactly like the slot word, compared case-insensitively.
    static int32_t CountOutfitParts(const ModelInstance* instance, const char* slotWord);

    // In aim mode on foot or while riding.
    bool IsAimViewActive() const { return aimViewActive; }
    // Progression, health and energy (PlayerProgression.cpp).
    // Experience gained: with usePool the rested pool doubles as much of it as it covers.
    // Completed levels carry the rest into the next one; the last level keeps a full bar.
    void AddExperience(int32_t amount, bool usePool);
    // Moves the level by levels within the table, refills health and energy to the new level's
    // maxima and announces the level-up.
    void LevelUp(int32_t levels);
    // Fills the rested pool for the wall-clock time since sinceSeconds.
    void AddRestedBonus(int64_t sinceSeconds);
    // A bought rise of the maximum health; the player is healed up to it.
    void AddMaxHealth(int32_t amount);
    // Heals in wall-clock time once the delay since the last hit has passed.
    void UpdateRegeneration();
    bool IsRegenerating() const;
    int32_t GetMsToFullHealth() const;
    // The summed bonus percent of the worn outfit items that the inventory holds.
    int32_t GetOutfitBonus() const;

    // The player's definition, or null.
    const PlayerDef* GetPlayerDef() const;

    static inline PlayerHooks hooks;
    // The player's position for everyone who follows it; published every step, at the end of
    // the level's start and after a level-pass load.
    static inline Vec3 globalPosition;
    void PublishPosition() { globalPosition = GetNodePosition(); }

    bool applyMotionToTransform = true;
    Entity* coverHint = nullptr; // not owned, nor the cameras
    CameraSettings* savedCoverCamera = nullptr;
    CameraSettings* savedAimCamera = nullptr;
    Entity* coverCameraLow = nullptr;
    Entity* coverCamera = nullptr;
    uint8_t coverSide = 0; // 0 none, 1 and 2 the two sides
    int32_t coverTurnReturnState = 0;
    float inputStrength = 0.0f;
    Vec3 inputDirection;
    CameraSettings* savedHoldCamera = nullptr;
    bool inCombat = false;
    int32_t combatTimerMs = 0;
    // Set by a hostile NPC near the player that targets it, for dangerMarkMs.
    bool dangerMarked = false;
    int32_t dangerMarkMs = 0;
    int32_t regenAccumMs = 0;
    int32_t lastRegenTime = 0; // wall-clock seconds
    Vec3 aimPoint;
    bool animFinished = false;
    int32_t energy = 0;
    int32_t maxEnergy = 0;
    int32_t energyRefillMs = EnergyRefillPeriodMs;
    int32_t maxHealthBonus = 0;
    int32_t bonusXpPool = 0;
    int32_t experience = 0;
    int32_t level = 0; // 0-based index into the definition's levels
    bool outfitReady = false;
    int32_t outfitParts[OutfitSlotCount] = {};
    int32_t outfitPartCounts[OutfitSlotCount] = {};
    SceneNode* barrelNode = nullptr;
    bool aiming = false;
    int32_t idleSoundTimerMs = 0;
    int32_t idleSoundDelayMs = 0;
    int32_t onFootMs = 0;
    float weaponDamageEstimate[3] = {};
    int32_t returnWeaponSlot = -1;
    // Set by the level scripts ("SwimSpeed").
    float swimSpeed = 0.0f;
    // The weapon item last equipped from the inventory, which the equipment menu opens on; not
    // owned, kept for the level's run only.
    const ItemDef* equippedItem = nullptr;

    bool aimViewActive = false;
    WeaponDef* heldWeapon = nullptr; // the definition of the weapon in hand, or null
    // The nearest usable object's interaction of this step and the one of the step before
    // (InteractionComponent); either may be null.
    InteractionComponent* currentInteraction = nullptr;
    InteractionComponent* previousInteraction = nullptr;
    // Busy at something that keeps aim mode off; a melee weapon strikes from cover; the
    // weapon stays up while the timer runs (the controller restarts it).
    bool busy = false;
    bool coverFire = false;
    // Set while the controller's on-foot input step runs.
    bool inputDriven = false;
    bool weaponUp = false;
    int32_t weaponUpMs = 0;

    static inline int32_t typeIndex = 0;

    // The per-step update (PlayerUpdate.cpp): the player steps its own animation, aims, moves,
    // fires and keeps its combat and energy timers, its aim layer and its weapon supply.
    void Update(uint32_t elapsedMs) override;
    // The point aimed at along the camera's view, at least 5 units ahead of the player.
    void UpdateAimPoint();
    // A shot when the state attacks, unless a race runs or the fire control fires by itself.
    void UpdateFire();
    void UpdateCombatTimer();
    void RefillEnergy();
    // What the head and spine aim at, and how.
    void UpdateAimController();
    // An empty firearm gives way to the default weapon until its ammunition is back.
    void UpdateWeaponFallback();
    // Ground locomotion (PlayerGroundMove.cpp): the turn, then the move by input or root motion
    // through the probes.
    int32_t MoveGround(int32_t ms) override;
    void ComputeMoveVelocity();
    // The controller's aim state, its charge, and whether the player means to climb that wall:
    // the input points at it and the pad has not been held long.
    bool IsAiming() override;
    float GetChargeRatio() const override;
    bool WantsToClimb(const Vec3& wallNormal) override;
    // The run key, the walk key and neither.
    bool StateFlagBit6() const override;
    bool StateFlagBit5() const override;
    bool StateFlagBit4() const override;
    // The aim sector from the camera's view; the marker of the cover ahead within 2.5 units.
    void UpdateCoverPoseFromCamera();
    void UpdateCoverHint();

    // Weapon types of the current weapon as the movement reads them.
    static constexpr int32_t NoWeaponType = 5;
    static constexpr int32_t ThrownWeaponType = 11;
    static constexpr uint32_t AimRayMask = 0x1FFF;
    static bool IsMeleeOrNone(int32_t weaponType);
    // The type of the weapon in hand; NoWeaponType without one.
    int32_t HeldWeaponType() const;
    static bool HasAmmunitionFor(const WeaponDef* weapon);

    // What the game above answers each step: the play time toward the next level-up, and
    // whether the fire control's touch fires by itself (no hardware pad, touch mode 1, a touch
    // in the fire key's zone). Unset (null, as static storage starts): no timer, and the step
    // fires.
    struct FrameHooks {
        void (*addPlayTime)(float frameMs);
        bool (*fireZoneTouched)();
    };
    static inline FrameHooks frameHooks{};

private:
    void ReadMovementInput();
    void UpdateIdleSound(int32_t ms);
    int32_t ChooseAimMode() const;
    void FinishDeathWhileRiding();
    void TurnForGroundMove();
    // The heading toward the aim point, corrected so that the weapon points at it.
    bool AimedHeading(Quat& out);

private:
    // The common record: progression, the horse, then inventory, weapons and health.
    void SaveProgress(WritableStream& stream);
    bool LoadProgress(Stream& stream);
    // The log's record of where the player was saved or restored, and of its outfit and horse.
    void LogPlacement(const char* what) const;
    void LogOutfitAndHorse(const char* what, const PooledString& horse) const;
    void InstallAimController();
    void CountOutfitSlots();

    // The turn of MoveCover within the heading limits.
    void FaceInCover(float minHeading, float maxHeading);

    // The camera target's position and rotation as the cover cameras follow them.
    mutable Vec3 cameraTargetPosition;
    mutable Quat cameraTargetRotation;
};
