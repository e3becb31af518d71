#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "render/effects/TextureManager.h"
#include "scene/animation/AnimationCache.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the logic steps the stack gives it and the step length each one saw.
class StepCounter : public GameState {
public:
    void Enter() override {}
    void Leave() override {}
    void Update() override { steps.push_back(Game::GetInstance()->GetStepTime().ms); }
    void Render() override { ++frames; }

    std::vector<uint32_t> steps;
    int frames = 0;
};

class GameFrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = &bed.Start();
        counter = new StepCounter();
        GameStateStack::ChangeState(counter);
        // The first frame finds the time base at 0: three steps, the rest dropped.
        game->Tick();
        EXPECT_EQ(counter->steps.size(), 3u);
        EXPECT_EQ(game->GetTimeBaseMs(), bed.clock.NowMs());
        counter->steps.clear();
    }
    size_t Frame(int64_t ms) {
        bed.clock.AdvanceMs(ms);
        size_t before = counter->steps.size();
        game->Tick();
        return counter->steps.size() - before;
    }

    GameTestBed bed;
    Game* game = nullptr;
    StepCounter* counter = nullptr;
};

TEST_F(GameFrameLoopTest, RealTimeIsConsumedInFortyMillisecondUnits) {
    EXPECT_EQ(Frame(100), 2u);
    EXPECT_EQ(bed.clock.NowMs() - game->GetTimeBaseMs(), 20); // carried
    EXPECT_EQ(Frame(20), 1u);
    EXPECT_EQ(game->GetTimeBaseMs(), bed.clock.NowMs());
    EXPECT_EQ(Frame(200), 3u);
    EXPECT_EQ(game->GetTimeBaseMs(), bed.clock.NowMs()); // 80 dropped
    EXPECT_EQ(Frame(39), 0u);
    EXPECT_EQ(bed.clock.NowMs() - game->GetTimeBaseMs(), 39);
    EXPECT_EQ(Frame(1), 1u);
    EXPECT_EQ(counter->frames, 6);
}

TEST_F(GameFrameLoopTest, StepLengthRampsBackToForty) {
    // The set-up frame pulled the step from 40 to 32 (target 0); the next sets the target to 40.
    EXPECT_EQ(game->GetStepMs(), 32);
    std::vector<int32_t> ramp;
    for (int i = 0; i < 9; ++i) {
        Frame(40);
        ramp.push_back(game->GetStepMs());
    }
    EXPECT_EQ(ramp, (std::vector<int32_t>{33, 34, 35, 36, 37, 38, 39, 40, 40}));
    // The logic sees the step length, whatever real time a step consumed.
    EXPECT_EQ(counter->steps.front(), 33u);
    EXPECT_EQ(counter->steps.back(), 40u);
    EXPECT_EQ(game->GetFrameLogicMs(), 40);
}

TEST_F(GameFrameLoopTest, LargeClockValuesStayExact) {
    // Clock values near 2^41 ms would wrap 32-bit fields and make every frame drop time.
    bed.clock.Set(int64_t{2} << 31, 0);
    game->Tick();
    EXPECT_EQ(Frame(100), 2u);
    EXPECT_EQ(bed.clock.NowMs() - game->GetTimeBaseMs(), 20);
}

TEST_F(GameFrameLoopTest, LowMemoryPurgesOnceAtTheNextTick) {
    TextureManager* textures = TextureManager::GetInstance();
    int before = textures->GetUnloadUnusedCount();
    game->OnLowMemory(0, 0);
    EXPECT_EQ(game->GetMemoryPurgeCounter(), 1000);
    Frame(40);
    EXPECT_EQ(textures->GetUnloadUnusedCount(), before + 1);
    EXPECT_EQ(textures->GetLastUnusedFrames(), 5);
    EXPECT_EQ(AnimationCache::GetInstance()->GetUnloadCount(), 1);
    EXPECT_EQ(game->GetMemoryPurgeCounter(), 8);
    for (int i = 0; i < 12; ++i) Frame(40);
    EXPECT_EQ(textures->GetUnloadUnusedCount(), before + 1);
    EXPECT_EQ(game->GetMemoryPurgeCounter(), 0);
}

} // namespace
