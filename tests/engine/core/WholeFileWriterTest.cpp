/*
 * Checks that a whole-file write swaps the target from old to new content in one step. The fixture
 * puts "old content" at the target before each test; the tests then commit, fail, abandon or kill
 * a write and read the target back. The stage hook is a plain function, so what it sees goes into
 * the shared vector "seen", which SetUp empties.
 */
#include "engine/core/WholeFileWriter.h"
#include "platform/AndroidLog.h"
#include "tests/support/KillAtWriteStage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Stage = WholeFileWriter::Stage;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the hook saw: each stage with the target's content at that moment.
std::vector<std::pair<Stage, std::string>> seen;

// Reads the target while the write is still in progress, so each entry pairs a stage with what
// another reader would find there.
void Record(Stage stage, const char* path) {
    seen.emplace_back(stage, ReadText(path));
}

class WholeFileWriterTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("save_test");

    void SetUp() override {
        dir.Write("save_test", "old content");
        seen.clear();
    }
    // The hook is static and would otherwise stay installed for later tests.
    void TearDown() override { WholeFileWriter::SetStageHook(nullptr); }
    bool TemporaryLeft() const {
        return std::filesystem::exists(path + WholeFileWriter::TemporarySuffix);
    }
};

TEST_F(WholeFileWriterTest, TheOldFileStaysUntilTheNewOneIsOnTheDisk) {
    WholeFileWriter::SetStageHook(Record);
    ASSERT_TRUE(WriteFileWhole(path, "new content!", 12));
    // Even these 12 bytes pass PartWritten twice, and the target changes only between Synced and
    // Replaced.
    const std::vector<std::pair<Stage, std::string>> expected = {
        {Stage::Opened, "old content"},
        {Stage::PartWritten, "old content"},
        {Stage::PartWritten, "old content"},
        {Stage::Synced, "old content"},
        {Stage::Replaced, "new content!"}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(WholeFileWriterTest, AFailedOrAbandonedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    {
        WholeFileWriter out(path);
        out.Write("cut", 3);
        out.Fail();
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_EQ(ReadText(path), "old content");
    EXPECT_FALSE(TemporaryLeft());
    {
        WholeFileWriter out(path);
        out.Write("never committed", 15);
        // Syncing is not committing: the writer is destroyed without Commit, so the target keeps
        // its content and the temporary goes away.
        EXPECT_TRUE(out.Sync());
    }
    EXPECT_EQ(ReadText(path), "old content");
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(WholeFileWriterTest, AFolderThatDoesNotExistFailsWithALogLine) {
    AndroidLogClearCapture();
    EXPECT_FALSE(WriteFileWhole(dir.File("missing/save_test"), "x", 1));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "cannot write"));
}

TEST_F(WholeFileWriterTest, TheXorByteScramblesEveryByteWrittenAfterIt) {
    WholeFileWriter out(path);
    out.Write("A", 1);
    out.SetXorByte(0x20);
    // 'B' (0x42) ^ 0x20 is 'b' (0x62), and 'C' becomes 'c' likewise; the "A" written before
    // SetXorByte stays as it was.
    out.Write("BC", 2);
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadText(path), "Abc");
}

// A killed process leaves the old file up to the rename and the new one after it.
TEST_F(WholeFileWriterTest, AKillAtAnyStageLeavesTheOldOrTheNewFile) {
    constexpr int Kills = 20;
    const struct {
        Stage stage;
        int occurrence;
        bool replaced;
    } points[] = {{Stage::Opened, 1, false},
                  {Stage::PartWritten, 1, false},
                  {Stage::Synced, 1, false},
                  {Stage::Replaced, 1, true}};
    const std::string content(100000, 'n');
    for (const auto& point : points) {
        for (int kill = 0; kill < Kills; ++kill) {
            // The number at the end makes the content of each round different, so a file from an
            // earlier round cannot pass for this one.
            const std::string next = content + std::to_string(kill);
            std::string why;
            ASSERT_TRUE(KillAtWriteStage(
                point.stage, point.occurrence,
                [&] { WriteFileWhole(path, next.data(), next.size()); }, &why))
                << why;
            const std::string found = ReadText(path);
            EXPECT_EQ(found, point.replaced ? next : "old content") << int(point.stage);
            // A kill after the replacement leaves the new file in place, so the old content is put
            // back for the next round.
            dir.Write("save_test", "old content");
        }
    }
}

} // namespace
