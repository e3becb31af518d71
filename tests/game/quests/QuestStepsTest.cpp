#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "world/LevelFolder.h"
#include "world/LevelScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Quest and step classes report their type index only once the factory gave one.
struct IndexedQuestTypes {
    IndexedQuestTypes() {
        Quest::typeIndex = 20;
        QuestStep::typeIndex = 21;
    }
};

struct QuestLevel : IndexedQuestTypes {
    LevelScene scene;
    std::vector<std::unique_ptr<LevelFolder>> folders;
    std::vector<std::unique_ptr<Entity>> objects;

    LevelFolder* Folder(LevelFolder* parent = nullptr) {
        folders.push_back(std::make_unique<LevelFolder>());
        LevelFolder* folder = folders.back().get();
        scene.folders.Add(folder);
        if (parent) parent->folders.push_back(folder);
        return folder;
    }
    template <class T>
    T* Put(LevelFolder* folder) {
        auto* object = new T;
        objects.emplace_back(object);
        folder->entities.push_back(object);
        return object;
    }
};

} // namespace

TEST(Quest, QuestsCollectTheFreeStepsOfTheirFolderAndBelow) {
    QuestLevel level;
    LevelFolder* top = level.Folder();
    LevelFolder* inner = level.Folder(top);
    LevelFolder* contested = level.Folder(top);
    LevelFolder* alone = level.Folder();
    Quest* quest = level.Put<Quest>(top);
    QuestStep* s1 = level.Put<QuestStep>(top);
    QuestStep* s2 = level.Put<QuestStep>(inner);
    QuestStep* s3 = level.Put<QuestStep>(top);
    // A folder with two quests gives its steps to neither.
    Quest* rival1 = level.Put<Quest>(contested);
    Quest* rival2 = level.Put<Quest>(contested);
    QuestStep* s4 = level.Put<QuestStep>(contested);
    QuestStep* orphan = level.Put<QuestStep>(alone);
    Quest::CollectAllSteps(level.scene);
    EXPECT_EQ(quest->steps, (std::vector<QuestStep*>{s1, s3, s2}));
    EXPECT_EQ(s2->quest, quest);
    EXPECT_TRUE(rival1->steps.empty());
    EXPECT_TRUE(rival2->steps.empty());
    EXPECT_EQ(s4->quest, nullptr);
    EXPECT_EQ(orphan->quest, nullptr);
    // A second pass finds every step taken.
    Quest::CollectAllSteps(level.scene);
    EXPECT_EQ(quest->steps.size(), 3u);
}

TEST(QuestStep, ResetListsForgetsEveryQuestAndLinker) {
    Quest quest;
    QuestLinker linker;
    EXPECT_EQ(Quest::quests.Items(), (std::vector<Quest*>{&quest}));
    EXPECT_EQ(QuestLinker::linkers.Items(), (std::vector<QuestLinker*>{&linker}));
    QuestStep::ResetLists();
    EXPECT_EQ(Quest::quests.size(), 0u);
    EXPECT_EQ(QuestLinker::linkers.size(), 0u);
}
