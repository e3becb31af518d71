#pragma once
// What the interface and the rewards know about a quest (type "QuestLinker"): its texts and
// sounds, its iterations (energy, cooldown, experience and money per repetition), the quest
// level it is played in and its tracking id. Loading a quest links the two, and the linker then
// mirrors the quest's progress, so that menus and saves have it even for quests of levels that
// are not loaded. Every linker is in the process-wide linker list from construction.
#include "engine/core/PooledString.h"
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <string>
#include <vector>

class DataReader;
class Entity;
class Quest;
class Stream;
class WritableStream;

class QuestLinker : public WorldObject {
public:
    explicit QuestLinker(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        linkers.Add(this);
    }
    ~QuestLinker() override;

    int GetTypeIndex() const override { return typeIndex; }
    void LoadProperties() override;
    void FinishInit() override;

    // The quest's states, mirrored.
    static constexpr int32_t StateInactive = 0;
    static constexpr int32_t StateAvailable = 1;
    static constexpr int32_t StateStarted = 2;
    static constexpr int32_t StateCompleted = 3;
    static constexpr int32_t StateStopped = 4;
    static constexpr int32_t NoStep = -1;

    // The quest-level state.
    static constexpr int32_t QuestLevelNone = 0;
    static constexpr int32_t QuestLevelPlaying = 1;
    static constexpr int32_t QuestLevelWon = 2;
    static constexpr int32_t QuestLevelFailed = 3;

    // The tracking event of every linker, and its values.
    static constexpr int32_t TrackingEventType = 3024;
    static constexpr int32_t TrackStarted = 3619;
    static constexpr int32_t TrackRewarded = 3620;
    static constexpr int32_t TrackProgressed = 3621;
    static constexpr int32_t TrackStopped = 11719;
    static constexpr int32_t TrackEnded = 11720;
    // Added to the player's level in every event.
    static constexpr int32_t PlayerLevelBase = 3625;
    static constexpr int32_t QuitCode = 5;

    struct Iteration {
        int32_t energy = 0;
        int32_t cooldown = 0;
        int32_t experience = 0;
        int32_t reward = 0;
    };

    // What the game does after ReturnFromQuestLevel.
    enum class AfterReturn { SaveLastLevel, SaveProgress, Nothing };

    // Copies the quest's progress; called when the quest loads.
    static void LinkQuest(QuestLinker* linker, Quest* quest);
    // Stores the state; a finished quest of the quest level being played wins that level.
    static void SetState(QuestLinker* linker, int32_t state);
    bool IsStarted() const { return state == StateStarted; }
    bool IsCompleted() const { return state == StateCompleted; }

    // The cooldown of the current iteration starts now; every cooldown is 0, so it ends now.
    void StartCooldown();
    int32_t GetCooldownRemaining() const { return 0; }
    int32_t GetCooldownRemainingParts(int32_t& minutes, int32_t& seconds) const {
        minutes = seconds = 0;
        return 0;
    }

    // The quest started: the cooldown, then TrackStart.
    void OnQuestStarted();
    // The started event, once until an end closes it.
    void TrackStart();
    void OnQuestStopped();
    // A finished level: the current iteration's experience and money, the rewarded event, and
    // the quest's level masks.
    void GiveReward();
    void TrackProgress();
    void TrackEnd();
    // Queues the linker's tracking event; nothing for a negative tracking id.
    void SendTrackingEvent(int32_t value, bool withTime, bool withIteration, bool quit);

    // Saves and leaves for the linker's own quest level; nothing without one, or when it is the
    // loaded level (ignoring ASCII case), or when its name is not a safe resource name.
    void LoadQuestLevel();
    // Leaves the quest level: won when its quest finished, else failed.
    static void ReturnToPreviousLevel();
    // Run once a level's progress is read: entering the quest level enables its quest; back
    // from one, the linker and quest take the won or failed state and the quest is enabled
    // again, and a progress save is asked for; a normal level asks for "save_llvl".
    static AfterReturn ReturnFromQuestLevel();

    // The linker's save record, written and read only while the game saves its quests (the
    // level's own save gets nothing): the quest progress record (the quest's, or the linker's
    // copies without a quest), the next available time, the number of levels, the progress and
    // every iteration's cooldown end. Save returns 1 when it wrote the record.
    int Save(WritableStream& stream) override;
    // False, and nothing changed, when the record is cut short or damaged.
    bool Load(Stream& stream) override;
    // The record's bytes: 48 and 4 per iteration.
    uint32_t RecordSize() const;
    static constexpr uint32_t FixedRecordSize = 48;
    // The hidden linkers: types 1 and 2.
    bool IsHiddenLinker() const { return type == 1 || type == 2; }

    // The count of all linkers, each linker's record, then the active collection steps.
    static void SaveAll(WritableStream& stream);
    // Applies the block only when its count matches the linkers and it holds every record the
    // linkers need and the step list; otherwise nothing is read further (the rest of the data
    // cannot be matched) and the result is false.
    static bool LoadAll(Stream& stream);
    // The count of the hidden linkers, then their records.
    static void SaveHidden(WritableStream& stream);
    // Applies the block only when its count matches the hidden linkers and it is exactly their
    // records; a hidden linker of a started quest of one step then has that step active, its
    // first counter at the linker's progress.
    static bool LoadHidden(Stream& stream);
    // Whether the last block read by LoadAll (LoadHidden) counted another number of linkers than
    // the level has: the records of another level's quests, which this level can neither read
    // nor write over, so that its saves keep the block as it is.
    static inline bool otherLevelsQuests = false;
    static inline bool otherLevelsHiddenQuests = false;
    // The linker of that name in the list, or null.
    static QuestLinker* FindByName(const std::string& name);

    int32_t nameTextID = -1;
    int32_t descriptionTextID = -1;
    int32_t smallDescriptionTextID = -1;
    int32_t customFailMessageTextID = -1;
    int32_t customWinMessageTextID = -1;
    // Types 1 and 2 are the hidden linkers.
    int32_t type = 0;
    Quest* quest = nullptr;
    // The quest's location when it is an interactible.
    Entity* interactible = nullptr;
    // Empty when the quest is played where it is given.
    PooledString levelToLoad;
    std::vector<Iteration> iterations;
    int32_t currentIteration = 0;
    // Wall-clock seconds.
    int32_t nextAvailableTime = 0;
    std::vector<int32_t> cooldownEnds;
    bool enableCloseButton = false;
    int32_t trackingId = 0;
    // A started event was sent and no end yet.
    bool tracked = false;
    PooledString winSoundLabel;
    PooledString failSoundLabel;
    bool offered = false;
    int32_t completions = 0;
    bool completionsInitialized = false;
    bool isNew = false;
    int32_t progressTotal = 0;
    int32_t progressDone = 0;
    int32_t facebookTitle = -1;
    int32_t facebookDesc = -1;
    int32_t emailTitle = -1;
    int32_t emailText = -1;
    int32_t smsDescText = -1;
    int32_t state = StateInactive;
    // The iteration, iteration count and completed iterations: the linked quest's own, else
    // these copies of the linker's.
    int32_t GetQuestLevel() const;
    int32_t GetQuestLevelCount() const;
    uint64_t GetCompletedQuestLevels() const;
    int32_t level = 0;
    int32_t numLevels = 0;
    uint64_t completedLevels = 0;
    uint64_t unlockedLevels = 0;
    bool allLevelsDone = false;
    int32_t currentStep = NoStep;

    static inline int32_t questLevelState = QuestLevelNone;
    // Set when a quest level's quest ends; the result the quest level reports.
    static inline uint8_t questLevelFlag = 1;
    static inline int32_t questLevelResult = 0;
    // The level to go back to, and the linker whose quest level is played.
    static inline std::string returnLevelName;
    static inline std::string returnLinkerName;
    // The linker of the loaded level named returnLinkerName, or null.
    static inline QuestLinker* questLevelLinker = nullptr;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<QuestLinker> linkers;

private:
    // currentIteration, first reset to 0 when it is out of range; -1 without iterations.
    int32_t ClampIteration();
};
