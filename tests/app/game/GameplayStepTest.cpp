// What the application's frame hands the level in play: the step length the World's passes
// count, and the World's purge when the host reports low memory.
#include "engine/core/PooledString.h"
#include "engine/core/StringPool.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

using GameplayStepTest = DemoGameplayTest;

TEST_F(GameplayStepTest, TheWorldCountsTheApplicationsStepLength) {
    World* world = World::GetInstance();
    Frame();
    EXPECT_EQ(world->logicStepMs, Game::NominalStepMs);
    // Slow motion at half speed: the step shrinks towards 20 ms over a few frames.
    game->slowMotionMs = -1;
    game->timeScale = 0.5f;
    game->timeScaleMs = 60000;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LT(game->GetStepMs(), Game::NominalStepMs);
    EXPECT_EQ(world->logicStepMs, game->GetStepMs());
}

TEST_F(GameplayStepTest, LowMemoryPurgesTheWorldsCaches) {
    { PooledString unused("a text no handle keeps after this line"); }
    const size_t entries = StringPool::Get().EntryCount();
    game->OnLowMemory(0, 0);
    Frame();
    EXPECT_LT(StringPool::Get().EntryCount(), entries);
}

} // namespace
