// The demo's two runs over the built first level: the first starts from an empty save folder
// and goes from the continue state through the loader into play; the second starts a new game
// on the saves the first left and finds the level as the first left it.
#include "tests/app/game/DemoGameTest.h"

namespace {

constexpr const char* MovedObject = "WaterTrough";

using GameDemoRunsTest = DemoGameTest;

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
    const Vec3 there{3.0f, -2.0f, 1.5f};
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
