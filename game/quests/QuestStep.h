#pragma once
// One step of a quest (type "QuestStep"); the quest that collects it becomes its quest.
#include "world/WorldObject.h"

class Quest;

class QuestStep : public WorldObject {
public:
    explicit QuestStep(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }
    // Empties the process-wide lists of all quests and quest linkers before a level loads.
    static void ResetLists();
    // Every 25000 ms of steps shows the next active step's objective; reset restarts the
    // timer. The player controller calls it each step; the reminder itself comes with the
    // quest steps' objectives, until then it does nothing.
    static void UpdateObjectiveReminder(int32_t ms, bool reset);

    static constexpr int32_t StateInactive = 0;
    static constexpr int32_t StateActive = 1;

    // An inactive step becomes active and starts its quest; nothing for any other step.
    void Activate();
    // The step is inactive again.
    void Reset() { state = StateInactive; }
    // The quest finished a level: the step is reset.
    void OnQuestFinished() { Reset(); }

    Quest* quest = nullptr;
    int32_t state = StateInactive;

    static inline int32_t typeIndex = 0;
};
