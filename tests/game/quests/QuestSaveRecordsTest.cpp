// The quest objects' save records: the linker records and the blocks of save_quests and
// save_hiddenquests, matched to the level's linkers by count and size only; the hidden-state
// block of a level; and the steps' records in the level's object save.
#include "engine/core/MemoryStream.h"
#include "engine/core/PooledString.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "game/quests/QuestStepCondition.h"
#include "game/quests/QuestStepCounter.h"
#include "tools/lib/QuestSaveWriter.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes out, so the result can be compared, cut or altered without touching the stream
// that was written.
Bytes Written(MemoryStream& stream) {
    const ByteBuffer& buffer = stream.GetBuffer();
    return Bytes(buffer.Data(), buffer.Data() + buffer.Size());
}

// Each call starts a new stream at the first byte, so the same bytes can be loaded again after a
// refusal. Callers dereference the temporary inside the load call, which keeps the stream alive
// until that call has returned.
std::unique_ptr<MemoryStream> StreamOf(const Bytes& bytes) {
    return std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                          PooledString("save"));
}

// Builds small levels of quests, linkers and steps in code. The order in which a test makes its
// linkers matters, because the blocks carry no linker names: the first record belongs to the first
// linker made, and so on.
class QuestSaveRecordsTest : public ::testing::Test {
protected:
    // The lists are static and outlive a test. A linker left over from an earlier one would change
    // the count that a block is matched against, so they are emptied before anything is made.
    void SetUp() override {
        QuestStep::ResetLists();
        Quest::runningMainQuest = nullptr;
        Quest::gameHooks = {};
        // A lambda without captures can read the flag because it is static, so a test may flip it
        // after the hook is installed.
        Quest::gameHooks.questSaving = [] { return saving; };
        saving = true;
    }
    // Runs while the fixture's members still exist, but after the locals of the test body are
    // gone. The hidden-state list holds plain pointers to such locals and must not carry them into
    // the next test.
    void TearDown() override {
        Quest::gameHooks = {};
        Quest::hiddenStateObjects.clear();
        Quest::runningMainQuest = nullptr;
    }

    // The entities take a pointer to the name, so the fixture owns the string. Each one sits
    // behind its own unique_ptr, so its address stays the same when the vector grows.
    const PooledString* Name(const char* name) {
        names.push_back(std::make_unique<PooledString>(name));
        return names.back().get();
    }
    // With the default of three levels, 0 to 2 are the levels a record may hold; the refusal of
    // level 3 further down depends on this.
    Quest* MakeQuest(int32_t type, int32_t numLevels = 3) {
        quests.push_back(std::make_unique<Quest>());
        Quest* quest = quests.back().get();
        quest->type = type;
        quest->numLevels = numLevels;
        return quest;
    }
    // A linker of that type with that many iterations, linked to the quest when one is given.
    QuestLinker* MakeLinker(const char* name, int32_t type, size_t iterations, Quest* quest) {
        linkers.push_back(std::make_unique<QuestLinker>());
        QuestLinker* linker = linkers.back().get();
        linker->SetName(Name(name));
        linker->type = type;
        // Both lists get the same length, since a record holds one cooldown end per iteration and
        // is matched to the linker by that size.
        linker->iterations.resize(iterations);
        linker->cooldownEnds.assign(iterations, 0);
        if (quest) {
            quest->linker = linker;
            QuestLinker::LinkQuest(linker, quest);
        }
        return linker;
    }
    // A step of the quest with one condition of counters of those values.
    QuestStep* MakeStep(const char* name, Quest* quest, const std::vector<int32_t>& values) {
        steps.push_back(std::make_unique<QuestStep>());
        QuestStep* step = steps.back().get();
        step->SetName(Name(name));
        if (quest) {
            step->quest = quest;
            quest->steps.push_back(step);
        }
        // A step made without values has no condition at all, which is what the collection steps
        // here need.
        if (values.empty()) return step;
        conditions.push_back(std::make_unique<QuestStepCondition>());
        step->conditions.push_back(conditions.back().get());
        // The values become the counters' current values only; the initial values keep their
        // default. A reset therefore takes a counter to 0 and not back to the value given here.
        for (int32_t value : values) {
            counters.push_back(std::make_unique<QuestStepCounter>());
            counters.back()->value = value;
            conditions.back()->counters.push_back(counters.back().get());
        }
        return step;
    }

    // Shared by all tests of the fixture, so SetUp sets it again after a test has switched it off.
    static inline bool saving = true;
    std::vector<std::unique_ptr<PooledString>> names;
    std::vector<std::unique_ptr<Quest>> quests;
    std::vector<std::unique_ptr<QuestLinker>> linkers;
    std::vector<std::unique_ptr<QuestStepCounter>> counters;
    std::vector<std::unique_ptr<QuestStepCondition>> conditions;
    std::vector<std::unique_ptr<QuestStepCollection>> collections;
    // Declared last and so destroyed first: the steps go while their quests, conditions, counters
    // and names still exist.
    std::vector<std::unique_ptr<QuestStep>> steps;
};

// The values are spread over quest and linker: state, level, masks and completions are set on the
// quest, times and progress on the linker. One record has to gather both.
TEST_F(QuestSaveRecordsTest, LinkerRecordsHoldTheQuestRecordAndOneEndPerIteration) {
    Quest* quest = MakeQuest(Quest::TypeOffered);
    QuestLinker* twice = MakeLinker("Twice", 0, 2, quest);
    QuestLinker* once = MakeLinker("Plain", 0, 0, nullptr);
    quest->state = Quest::StateRunning;
    quest->level = 2;
    quest->completedLevels = 0b101;
    quest->unlockedLevels = 0b111;
    quest->completions = 4;
    quest->isNew = true;
    twice->nextAvailableTime = 900;
    twice->progressTotal = 7;
    twice->progressDone = 3;
    twice->cooldownEnds = {11, 22};
    once->state = QuestLinker::StateStopped;
    once->level = 5;

    MemoryStream first, second;
    EXPECT_EQ(twice->Save(first), 1);
    EXPECT_EQ(once->Save(second), 1);
    const Bytes record = Written(first);
    // A record is 48 fixed bytes and four more for each iteration: two cooldown ends give 48 + 2 *
    // 4 = 56, none gives 48.
    ASSERT_EQ(record.size(), 56u);
    EXPECT_EQ(Written(second).size(), 48u);
    // The completed levels start at offset 8: the mask 0b101 is 5, low byte first, with seven zero
    // bytes after it. Literal bytes pin the layout without relying on the writer used below.
    EXPECT_EQ(Bytes(record.begin() + 8, record.begin() + 16), (Bytes{5, 0, 0, 0, 0, 0, 0, 0}));
    QuestLinkerRecordValues expected;
    expected.state = Quest::StateRunning;
    expected.level = 2;
    expected.completedLevels = 0b101;
    expected.unlockedLevels = 0b111;
    expected.completions = 4;
    expected.isNew = true;
    expected.nextAvailableTime = 900;
    expected.numLevels = 3;
    expected.progressTotal = 7;
    expected.progressDone = 3;
    expected.cooldownEnds = {11, 22};
    EXPECT_EQ(record, QuestSaveWriter::LinkerRecord(expected));
    // Writing refreshed the linker's copies from its quest.
    EXPECT_EQ(twice->state, QuestLinker::StateStarted);
    EXPECT_EQ(twice->completedLevels, 0b101u);
    EXPECT_EQ(twice->currentIteration, 2);

    // Outside the game's quest saves (the level's object save) a linker has no record.
    saving = false;
    // The linker and its record still match here, so the refusals below come from the hook's
    // answer alone.
    MemoryStream none;
    EXPECT_EQ(twice->Save(none), 0);
    EXPECT_EQ(none.GetBuffer().Size(), 0u);
    EXPECT_FALSE(twice->Load(*StreamOf(record)));
}

// Gives one linker a quest and leaves the other without. Loaded values go through to the quest in
// the first case and stay in the linker itself in the second. The quest of the collection step has
// no linker and so no record.
TEST_F(QuestSaveRecordsTest, TheQuestBlockComesBackIntoQuestsLinkersAndCollectionSteps) {
    Quest* quest = MakeQuest(Quest::TypeOffered);
    QuestLinker* linked = MakeLinker("Linked", 0, 1, quest);
    QuestLinker* alone = MakeLinker("Alone", 1, 0, nullptr);
    Quest* gatherQuest = MakeQuest(Quest::TypeByProximity);
    QuestStep* gather = MakeStep("Gather", gatherQuest, {});
    collections.push_back(std::make_unique<QuestStepCollection>());
    gather->collection = collections.back().get();

    QuestSaveWriter block;
    QuestLinkerRecordValues first;
    first.state = Quest::StateRunning;
    first.level = 1;
    first.completedLevels = 0b1;
    first.unlockedLevels = 0b10; // level 0 is always unlocked
    first.numLevels = 3;
    first.cooldownEnds = {1234};
    block.Linker(first);
    QuestLinkerRecordValues second;
    second.state = QuestLinker::StateCompleted;
    second.level = 4;
    second.numLevels = 6;
    second.progressDone = 2;
    block.Linker(second);
    // A name that no step bears is skipped and does not fail the load. It comes first to show that
    // the names after it are still read.
    block.ActiveStep("NoSuchStep");
    block.ActiveStep("Gather");

    EXPECT_TRUE(QuestLinker::LoadAll(*StreamOf(block.QuestBlock())));
    EXPECT_EQ(quest->state, Quest::StateRunning);
    EXPECT_EQ(quest->level, 1);
    // The record's 0b10 gains the bit of level 0: 0b10 | 0b01 = 0b11. The linker's copy has to
    // agree with its quest.
    EXPECT_EQ(quest->unlockedLevels, 0b11u);
    EXPECT_EQ(linked->state, QuestLinker::StateStarted);
    EXPECT_EQ(linked->unlockedLevels, 0b11u);
    EXPECT_EQ(linked->cooldownEnds, (std::vector<int32_t>{1234}));
    EXPECT_EQ(linked->currentIteration, 1);
    EXPECT_EQ(alone->state, QuestLinker::StateCompleted);
    // Without a quest to ask, the linker takes the number of levels from the record.
    EXPECT_EQ(alone->numLevels, 6);
    EXPECT_EQ(alone->progressDone, 2);
    EXPECT_EQ(alone->currentIteration, 0);
    // The named step was activated and its (empty, so complete) collection checked.
    EXPECT_EQ(QuestStep::ActiveCollectionSteps(), (std::vector<QuestStep*>{gather}));
    EXPECT_EQ(gather->state, QuestStep::StateDone);
    EXPECT_EQ(gatherQuest->state, Quest::StateRunning);

    // Saved again, the block is what was read.
    MemoryStream again;
    QuestLinker::SaveAll(again);
    QuestSaveWriter expected;
    // The second writing differs from the first in two places: the bit added for level 0 is now in
    // the mask, and the unknown step name is gone.
    first.unlockedLevels = 0b11;
    expected.Linker(first);
    expected.Linker(second);
    expected.ActiveStep("Gather");
    EXPECT_EQ(Written(again), expected.QuestBlock());
}

// The whole block has to be checked before anything is applied. In the case of a bad state the
// first record is good, yet its quest must stay inactive because the second one is refused.
TEST_F(QuestSaveRecordsTest, AQuestBlockThatDoesNotMatchTheLinkersChangesNothing) {
    Quest* quest = MakeQuest(Quest::TypeOffered);
    QuestLinker* linked = MakeLinker("Linked", 0, 2, quest);
    QuestLinker* alone = MakeLinker("Alone", 0, 0, nullptr);
    QuestLinkerRecordValues good;
    good.state = Quest::StateFinished;
    good.level = 2;
    good.cooldownEnds = {5, 6};
    QuestLinkerRecordValues plain = good;
    plain.cooldownEnds.clear();
    // Returns the writer and not its bytes, so that a caller can still falsify a count before
    // building the block.
    auto blockOf = [](const std::vector<QuestLinkerRecordValues>& records) {
        QuestSaveWriter writer;
        for (const auto& record : records) writer.Linker(record);
        return writer;
    };
    const Bytes whole = blockOf({good, plain}).QuestBlock();
    QuestLinkerRecordValues badState = plain;
    badState.state = 9;
    QuestLinkerRecordValues badLevel = good;
    badLevel.level = 3; // the quest has three levels
    QuestSaveWriter longCount = blockOf({good, plain});
    // No step name follows, so a reader that trusted the count would run past the end of the data.
    longCount.SetStepCount(1000);

    // The cuts are counted from the start: 4 bytes of linker count, 56 of the first record, then
    // 20 of the second one's 48. The other cut ends at 4 + 56 + 48 = 108, just after both records.
    const struct {
        const char* what;
        Bytes block;
    } cases[] = {
        {"one linker more", blockOf({good, plain, plain}).QuestBlock()},
        {"one linker fewer", blockOf({good}).QuestBlock()},
        {"cut in the second record", QuestSaveWriter::Cut(whole, 4 + 56 + 20)},
        {"cut before the step count", QuestSaveWriter::Cut(whole, 4 + 56 + 48)},
        {"a step list longer than the data", longCount.QuestBlock()},
        {"a state out of range", blockOf({good, badState}).QuestBlock()},
        {"a level out of range", blockOf({badLevel, plain}).QuestBlock()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(QuestLinker::LoadAll(*StreamOf(c.block))) << c.what;
        EXPECT_EQ(quest->state, Quest::StateInactive) << c.what;
        EXPECT_EQ(linked->state, QuestLinker::StateInactive) << c.what;
        EXPECT_EQ(linked->cooldownEnds, (std::vector<int32_t>{0, 0})) << c.what;
        EXPECT_EQ(alone->state, QuestLinker::StateInactive) << c.what;
    }
    // The same objects accept the intact block, so the refusals above were due to the blocks and
    // not to the linkers.
    EXPECT_TRUE(QuestLinker::LoadAll(*StreamOf(whole)));
    EXPECT_EQ(alone->state, Quest::StateFinished);
}

// Linkers of types 1 and 2 go into the hidden block, in the order they were made; the one of type
// 0 between them must leave no trace in it.
TEST_F(QuestSaveRecordsTest, HiddenLinkersSaveAloneAndAStartedOneActivatesItsOnlyStep) {
    Quest* hiddenQuest = MakeQuest(Quest::TypeStepByProximity);
    QuestLinker* hidden = MakeLinker("Hidden", 2, 0, hiddenQuest);
    QuestStep* only = MakeStep("Only", hiddenQuest, {0, 4});
    MakeLinker("Offered", 0, 1, MakeQuest(Quest::TypeOffered));
    QuestLinker* near = MakeLinker("Near", 1, 1, nullptr);
    near->progressDone = 8;

    MemoryStream written;
    QuestLinker::SaveHidden(written);
    QuestSaveWriter expected;
    QuestLinkerRecordValues hiddenValues;
    hiddenValues.unlockedLevels = 0;
    // Nothing has been loaded yet, so the bit of level 0 is not set and the mask is written as 0.
    hiddenValues.numLevels = 3;
    hiddenValues.progressTotal = 3;
    expected.Linker(hiddenValues);
    QuestLinkerRecordValues nearValues;
    nearValues.unlockedLevels = 0;
    nearValues.numLevels = 0;
    nearValues.progressDone = 8;
    nearValues.cooldownEnds = {0};
    expected.Linker(nearValues);
    EXPECT_EQ(Written(written), expected.HiddenBlock());

    QuestSaveWriter started;
    hiddenValues.state = Quest::StateRunning;
    // For a running hidden linker this progress ends up in the first counter of its quest's step.
    // It has to be put there after the activation, which resets the counters and would wipe it
    // out.
    hiddenValues.progressDone = 3;
    started.Linker(hiddenValues);
    started.Linker(nearValues);
    const Bytes block = started.HiddenBlock();
    // Three records under a count of two: the count matches the level's two hidden linkers, so the
    // surplus data has to be what gives the block away.
    QuestSaveWriter threeRecords = started;
    threeRecords.Linker(nearValues);
    threeRecords.SetLinkerCount(2);
    for (const Bytes& refused :
         {QuestSaveWriter::Append(block, {0}), QuestSaveWriter::Cut(block, block.size() - 1),
          threeRecords.HiddenBlock()}) {
        EXPECT_FALSE(QuestLinker::LoadHidden(*StreamOf(refused)));
        EXPECT_EQ(hidden->state, QuestLinker::StateInactive);
        EXPECT_EQ(only->state, QuestStep::StateInactive);
    }
    QuestSaveWriter oneRecord;
    oneRecord.Linker(hiddenValues);
    // A well-formed block is refused as well when it holds one record for two hidden linkers.
    EXPECT_FALSE(QuestLinker::LoadHidden(*StreamOf(oneRecord.HiddenBlock())));

    ASSERT_TRUE(QuestLinker::LoadHidden(*StreamOf(block)));
    EXPECT_EQ(only->state, QuestStep::StateActive);
    EXPECT_EQ(only->GetCounter(0, 0), 3);
    EXPECT_EQ(only->GetCounter(0, 1), 0) << "activation reset the other counter";
    EXPECT_EQ(hiddenQuest->state, Quest::StateRunning);
}

TEST_F(QuestSaveRecordsTest, TheHiddenStateBlockIsEmptyAndAppliesToRegisteredObjectsByName) {
    MemoryStream written;
    Quest::SaveEnabledStates(written);
    // With no object registered, the block is just its count, a zero of four bytes.
    EXPECT_EQ(Written(written), (Bytes{0, 0, 0, 0}));

    WorldObject door;
    door.SetName(Name("Door"));
    // Enabled first, so that a state without the enabled bit makes a visible difference.
    door.SetEnabled(true);
    Quest::hiddenStateObjects.push_back(&door);
    QuestSaveWriter block;
    // No registered object has this name; the entry is passed over and the one after it still
    // applies.
    block.HiddenState("Gone", Quest::EnabledBit | Quest::VisibleBit);
    block.HiddenState("Door", 0);
    const Bytes bytes = block.HiddenStateBlock();
    EXPECT_FALSE(
        Quest::LoadEnabledStates(*StreamOf(QuestSaveWriter::Cut(bytes, bytes.size() - 1))));
    EXPECT_TRUE(door.IsEnabled()) << "a cut block applies nothing";
    EXPECT_TRUE(Quest::LoadEnabledStates(*StreamOf(bytes)));
    EXPECT_FALSE(door.IsEnabled());
}

// A step of an ambush quest or of no quest returns 0 and writes nothing, so it takes no room in
// the level's save.
TEST_F(QuestSaveRecordsTest, StepsOfSavedQuestTypesRecordTheirStateAndEveryCounter) {
    QuestStep* ambush = MakeStep("Ambush", MakeQuest(Quest::TypeAmbush), {1});
    QuestStep* loose = MakeStep("Loose", nullptr, {1});
    QuestStep* step = MakeStep("Step", MakeQuest(Quest::TypeStepByProximity), {7, -2});
    conditions.push_back(std::make_unique<QuestStepCondition>());
    step->conditions.push_back(conditions.back().get()); // a condition without counters
    step->state = QuestStep::StateDone;
    for (QuestStep* unsaved : {ambush, loose}) {
        MemoryStream none;
        EXPECT_EQ(unsaved->Save(none), 0);
        EXPECT_EQ(none.GetBuffer().Size(), 0u);
    }
    MemoryStream written;
    EXPECT_EQ(step->Save(written), 1);
    const Bytes record = Written(written);
    // The state 2 comes first, then the counters in order, each as four bytes with the low one
    // first: 7, and -2 as FE FF FF FF. No counts are stored, and the condition without counters
    // adds nothing.
    EXPECT_EQ(record, (Bytes{2, 0, 0, 0, 7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    step->Reset();
    // The value 1 differs from both the reset value and the recorded 7, so a load that stopped
    // halfway would show.
    step->SetCounterValue(0, 0, 1);
    Bytes badState = record;
    // The low byte of the state: 3 is one above the done state's 2 and must be refused.
    badState[0] = 3;
    // Eleven of twelve bytes still hold the state and the first counter in full, but neither may
    // be applied when the last counter is cut.
    for (const Bytes& refused : {QuestSaveWriter::Cut(record, 11), badState}) {
        EXPECT_FALSE(step->Load(*StreamOf(refused)));
        EXPECT_EQ(step->state, QuestStep::StateInactive);
        EXPECT_EQ(step->GetCounter(0, 0), 1);
    }
    EXPECT_TRUE(step->Load(*StreamOf(record)));
    EXPECT_EQ(step->state, QuestStep::StateDone);
    EXPECT_EQ(step->GetCounter(0, 0), 7);
    EXPECT_EQ(step->GetCounter(0, 1), -2);
}

} // namespace
