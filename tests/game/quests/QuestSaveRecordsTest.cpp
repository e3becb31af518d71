// The quests' and quest linkers' save records: written by the level that is left and read back
// by the same objects of the next start, by name or in list order.
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/PooledString.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class QuestSaveRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quest::quests.ClearAll();
        QuestLinker::linkers.ClearAll();
        QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
    }
    void TearDown() override { SetUp(); }

    template <class T>
    T* Make(std::vector<std::unique_ptr<T>>& owner, const char* name) {
        names.push_back(std::make_unique<PooledString>(name));
        owner.push_back(std::make_unique<T>());
        owner.back()->SetName(names.back().get());
        return owner.back().get();
    }
    // The stream's bytes read back as a new stream.
    static std::unique_ptr<MemLinkStream> ReadBack(MemoryStream& written) {
        return std::make_unique<MemLinkStream>(written.GetBuffer(), PooledString("MemLinkStream"));
    }

    std::vector<std::unique_ptr<PooledString>> names;
    std::vector<std::unique_ptr<Quest>> quests;
    std::vector<std::unique_ptr<QuestLinker>> linkers;
};

TEST_F(QuestSaveRecordsTest, EnabledStatesComeBackByNameAndUnknownNamesAreSkipped) {
    Quest* first = Make(quests, "FindTheHorse");
    Quest* second = Make(quests, "RobTheBank");
    first->enabled = false;
    second->visible = true;
    MemoryStream written;
    Quest::SaveEnabledStates(written);
    // Count, then name length, name and the flag byte per quest.
    EXPECT_EQ(written.GetBuffer().Size(), 4u + (2 + 12 + 1) + (2 + 10 + 1));

    first->enabled = true;
    second->visible = false;
    quests.erase(quests.begin()); // a quest of the old save that this level lacks
    auto stream = ReadBack(written);
    EXPECT_TRUE(Quest::LoadEnabledStates(*stream));
    EXPECT_TRUE(second->enabled);
    EXPECT_TRUE(second->visible);
}

TEST_F(QuestSaveRecordsTest, ACutRecordIsRefusedWithoutReadingPastItsEnd) {
    Make(quests, "FindTheHorse");
    MemoryStream written;
    Quest::SaveEnabledStates(written);
    for (uint32_t keep : {0u, 3u, 7u}) {
        MemoryStream cut(written.GetBuffer().Data(), keep, PooledString("cut"));
        EXPECT_FALSE(Quest::LoadEnabledStates(cut)) << keep;
        MemoryStream linkersCut(written.GetBuffer().Data(), keep, PooledString("cut"));
        EXPECT_FALSE(QuestLinker::LoadAll(linkersCut)) << keep;
    }
}

TEST_F(QuestSaveRecordsTest, AllLinkersApplyOnlyWhenTheirCountMatches) {
    QuestLinker* a = Make(linkers, "LinkA");
    QuestLinker* b = Make(linkers, "LinkB");
    a->state = QuestLinker::StateAvailable;
    a->currentStep = 3;
    b->state = QuestLinker::StateStarted;
    MemoryStream written;
    QuestLinker::SaveAll(written);

    a->state = b->state = QuestLinker::StateInactive;
    a->currentStep = QuestLinker::NoStep;
    EXPECT_TRUE(QuestLinker::LoadAll(*ReadBack(written)));
    EXPECT_EQ(a->state, QuestLinker::StateAvailable);
    EXPECT_EQ(a->currentStep, 3);
    EXPECT_EQ(b->state, QuestLinker::StateStarted);

    Make(linkers, "LinkC");
    a->state = QuestLinker::StateInactive;
    EXPECT_TRUE(QuestLinker::LoadAll(*ReadBack(written)));
    EXPECT_EQ(a->state, QuestLinker::StateInactive) << "three linkers against two records";
}

TEST_F(QuestSaveRecordsTest, ActiveLinkersHoldOnlyStatesOneAndTwo) {
    QuestLinker* idle = Make(linkers, "Idle");
    QuestLinker* running = Make(linkers, "Running");
    running->state = QuestLinker::StateAvailable;
    running->currentStep = 1;
    MemoryStream written;
    QuestLinker::SaveActive(written);
    EXPECT_EQ(written.GetBuffer().Size(), 4u + (2 + 7 + 4 + 4));

    running->currentStep = 0;
    EXPECT_TRUE(QuestLinker::LoadActive(*ReadBack(written)));
    EXPECT_EQ(running->currentStep, 1);
    EXPECT_EQ(idle->state, QuestLinker::StateInactive);
}

} // namespace
