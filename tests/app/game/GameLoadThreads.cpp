// The host's UI thread pauses, suspends and refocuses the game while the renderer thread loads
// a level and starts playing it: every entry waits for the tick in progress.
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_LoadLevel.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/support/GameTestBed.h"
#include "tests/world/LevelFileFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <unistd.h>

namespace {

// The renderer's side is this test's own thread, which ticks the game, while a second thread plays
// the host's UI. The fixture level holds one folder with fifty entities, 10 to 59, all of type 1.
TEST(GameLoadThreads, UiThreadPausesDuringLoadingRaceNoTick) {
    RegisterBuiltinObjectClasses();
    TempDir sd;
    LevelFile file;
    FolderRecordDesc root;
    for (int32_t i = 0; i < 50; ++i)
        root.children.push_back(EntityChild(1, 10 + i, file.S("deco" + std::to_string(i))));
    file.level.roots = {FolderRoot(0, root)};
    file.level.types = {{1, file.S("deco"), 0}};
    const std::vector<uint8_t> bytes = file.Bytes();
    sd.Write("levels/a04.bquarn", std::string(bytes.begin(), bytes.end()));
    char previous[PATH_MAX] = {};
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The level was written under the temporary folder as levels/a04.bquarn, so the working
    // directory moves there before the game starts and looks for it.
    ASSERT_EQ(chdir(sd.Path().c_str()), 0);
    {
        GameTestBed bed;
        Game& game = bed.Start();
        std::atomic<bool> done{false};
        std::thread ui([&] {
            // Each round ends with the refocus, so whatever the interleaving with the ticks, the
            // last entry leaves the game resumed.
            for (int i = 0; i < 300; ++i) {
                game.Pause();
                game.Suspend();
                game.OnFocusGained();
            }
            done = true;
        });
        int frames = 0;
        // Ticking goes on until the UI thread has finished and the gameplay state exists; the cap
        // of 5000 frames keeps a load that never completes from hanging the test.
        while ((!done || !GS_GamePlay::GetInstance()) && frames < 5000) {
            bed.clock.AdvanceMs(Game::NominalStepMs);
            game.Tick();
            ++frames;
        }
        ui.join();
        EXPECT_NE(GS_GamePlay::GetInstance(), nullptr);
        ASSERT_NE(World::GetInstance(), nullptr);
        EXPECT_FALSE(World::GetInstance()->paused) << "the last entry was a refocus";
        bed.Stop();
    }
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
