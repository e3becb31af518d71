// The game's quest files: save_quests and save_hiddenquests carry the linkers' records as a data
// blob; damaged blobs are refused without changing a quest or touching the files.
#include "app/game/Game.h"
#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/PooledString.h"
#include "engine/core/SaveFileSettings.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "tests/support/GameTestBed.h"
#include "tools/lib/QuestSaveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class GameQuestSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = &bed.Start();
        // A hidden linker of one iteration and its quest of three levels.
        quest.numLevels = 3;
        quest.type = Quest::TypeByProximity;
        linker.type = 1;
        linker.iterations.resize(1);
        // One cooldown end for the one iteration; the records built in the tests carry the same
        // single zero.
        linker.cooldownEnds.assign(1, 0);
        quest.linker = &linker;
        QuestLinker::LinkQuest(&linker, &quest);
        // The blobs below are built with one record for one linker, so a further linker in the
        // list would make every byte comparison and every load meaningless.
        ASSERT_EQ(QuestLinker::linkers.Items(), std::vector<QuestLinker*>{&linker});
    }
    // Returns the bytes of the file's "data" entry. An absent entry, one of another type and an
    // empty blob all come back as an empty vector, which is what lets the "empty" case compare
    // equal. The load is checked with EXPECT because ASSERT needs a function that returns void.
    std::vector<uint8_t> DataOf(const char* file) const {
        KeyValueTable table(file);
        EXPECT_EQ(table.Load(bed.saveFolder.Path()), 1);
        KeyValue data = table.GetValue(PooledString("data"));
        if (data.type != KeyValue::TypeBlob || !data.blob) return {};
        const ByteBuffer& blob = data.GetBlobBuffer();
        return std::vector<uint8_t>(blob.Data(), blob.Data() + blob.Size());
    }
    // Scrambles with the game's own save byte, so the file reads like one the game wrote and only
    // the data given here decides whether it is accepted.
    void Write(const char* file, const std::vector<uint8_t>& data) const {
        ASSERT_TRUE(QuestSaveWriter::SaveFile(data).SaveFile(bed.saveFolder.File(file),
                                                             GetSaveScrambleByte()));
    }

    // Declared first and so destroyed last, after the quest and the linker below.
    GameTestBed bed;
    Game* game = nullptr;
    Quest quest;
    QuestLinker linker;
};

TEST_F(GameQuestSaveTest, TheQuestFilesHoldTheLinkerRecordsAndReadBack) {
    quest.state = Quest::StateRunning;
    quest.level = 2;
    game->SaveQuests();
    QuestLinkerRecordValues saved;
    saved.state = Quest::StateRunning;
    saved.level = 2;
    saved.unlockedLevels = 0;
    saved.numLevels = 3;
    saved.progressTotal = 3;
    saved.cooldownEnds = {0};
    QuestSaveWriter expected;
    expected.Linker(saved);
    // No gameplay state: nothing follows the quest block.
    EXPECT_EQ(DataOf(Game::QuestsFile), expected.QuestBlock());
    EXPECT_EQ(DataOf(Game::HiddenQuestsFile), expected.HiddenBlock());
    MemoryStream outside;
    EXPECT_EQ(linker.Save(outside), 0) << "only while the game saves";

    // Puts the quest back by hand, so that the running state and level 2 expected below can only
    // come from the files.
    quest.state = Quest::StateInactive;
    quest.level = 0;
    game->LoadQuests();
    EXPECT_EQ(quest.state, Quest::StateRunning);
    EXPECT_EQ(quest.level, 2);
    // The record was filled from the quest's values; the linker's own state is not set anywhere in
    // this test and follows from the load.
    EXPECT_EQ(linker.state, QuestLinker::StateStarted);
}

TEST_F(GameQuestSaveTest, DamagedQuestFilesChangeNothingAndStayOnDisk) {
    QuestLinkerRecordValues record;
    record.state = Quest::StateFinished;
    record.level = 1;
    record.cooldownEnds = {0};
    QuestSaveWriter good;
    good.Linker(record);
    const std::vector<uint8_t> quests = good.QuestBlock(), hidden = good.HiddenBlock();
    // Two records for the single registered linker: each is valid alone, only their number is
    // wrong. It is built before the level changes, so it does not share the next case's damage.
    QuestSaveWriter twice = good;
    twice.Linker(record);
    // The quest has three levels, so 7 lies outside them while the rest of the record stays as in
    // the good one.
    record.level = 7;
    QuestSaveWriter badLevel;
    badLevel.Linker(record);
    const struct {
        const char* what;
        std::vector<uint8_t> quests, hidden;
    } cases[] = {
        {"cut", QuestSaveWriter::Cut(quests, 30), QuestSaveWriter::Cut(hidden, 51)},
        {"one record more", twice.QuestBlock(), twice.HiddenBlock()},
        {"a level of no template", badLevel.QuestBlock(), badLevel.HiddenBlock()},
        {"bytes after the hidden block", QuestSaveWriter::Cut(quests, 4),
         QuestSaveWriter::Append(hidden, {0, 0, 0, 0})},
        {"empty", {}, {}},
    };
    // Nothing is reset between the cases. A refused load must leave the quest and the linker
    // inactive, so each case starts from the state the last one proved; the good record's Finished
    // state would show at once if a blob were taken.
    for (const auto& c : cases) {
        Write(Game::QuestsFile, c.quests);
        Write(Game::HiddenQuestsFile, c.hidden);
        game->LoadQuests();
        EXPECT_EQ(quest.state, Quest::StateInactive) << c.what;
        EXPECT_EQ(linker.state, QuestLinker::StateInactive) << c.what;
        // DataOf also expects the file to load, so this catches a deleted file as well as a
        // rewritten one.
        EXPECT_EQ(DataOf(Game::QuestsFile), c.quests) << c.what << ": the file stays";
        EXPECT_EQ(DataOf(Game::HiddenQuestsFile), c.hidden) << c.what;
    }
    // The counterpart to the cases: the undamaged hidden blob is accepted, which shows that the
    // damage caused the refusals and not the record itself.
    Write(Game::HiddenQuestsFile, hidden);
    game->LoadHiddenQuests();
    EXPECT_EQ(quest.state, Quest::StateFinished);
}

TEST_F(GameQuestSaveTest, AStepStartedByTheQuestFileLeavesTheHiddenFileUnreadUntilItIsRead) {
    PooledString name("Gather");
    QuestStepCollection nothingWanted;
    QuestStep gather;
    gather.SetName(&name);
    // A collection with nothing in it is complete at once, so the step goes straight to Done when
    // it is activated.
    gather.collection = &nothingWanted;
    gather.quest = &quest;
    quest.steps.push_back(&gather);

    QuestLinkerRecordValues record;
    record.cooldownEnds = {0};
    QuestSaveWriter quests;
    quests.Linker(record);
    quests.ActiveStep("Gather");
    // From here the two files disagree on purpose: the quest file keeps the record's default state
    // and names an active step, the hidden file says Finished at level 1. Had starting the step
    // written the hidden file straight away, the Finished record would have been lost before it
    // was read.
    record.state = Quest::StateFinished;
    record.level = 1;
    QuestSaveWriter hidden;
    hidden.Linker(record);
    Write(Game::QuestsFile, quests.QuestBlock());
    Write(Game::HiddenQuestsFile, hidden.HiddenBlock());
    // Cleared so that the flag found set at the end was raised by the load.
    game->saveRequested = false;
    game->LoadQuests();
    EXPECT_EQ(gather.state, QuestStep::StateDone) << "activated, and its collection is complete";
    EXPECT_EQ(quest.state, Quest::StateFinished) << "the hidden file was read as saved";
    EXPECT_EQ(quest.level, 1);
    EXPECT_TRUE(game->saveRequested) << "the quest's start saves later";
}

// A started hidden quest's one step is activated again while save_hiddenquests is read; its
// start would save the hidden quests (and the level's enabled states beside them, which are read
// next), so the write waits for the deferred save and the files are read as they were saved.
TEST_F(GameQuestSaveTest, AQuestStartedByTheHiddenFileSavesOnlyAfterTheFilesAreRead) {
    PooledString name("Gather");
    QuestStepCollection nothingWanted;
    QuestStep gather;
    gather.SetName(&name);
    gather.collection = &nothingWanted;
    gather.quest = &quest;
    quest.steps.push_back(&gather);

    QuestLinkerRecordValues record;
    record.cooldownEnds = {0};
    // This file has neither a linker record nor an active step, so the step's activation can come
    // only from the hidden file.
    Write(Game::QuestsFile, QuestSaveWriter().QuestBlock());
    record.state = QuestLinker::StateStarted;
    record.progressDone = 0;
    QuestSaveWriter hidden;
    hidden.Linker(record);
    // Kept for the byte comparison after the load, which would reveal any write made in between.
    const std::vector<uint8_t> saved = hidden.HiddenBlock();
    Write(Game::HiddenQuestsFile, saved);
    game->saveRequested = false;
    game->LoadQuests();
    EXPECT_NE(gather.state, QuestStep::StateInactive) << "the saved start activated the step";
    EXPECT_EQ(DataOf(Game::HiddenQuestsFile), saved) << "not written while it was read";
    EXPECT_TRUE(game->saveRequested) << "the quest's start saves later";
}

} // namespace
