#pragma once
// A quest (type "Quest"): its steps are the QuestSteps of its folder and of the folder's
// sub-folders. Every quest is in the process-wide quest list from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <vector>

class Entity;
class LevelFolder;
class QuestLinker;
class LevelScene;
class QuestStep;
class Stream;
class WritableStream;

class Quest : public WorldObject {
public:
    explicit Quest(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        quests.Add(this);
    }
    ~Quest() override { quests.Remove(this); }

    int GetTypeIndex() const override { return typeIndex; }
    // For every top-level folder of the scene and, recursively, its sub-folders: a quest of a
    // folder takes the folder's steps without a quest, unless the folder holds another quest.
    static void CollectAllSteps(LevelScene& scene);

    // Takes the steps without a quest of the folder and its sub-folders, unless the folder
    // holds another quest.
    void CollectSteps(const LevelFolder& folder);

    // The count of quests, then per quest its name and its flags (EnabledBit, VisibleBit).
    static void SaveEnabledStates(WritableStream& stream);
    // Applies the flags to the quests found by name; a record cut short applies what came
    // before it. False for a damaged record.
    static bool LoadEnabledStates(Stream& stream);

    static constexpr uint8_t EnabledBit = 0x1;
    static constexpr uint8_t VisibleBit = 0x2;

    static constexpr int32_t StateInactive = 0;
    static constexpr int32_t StateAvailable = 1;
    static constexpr int32_t StateRunning = 2;
    static constexpr int32_t StateFinished = 3;
    static constexpr int32_t StateStopped = 4;

    // Least forms: a running quest stays running; a quest left with a result is available.
    void Enable() {
        if (state != StateRunning) state = StateAvailable;
    }
    void OnLeftQuestLevel() {
        if (state >= StateRunning) Enable();
    }

    Entity* location = nullptr;
    int32_t state = StateInactive;
    int32_t level = 0;
    uint64_t completedLevels = 0;
    uint64_t unlockedLevels = 0;
    int32_t numLevels = 1;
    bool allLevelsDone = false;
    bool isNew = false;
    bool completionsInitialized = false;
    bool offered = false;
    int32_t completions = 0;
    QuestLinker* linker = nullptr;
    static inline Quest* runningMainQuest = nullptr;

    std::vector<QuestStep*> steps;
    bool enabled = true;
    bool visible = false;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<Quest> quests;
};
