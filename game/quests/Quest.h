#pragma once
// A quest (type "Quest"): its steps are the QuestSteps of its folder and of the folder's
// sub-folders. Every quest is in the process-wide quest list from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <vector>

class LevelFolder;
class LevelScene;
class QuestStep;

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

    std::vector<QuestStep*> steps;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<Quest> quests;
};
