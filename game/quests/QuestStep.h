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

    Quest* quest = nullptr;

    static inline int32_t typeIndex = 0;
};
