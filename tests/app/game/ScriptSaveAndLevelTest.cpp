// Level scripts that ask for a save or a level change over the demo level: the progress is
// saved at the end of the logic step in which the script asked, before another level loads.
#include "app/game/GS_ChangeLevel.h"
#include "game/script/LuaManager.h"
#include "tests/app/game/DemoGameTest.h"

#include <cstdio>
#include <string>

namespace {

class ScriptSaveAndLevelTest : public DemoGameTest {
protected:
    std::string LevelSavePath() const {
        return bed.saveFolder.File(Game::LevelSaveName(World::GetInstance()->GetLevelName()));
    }
    static bool Exists(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file) std::fclose(file);
        return file != nullptr;
    }
    // Starts a thread that waits one step, then runs the call: inside the next logic step.
    static void RunInNextStep(const std::string& call) {
        LuaManager* host = World::GetInstance()->GetLuaHost();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(host->RunChunk("function Later() Wait(0) " + call + " end", "test"));
        host->StartThread(host->GetFunctionRef("Later"));
    }
};

} // namespace

TEST_F(ScriptSaveAndLevelTest, SaveGameSavesTheProgressAtTheEndOfTheStep) {
    ASSERT_GT(RunToPlay(), 0);
    const std::string path = LevelSavePath();
    std::remove(path.c_str());
    RunInNextStep("SaveGame()");
    EXPECT_FALSE(game->saveRequested);
    Frame();
    EXPECT_FALSE(game->saveRequested) << "the request was taken";
    EXPECT_TRUE(Exists(path));
}

TEST_F(ScriptSaveAndLevelTest, LoadLevelSavesBeforeTheLevelChanges) {
    ASSERT_GT(RunToPlay(), 0);
    // The opening quest's step starts near the saloon, and its start saves: let it pass.
    for (int i = 0; i < 10; ++i) Frame();
    const std::string level = World::GetInstance()->GetLevelName();
    const std::string path = LevelSavePath();
    std::remove(path.c_str());
    // A name that leaves the game's folder changes nothing.
    RunInNextStep("LoadLevel('../" + level + "')");
    Frame();
    EXPECT_NE(GS_GamePlay::GetInstance(), nullptr);
    EXPECT_EQ(dynamic_cast<GS_ChangeLevel*>(GameStateStack::GetCurrent()), nullptr);
    EXPECT_FALSE(Exists(path));

    RunInNextStep("LoadLevel('" + level + "')");
    Frame();
    auto* change = dynamic_cast<GS_ChangeLevel*>(GameStateStack::GetCurrent());
    ASSERT_NE(change, nullptr);
    EXPECT_NE(change->GetPath().find(level), std::string::npos) << change->GetPath();
    EXPECT_FALSE(game->saveRequested);
    EXPECT_TRUE(Exists(path));
}
