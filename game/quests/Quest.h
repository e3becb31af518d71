#pragma once
// A quest (type "Quest"): one job the player can take, given at its location object, carried by
// its linker (texts, rewards, quest level) and made of the QuestSteps of its folder and of the
// folder's sub-folders. Its levels are repetitions with a rising index, kept as bits of 64-bit
// masks. Every quest is in the process-wide quest list from construction.
//
// States: 0 inactive, 1 available, 2 running, 3 finished, 4 stopped. Type 0 quests are the
// offered jobs (up to three offered at a time, one running at a time); type 1 quests become
// available and type 2 quests start their initial step when the player comes near; type 3
// quests are ambushes of a procedural-quest area (QuestAmbush.cpp).
#include "engine/core/Vec3.h"
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <memory>
#include <string>
#include <vector>

class DataReader;
class EntityScriptHooks;
class LevelFolder;
class LevelScene;
class NamedTimer;
class Npc;
class ProcQuest;
class QuestLinker;
class QuestStep;
class SpriteAnimPlayer;
class Stream;
class Vehicle;
class WeaponDef;
class WritableStream;

// What the quests reach of the game above them; the game installs these. Each may be null.
struct QuestGameHooks {
    // The named timer of the quest, created at zero when missing.
    NamedTimer* (*timerFor)(const std::string& name) = nullptr;
    // Adds the game's current frame time to the timer.
    void (*addFrameTime)(NamedTimer& timer) = nullptr;
    void (*removeTimer)(const std::string& name) = nullptr;
    void (*countCompletedQuest)() = nullptr;
    // The deferred progress save, with both of its flags.
    void (*requestProgressSave)() = nullptr;
    void (*saveQuests)() = nullptr;
    void (*saveHiddenQuests)() = nullptr;
    // The gameplay state's current step and linked quest linker, or null.
    QuestStep* (*currentGameStep)() = nullptr;
    QuestLinker* (*linkedLinker)() = nullptr;
    // The application's step time in milliseconds.
    int32_t (*stepMs)() = nullptr;
    // The deferred progress save, with its request flag only.
    void (*requestSave)() = nullptr;
    // Whether the game is writing or reading its quest saves: only then do the linkers take
    // part in a save.
    bool (*questSaving)() = nullptr;
    // A quest is seen for the first time: the HUD lights its first badge.
    void (*newQuestSeen)() = nullptr;
};

class Quest : public WorldObject {
public:
    static constexpr int32_t StateInactive = 0;
    static constexpr int32_t StateAvailable = 1;
    static constexpr int32_t StateRunning = 2;
    static constexpr int32_t StateFinished = 3;
    static constexpr int32_t StateStopped = 4;

    static constexpr int32_t TypeOffered = 0;
    static constexpr int32_t TypeByProximity = 1;
    static constexpr int32_t TypeStepByProximity = 2;
    static constexpr int32_t TypeAmbush = 3;
    static constexpr int32_t TypePlain = 4;

    // The colour class whose offers are limited to two.
    static constexpr int32_t LimitedColor = 1;
    // Levels are bits of the 64-bit masks.
    static constexpr int32_t MaxLevels = 64;
    static constexpr int32_t NoMapIcon = -1;
    static constexpr int32_t NoOpportunity = -1;
    // The bytes of the progress record (Save, Load, the linker records).
    static constexpr size_t ProgressRecordSize = 32;

    static inline QuestGameHooks gameHooks;

    explicit Quest(const LevelTypeDesc* typeRecord = nullptr);
    ~Quest() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    // Writes the progress record; 1.
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;
    // A log line of the quest's name, state and completions as it is saved or restored.
    void LogProgress(const char* what) const;

    // The fields of the progress record, which the linker records hold too.
    struct Progress {
        int32_t state = StateInactive;
        int32_t level = 0;
        uint64_t completedLevels = 0;
        uint64_t unlockedLevels = 0;
        bool offered = false;
        int32_t completions = 0;
        bool isNew = false;
        bool completionsInitialized = false;
        bool allLevelsDone = false;
    };
    static void WriteProgressRecord(WritableStream& stream, const Progress& progress);
    // False (logged through the reader) when the record is cut short.
    static bool ReadProgressRecord(DataReader& in, Progress& progress);
    Progress GetProgress() const;
    // A state of 0..4 and a level below the quest's number of levels.
    bool AcceptsProgress(const Progress& progress) const;
    // Takes the progress, then drops a running main quest that is not running and unlocks
    // level 0.
    void ApplyProgress(const Progress& progress);

    // The progress record alone, for the linker records too.
    void WriteProgress(WritableStream& stream) const;
    // False, and nothing changed, when the record is cut short or not accepted.
    bool ReadProgress(DataReader& in);

    // For every top-level folder of the scene and, recursively, its sub-folders: a quest of a
    // folder takes the folder's steps without a quest, unless the folder holds another quest.
    static void CollectAllSteps(LevelScene& scene);
    // Takes the steps without a quest of the folder and its sub-folders, unless the folder
    // holds another quest.
    void CollectSteps(const LevelFolder& folder);

    // State changes.
    void Enable();
    void Start();
    void Stop();
    void Finish();
    void Reset();
    void OnLeftQuestLevel();
    void FireOnVisibility();

    // Queries.
    bool CanStart() const;
    bool IsLevelRequirementMet() const;
    bool HasRequiredWeapon() const;
    Vec3 GetLocationPosition() const;
    bool IsLocationNpc() const;
    bool IsLocationInteractible() const;

    // Keeps up to three type-0 quests offered, preferring low completion counts.
    static void PickRandomAvailableQuest();
    // Seeds the quest's completions from the least-completed eligible quests of its colour.
    void SeedCompletions();
    bool IsOfferEligible() const;
    // The name of the quest's linker ("none" without one) becomes the current linker name;
    // nothing for a null quest.
    static void StoreActiveLinkerName(const Quest* quest);

    // The map marker at (x, y); compact leaves out the background, label and day icon.
    void DrawMapMarker(float x, float y, float scale, bool compact);
    // The marker's label for a location of that level: text 696 formatted with level + 1, or
    // the bare number when the text is not a format of one integer.
    static std::string LevelLabel(int32_t locationLevel);

    // Ambushes (QuestAmbush.cpp).
    void UpdateAmbush();
    void ReleaseAmbush();
    void TryTriggerAmbush();
    void StartAmbush();
    bool IsPlayerNear() const;
    void WinAmbush();
    void FailAmbush();
    void ClearAmbush();
    // Null for a template that is no NPC definition, or a definition that is no vehicle's.
    Npc* SpawnAmbushNpc(Entity* npcTemplate);
    Vehicle* SpawnAmbushVehicle(Entity* definition, bool nearPlayer);
    int32_t GetAttackerCount() const { return int32_t(attackers.size()); }
    // 0 when n is out of range or the attacker is gone.
    int32_t GetAttackerId(int32_t n) const;
    // An object that goes is no longer a role of the ambush.
    void ForgetAmbushRole(const Entity* object);
    Npc* GetVictim() const { return victim; }
    Npc* GetDesperate() const { return desperate; }
    Vehicle* GetVehicle() const { return vehicle; }

    // The count of the objects of the hidden-state registry, then per object its name and its
    // flags (EnabledBit, VisibleBit).
    static void SaveEnabledStates(WritableStream& stream);
    // Applies the flags to the registered objects found by name; other names are skipped.
    // Nothing changes, and the result is false, when a record is cut short.
    static bool LoadEnabledStates(Stream& stream);

    static constexpr uint8_t EnabledBit = 0x1;
    static constexpr uint8_t VisibleBit = 0x2;

    std::vector<QuestStep*> steps;
    std::unique_ptr<EntityScriptHooks> scriptHooks;
    Entity* location = nullptr;
    bool pathFinding = false;
    int32_t type = TypeOffered;
    int32_t mapIcon = 0;
    int32_t mapIconBG = 0;
    int32_t questColor = 0;
    int32_t state = StateInactive;
    QuestStep* initialStep = nullptr;
    ProcQuest* procQuest = nullptr;
    QuestLinker* linker = nullptr;
    QuestStep* currentStep = nullptr;
    int32_t opportunityType = NoOpportunity;
    std::vector<Npc*> attackers;
    std::vector<Entity*> spawned;
    Npc* victim = nullptr;
    Npc* desperate = nullptr;
    Vehicle* vehicle = nullptr;
    bool routeSet = false;
    Vec3 destination;
    int32_t level = 0;
    uint64_t completedLevels = 0;
    uint64_t unlockedLevels = 0;
    int32_t numLevels = 1;
    bool loopLevel = false;
    bool allLevelsDone = false;
    bool isNew = false;
    bool completionsInitialized = false;
    bool offered = false;
    // An offered quest (type 0) may be taken at its interactible once it has been offered:
    // set with the offer (or a saved offer) and kept for the level after the offer goes.
    bool unlocked = false;
    int32_t completions = 0;
    // The offer screen's steps through the iterations, +1 or -1 each.
    int32_t browseCount = 0;
    std::vector<WeaponDef*> requiredWeapons;
    std::unique_ptr<SpriteAnimPlayer> markerAnim;
    NamedTimer* timer = nullptr; // not owned
    bool enabled = true;
    bool visible = false;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<Quest> quests;
    static inline Quest* runningMainQuest = nullptr;
    // The debug switch under which every quest level counts as unlocked (the level requirement
    // is met and the offer browses every iteration).
    static inline bool allQuestsUnlocked = false;
    static inline Quest* currentAmbushQuest = nullptr;
    static inline std::string currentLinkerName;
    static inline std::vector<Quest*> offerCandidates;
    // The objects whose enabled and visible flags the level's hidden-quest file keeps; no
    // object of the game registers, so the file holds an empty list.
    static inline std::vector<Entity*> hiddenStateObjects;

private:
    // The linker mirrors the quest's state.
    void SetLinkerState(int32_t linkerState);
    // The text id of the linker's name, 0 without a linker.
    int32_t LinkerNameText() const;
    void ClearLocationQuestGiver();

    bool loaded = false;
};
