// The demo's two runs over the built first level: the first starts from an empty save folder
// and goes from the continue state through the loader into play; the second starts a new game
// on the saves the first left and finds the level as the first left it.
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/KeyValueTable.h"
#include "online/TrackingManager.h"
#include "tests/support/GameTestBed.h"
#include "world/Entity.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

constexpr const char* MovedObject = "WaterTrough";

class GameDemoRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(TARNWICK_GAMEDATA_DIR), 0);
    }
    void TearDown() override {
        GameStateStack::DestroyAll();
        bed.Stop();
        ASSERT_EQ(chdir(previous), 0);
    }

    // A start of the game: the continue state, the loader's frames, then play. The frames
    // the loader took, or -1 when play never came.
    int RunToPlay() {
        game = &bed.Start();
        GameStateStack::ChangeState(new GS_Continue());
        for (int frames = 1; frames <= MaxFrames; ++frames) {
            Frame();
            if (dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())) return frames;
        }
        return -1;
    }
    void Frame() {
        bed.clock.AdvanceMs(Game::NominalStepMs);
        game->Tick();
    }
    // As a new process would: the tracking queue outlives the game, so it is emptied.
    void Restart() {
        GameStateStack::DestroyAll();
        bed.Stop();
        if (tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance())
            tracking->ClearQueuedEvents();
    }
    static int FirstStartEvents() {
        int count = 0;
        for (const std::string& event : tralo::TrackingManager::GetInstance()->GetQueuedEvents())
            if (event.find("13720") != std::string::npos) ++count;
        return count;
    }
    int32_t VersionOf(const char* name) const {
        KeyValueTable table(name);
        if (table.Load(bed.saveFolder.Path()) != 1) return -1;
        return table.GetValue(PooledString("save_version")).GetInt(0);
    }
    static Entity* Named(const char* name) {
        return World::GetInstance()->entities.FindByName(PooledString(name));
    }

    static constexpr int MaxFrames = 1000;
    char previous[PATH_MAX] = {};
    GameTestBed bed;
    Game* game = nullptr;
};

TEST_F(GameDemoRunsTest, TheFirstRunWritesTheSavesAndTheSecondContinuesFromThem) {
    ASSERT_GT(RunToPlay(), 3) << "the loader spreads its steps over several frames";
    for (const char* name :
         {"save_common", "save_quests", "save_hiddenquests", "save_hiddenquests_a04", "save_a04"})
        EXPECT_EQ(VersionOf(name), Game::SaveVersion) << name;
    KeyValueTable last(Game::LastLevelFile);
    ASSERT_EQ(last.Load(bed.saveFolder.Path()), 1);
    EXPECT_EQ(last.GetValue(PooledString("last_level")).text, "levels/a04.bquarn");
    EXPECT_EQ(FirstStartEvents(), 1);

    // Play moves an object and changes the tutorials; the deferred save keeps both.
    Entity* moved = Named(MovedObject);
    ASSERT_NE(moved, nullptr);
    const Vec3 there(3.0f, -2.0f, 1.5f);
    moved->SetTransform(there, *moved->GetRotation(), moved->GetScale());
    moved->SetEnabled(false);
    GS_GamePlay::GetInstance()->tutorialsShown = 0x9;
    game->saveRequested = true;
    Frame();
    ASSERT_FALSE(game->saveRequested) << "the player is under control";

    Restart();
    ASSERT_EQ(VersionOf("save_common"), Game::SaveVersion);
    ASSERT_GT(RunToPlay(), 3);
    EXPECT_EQ(FirstStartEvents(), 0);
    moved = Named(MovedObject);
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->GetPosition()->x, there.x);
    EXPECT_FLOAT_EQ(moved->GetPosition()->y, there.y);
    EXPECT_FLOAT_EQ(moved->GetPosition()->z, there.z);
    EXPECT_FALSE(moved->IsEnabled());
    EXPECT_EQ(GS_GamePlay::GetInstance()->tutorialsShown, 0x9u);
}

} // namespace
