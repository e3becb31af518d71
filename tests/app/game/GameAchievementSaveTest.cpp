/*
 * Checks that the game's common save and its progress loads carry the achievements to and from a
 * file in the bed's save folder. The tests call the game or the manager, then judge by the file on
 * disk and by the manager's load and reset counts. The game is never handed the manager, so one
 * has to be alive before the game saves or loads.
 */
#include "app/game/Game.h"
#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/PooledString.h"
#include "game/quests/AchievementManager.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class GameAchievementSaveTest : public ::testing::Test {
protected:
    std::string FilePath() const { return bed.saveFolder.File(AchievementManager::FileName); }

    GameTestBed bed;
    // Made before the test starts the game, and its load count is still 0 then: the first
    // LoadCommon brings it to 1. Declared after the bed, it is destroyed first.
    AchievementManager achievements;
};

TEST_F(GameAchievementSaveTest, TheCommonSaveWritesTheAchievementsWithTheirKeys) {
    Game& game = bed.Start();
    game.SaveCommon();
    KeyValueTable table(AchievementManager::FileName);
    ASSERT_EQ(table.Load(bed.saveFolder.Path()), 1);
    const std::pair<const char*, uint32_t> blobs[] = {
        {AchievementManager::FlagsKey, AchievementManager::FlagsSize},
        {AchievementManager::StatsKey, AchievementManager::StatsSize}};
    for (const auto& [key, size] : blobs) {
        const KeyValue& value = table.GetValue(PooledString(key));
        EXPECT_EQ(value.type, KeyValue::TypeBlob) << key;
        // A missing blob counts as size 0, so it fails the check instead of being dereferenced.
        EXPECT_EQ(value.blob ? value.blob->Size() : 0u, size) << key;
    }
    EXPECT_EQ(table.GetEntryCount(), 2u);
}

TEST_F(GameAchievementSaveTest, LoadingTheProgressReadsTheFileFirstAndAMissingOneResets) {
    Game& game = bed.Start();
    game.LoadCommon();
    EXPECT_EQ(achievements.GetLoadCount(), 1);
    EXPECT_EQ(achievements.GetResetCount(), 1) << "no file yet";
    ASSERT_TRUE(std::filesystem::exists(FilePath())) << "the common save wrote it";

    game.LoadQuests();
    EXPECT_EQ(achievements.GetLoadCount(), 2);
    EXPECT_EQ(achievements.GetResetCount(), 1) << "the file reads";
}

TEST_F(GameAchievementSaveTest, AnUnreadableFileResetsTheStatistics) {
    {
        // The inner scope closes the stream, so both bytes are on disk before Load reads them.
        std::ofstream out(FilePath(), std::ios::binary);
        out << "xy";
    }
    achievements.Load(bed.saveFolder.Path());
    EXPECT_EQ(achievements.GetResetCount(), 1);
}

// The level's set-up makes the achievements after the game started and before the game loads
// its progress: an unlock in between is saved and read back by that load.
TEST(GameAchievementStartTest, AnUnlockBeforeTheGamesLoadIsSaved) {
    GameTestBed bed;
    Game& game = bed.Start();
    {
        AchievementManager achievements;
        EXPECT_EQ(achievements.GetLoadCount(), 1) << "loaded as it is made";
        ASSERT_TRUE(achievements.Unlock(3));
        EXPECT_TRUE(std::filesystem::exists(bed.saveFolder.File(AchievementManager::FileName)));
        game.LoadCommon();
        EXPECT_TRUE(achievements.IsUnlocked(3));
    }
    // The first manager is gone by now, so the unlock can only come from the file.
    AchievementManager restarted;
    EXPECT_TRUE(restarted.IsUnlocked(3));
}

} // namespace
