#pragma once
// A non-player character (type "npc"), placed in the level or spawned at run time. Beside its AI
// it can be talked to and fire its template's trigger scripts when the player comes near; it
// chooses how often it is updated from its distance to the camera and the frame rate, so a
// far-away crowd costs little; and it walks by its animations' root motion.
#include "game/ai/AICharacter.h"
#include "game/objects/InteractionComponent.h"
#include "game/quests/LootList.h"

#include <string>

class NPCDef;
class ProcTaxiDestination;
class Quest;

// What the game above provides for the kill reward: a floating text, the tracking queue (zero
// values left out) and whether a quest runs. Unset: no text, no event, no quest.
struct NpcRewardHooks {
    void (*floatText)(const std::string& text, const Vec3& at, int32_t style) = nullptr;
    void (*sendKillEvent)(int32_t type, int32_t money, int32_t experience, int32_t levelCode,
                          int32_t context) = nullptr;
    bool (*isQuestRunning)() = nullptr;
};

class Npc : public AICharacter, public InteractionComponent, public LootList {
public:
    // Script events of the two trigger radii.
    static constexpr int32_t OnEnterEvent = 0;
    static constexpr int32_t OnExitEvent = 1;
    static constexpr int32_t OnEnter2Event = 27;
    static constexpr int32_t OnExit2Event = 28;
    // The update interval's base by the averaged frame rate: below the first rate, below the
    // second, else.
    static constexpr int32_t SlowFrameRate = 25;
    static constexpr int32_t MediumFrameRate = 30;
    static constexpr int32_t SlowBaseMs = 600;
    static constexpr int32_t MediumBaseMs = 300;
    static constexpr int32_t FastBaseMs = 100;
    static constexpr int32_t MaxCountdownMs = 200;
    static constexpr int32_t RidingCountdownMs = 25;
    // Every other countdown-driven update is light.
    static constexpr int32_t LightUpdatePeriod = 2;
    static constexpr int32_t ClimbDelayLimitMs = 99;
    // "hideWeaponAction": follow the definition, holster at start; other values keep it drawn.
    static constexpr int32_t HideWeaponByDefinition = 0;
    static constexpr int32_t HideWeaponAlways = 1;

    explicit Npc(const LevelTypeDesc* typeRecord = nullptr);
    // The item popup forgets the character (NpcLoot.cpp).
    ~Npc() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    void LoadProperties() override { Init(nullptr); }
    // A level character (definition null: its "Template" names it) or one spawned with its
    // definition: the trigger and interaction hooks of a level character, the AI, the
    // template's trigger radii and weapon rule.
    void Init(const NPCDef* given);
    // The AI character's finish, then a random weapon drawn or holstered by "hideWeaponAction"
    // and the definition.
    void FinishInit() override;
    // The update scheduler (NpcUpdate.cpp): full or light steps by the camera distance and the
    // frame rate, or nothing (off-screen movement only) beyond the draw range.
    void Update(uint32_t elapsedMs) override;
    // The interaction component's update (the player's distance) stays callable beside it.
    using InteractionComponent::Update;
    // Nothing for a spawned character (returns 0); else the interaction and auto-aim bytes, the
    // rider record and the AI character's record.
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;
    // Nothing while the debug switches freeze or hide the NPCs. Near characters in view (or
    // busy with something worth seeing) are posed and shaded; far ones only while a clip or a
    // full update needs it; far coarse ones face the camera, far coarse corpses are hidden.
    void Draw() override;
    // Whether the character is worth posing out of view: fine enough in detail and dying, in
    // combat, driving, on a route or following without a slot.
    bool WantsCloseAnimation() const;
    // What this frame's draw does with the model.
    enum class DrawStep { Nothing, Pose, FaceCamera, Hide };
    DrawStep ChooseDrawStep() const;
    // Disabling forgets that the player was inside the trigger radii.
    void SetEnabled(bool on) override;
    // A character read from the level has its template's property list (spawned ones have
    // none); the list stays after the unkept properties were dropped, even when empty.
    bool HasTemplateProperties() const { return GetProperties() != nullptr; }

    // Brings a character made at run time into play at point (a unique "SPAWNEDNPC_ID" name,
    // a random heading), its AI reset, in the World's NPC list.
    void SpawnAt(const NPCDef* definition, const Vec3& point);
    // Takes the character out of play (NpcSpawn.cpp): off the minimap, out of its spawn
    // source, the aim-target list and every other character's memory, out of the world's
    // lists, the render scene and the collision world, silent; the caller deletes it afterwards.
    void Despawn();
    // The character belongs to the source (a convoy's destination) from now on.
    void SetSpawnSource(ProcTaxiDestination* source);
    // Stage 1 (dying) also leaves cover.
    void SetDeathStage(int32_t stage) override;
    // What the definition's "EnableImpaler" says.
    bool CanBeImpaled() const override;
    bool IsAutoAimTarget() const override { return autoAimEnabled != 0; }
    // The player's lock-on picks what its auto-aim may pick.
    bool IsLockOnTarget() const override { return autoAimEnabled != 0; }
    bool WasHitByFriendlyPlayer() const { return hitByFriendlyPlayer != 0; }
    // Neither dying nor dead and flying.
    bool IsAirborne() const { return !dying && !dead && flightStage > 1; }
    // Time spent blocked since the last climb: true once it passed the limit.
    bool TickClimbDelay();
    void ResetClimbDelay() { climbDelayMs = 0; }
    // Whether the character is hostile to the player: it preys on the player's class, or
    // fights it (or includes it in its targets) with its own targeting rules.
    bool IsHostile() const;
    // Whether the player's class is marked friendly fire: the player's hits do not anger it.
    bool HasFriendFireWithPlayer() const;
    // The relation bits of the definition toward the class of another character; 0 for one
    // without a definition or a class beyond the table.
    uint8_t RelationTo(const Entity* other) const;
    // Whether the entity is of the player's team.
    static bool IsPlayerSide(const Entity* who);
    // The script event "OnHit".
    void OnWeaponHit() override { FireOnHit(); }
    // The player uses the character (NpcLoot.cpp): a living one fires "OnInteract"; a corpse
    // gives its loot once, shown in the item popup, or, with nothing left, the player turns to
    // it and it counts as looted; loot that does not fit stays on the corpse. Either way the
    // player's current interaction is cleared.
    void Interact() override;

    // Hits, death and reward (NpcDamage.cpp, NpcDeath.cpp, NpcReward.cpp).
    static constexpr int32_t MoneyText = 734;
    static constexpr int32_t ExperienceText = 735;
    static constexpr int32_t KillEventType = 13730;
    // A hit: friendly fire decides whether it angers the character and whether it counts; a
    // counted hit kills (reward, death reaction) or hurts (threat, courage, hurt reaction).
    using AICharacter::OnDamage;
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) override;
    // Off the minimap and out of cover, the AI off, out of the aim-target list, the actor's
    // death, silent.
    void Die(int32_t kind) override;
    // Back to life; a head shot off gets its model made again first.
    void Revive() override;
    // The coins, experience, texts and tracking event of a kill by the player's team.
    void GiveKillReward();
    // The expected damage per second of the selected weapon at the player's level, into
    // weaponDamage; the weapon's damage records are left as they are.
    void ComputeWeaponDamage() override;
    // Loot that names no ammunition type takes the current weapon's (the loot list's random
    // choice without a weapon).
    int32_t GetLootAmmoType() override;
    // The killed mount leaves its convoy group; the character stays on it for its death ride.
    void OnMountKilled() override;
    // The coins and experience a kill gives now.
    int32_t KillMoney() const;
    int32_t KillExperience() const;
    // The reward text of that id formatted with amount; the bare number for a text that is no
    // format of one integer.
    static std::string RewardText(int32_t textId, int32_t amount);
    // Whether a hit of lost out of maximum, leaving after, is enough for a hurt reaction.
    static bool WantsHurtReaction(float hurtFraction, float lost, float after, float maximum);
    bool IsHitFromBehind(const Entity* attacker) const;
    // Where a dead crawler or hoverer at p with that up vector falls to: p when it stands
    // upright enough.
    static Vec3 FallPoint(const Vec3& p, const Vec3& up);

    // Ground movement and animation-driven moves (NpcGroundMove.cpp).
    int32_t MoveGround(int32_t ms) override;
    int32_t MoveCover(int32_t ms) override;
    // The move of a state flagged animation-driven; ended: its animation has finished.
    void UpdateAnimatedMove(bool ended);
    int32_t SetState(int32_t index, bool force) override;
    void OnStateFinished() override;
    // The primary animation player's time within its range, 0..1; 0 without a player.
    float AnimationProgress();
    // The way from the committed to the pending position when the step is at least as long
    // as the body is wide: a hit keeps the character in place.
    void GuardAgainstTunnelling();
    // The drive state of the current collection that matches what the mount does; -1 for none.
    int32_t MatchingDriveState() const;
    // The walk's step of this frame: root motion at the state's speed, and the push.
    Vec3 WalkStep() const;

    // Flying, crawling on walls and ceilings, and hovering (NpcFlight.cpp, NpcCrawl.cpp,
    // NpcHover.cpp). A landed flyer walks.
    int32_t MoveFlight(int32_t ms) override;
    int32_t MoveCrawl(int32_t ms) override;
    int32_t MoveHover(int32_t ms) override;
    // Climbs while taking off or below the height band, sinks above it or while landing.
    void AdjustFlightHeight();
    // A crawler leaps off a wall onto the floor or ceiling it sees (toward the target when
    // asked), or drops off a floor or ceiling: true when one started.
    bool TryLeapFromSurface(bool towardTarget) override;
    // Ground for the crawler at its pending position: 1 found, 2 none (put back).
    int32_t ProbeCrawlGround();
    // The crawler lost its ground: onto a wall ahead or over an edge below; the ground result.
    int32_t CrawlOntoNextSurface();
    // A probe whose hit the crawler accepts as a surface; the hit stays in contactResult.
    bool ProbeCrawlSurface(const Vec3& origin, const Vec3& direction, float length);

    // Where the surface moves of crawlers and flyers go: the rotation they start from, the
    // target point and the target surface's normal (the crawling and flying modes fill them).
    struct SurfaceMove {
        Quat rotation;
        Vec3 point;
        Vec3 normal{0.0f, 0.0f, 1.0f};
    };
    SurfaceMove surfaceMove;

    // Whether a kick from the point along the unit direction reaches the character: its
    // definition allows bashing, it stands within 50 degrees of the direction and the probe
    // from behind the point to it meets nothing.
    bool CanBeBashedFrom(const Vec3& from, const Vec3& direction);

    // The full or light step of the scheduler (NpcUpdate.cpp); public for the benchmarks.
    void UpdateStep(bool light);
    // Killed in the saddle: the slump lasts the death ride's time, then the fall ends off the
    // mount (NpcDeath.cpp). True once the body has left the saddle in this step.
    bool UpdateDeathInSaddle();
    // Points the bone aim controller: at the target in combat or riding (aiming only for an
    // aimed shot outside cover), else at the head of a player within 10 units, else off.
    void UpdateAimController();
    // While aiming out of cover: the sector of the direction to the target relative to the
    // facing (the mount's while riding); -1 otherwise.
    void UpdateAimSector(bool aiming);
    // A hostile NPC targeting the player within 20 units marks the player in danger.
    void MarkDangerToPlayer();
    static constexpr float DangerRadiusSq = 400.0f;
    static constexpr int32_t DangerMarkMs = 3000;
    // Fires the enter and exit events of the two trigger radii by the player's distance.
    void UpdateTriggers();
    // Along the node path without collision, by the definition's off-screen speed.
    void MoveOffScreen();
    // The camera distance over the model's draw cut-off; 1 when that is not a number (no
    // cut-off) and 0 without a model.
    float CameraDistanceRatio() const;
    // The model is not nearer to the camera than its draw cut-off.
    bool IsBeyondDrawRange() const;
    // The base interval of the update scheduler at the averaged frame rate.
    static int32_t BaseIntervalMs(int32_t frameRate);

    float heightAboveGround = 0.0f;
    uint8_t canInteract = 1;
    uint8_t hasTriggerHooks = 0;
    int32_t deathRideTimerMs = 0;
    uint8_t hitByFriendlyPlayer = 0;
    int32_t updateCountdownMs = 0;
    int32_t lightUpdateCounter = 0;
    float hoverDistance = 0.0f;
    float accumulatedMs = 0.0f;
    float accumulatedSeconds = 0.0f;
    // The traffic destination whose convoy group spawned the character.
    ProcTaxiDestination* spawnSource = nullptr;
    uint8_t needsGroundSnap = 0;
    float triggerRadiusSq = 0.0f;
    uint8_t insideTrigger = 0;
    float triggerRadius2Sq = 0.0f;
    uint8_t insideTrigger2 = 0;
    int32_t climbDelayMs = 0;
    int32_t hideWeaponAction = HideWeaponByDefinition;
    // The expected damage of its current weapon; 0 until the NPC's weapon figures come.
    float weaponDamage = 0.0f;
    // Set by the hit that killed the character when it was a headshot.
    bool killedByHeadshot = false;
    uint8_t autoAimEnabled = 0;
    // Cleared by a head shot that killed: the model lost its head and is made again on revival.
    uint8_t headIntact = 1;
    // 1 when the corpse has nothing left to take: set at death unless the loot holds an item an
    // active quest step wants, and when an interaction finds nothing more to give.
    uint8_t looted = 0;
    // Set when the corpse has handed its loot over: the loot list itself keeps its entries.
    uint8_t lootGiven = 0;
    // The quest the character gives, or null.
    Quest* questGiver = nullptr;

    static inline int32_t typeIndex = 0;
    // Debug switches: skip every NPC's update and draw; make every NPC invisible.
    static inline bool npcFreeze = false;
    static inline bool npcHide = false;
    // Update steps (full or light) of every NPC this frame; the world's update resets it.
    static inline int32_t npcUpdateStepCount = 0;
    // The game's averaged frames per second; installed by the game (none: counted as fast).
    static inline int32_t (*frameRate)() = nullptr;
    // Whether the entity is the player controller's current or locked aim target; installed by
    // the game.
    static inline bool (*isPlayerAimTarget)(const Entity* entity) = nullptr;

    static inline NpcRewardHooks rewardHooks;

private:
    void StopSounds();
    void RemoveAttachedEffect();
    void OnKilled(Entity* attacker, const Damage& damage, bool headshot, bool back, int32_t part,
                  bool reactionAllowed);
    void ReactToHurt(const Damage& damage, float lost, bool back, int32_t part,
                     bool reactionAllowed);
    // The model made again from the definition, in the scene, with aim target, hit parts and
    // aim controller.
    void RebuildModel();
    // A dead crawler or hoverer lets go of its surface and walks the ground again.
    void DropFromSurface();
    Vec3 RewardPoint() const;
};
