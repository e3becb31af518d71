#include "app/game/Game.h"
#include "engine/core/System.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The host's UI thread queues touches and delivers pauses while the renderer thread ticks.
TEST(GameTouchThreads, UiThreadEntriesRaceNoTick) {
    GameTestBed bed;
    Game& game = bed.Start();
    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int i = 0; i < 400; ++i) {
            game.OnTouchDown(i % 3, i, i);
            game.OnTouchMove(i % 3, i + 1, i + 1);
            game.OnTouchUp(i % 3, i + 2, i + 2);
            if (i % 50 == 0) {
                game.Pause();
                game.OnFocusGained();
                game.OnKeyUp(4);
                game.OnLowMemory(0, 0);
            }
        }
        done = true;
    });
    int frames = 0;
    while (!done || frames < 10) {
        bed.clock.AdvanceMs(40);
        game.Tick();
        ++frames;
    }
    ui.join();
    // Whatever is still queued drains within a few steps.
    for (int i = 0; i < 1000 && TouchManager::GetInstance()->GetQueuedCount() > 0; ++i)
        TouchManager::GetInstance()->Update();
    EXPECT_EQ(TouchManager::GetInstance()->GetQueuedCount(), 0u);
    EXPECT_TRUE(Game::backPressed);
}

// The host may pause while the renderer thread is still starting the game: the pause waits
// for the start-up instead of reaching singletons that are being created.
TEST(GameTouchThreads, PauseDuringStartUpWaitsForIt) {
    GameTestBed bed;
    bed.game = CreateGame();
    Game& game = *bed.game;
    std::atomic<bool> started{false};
    std::thread ui([&] {
        while (!started.load()) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) {
            game.Pause();
            game.OnFocusGained();
        }
    });
    System::SetApplication(&game, "GameTest");
    started = true;
    System::Init(true, 0);
    ui.join();
    game.Pause();
    EXPECT_TRUE(Game::IsSoundPaused());
}

TEST(GameTouchThreads, KeyBitsFromTwoThreads) {
    InputState input;
    std::thread other([&] {
        for (int i = 0; i < 32; ++i) input.SetKeyDown(i);
    });
    for (int i = 32; i < 64; ++i) input.SetKeyDown(i);
    other.join();
    EXPECT_EQ(input.GetKeyDownSet(), ~uint64_t{0});
    EXPECT_FALSE(input.SetKeyDown(64));
}

} // namespace
