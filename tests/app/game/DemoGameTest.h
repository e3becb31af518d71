#pragma once
// A game started on the built first level, as the demo starts: from the SD game folder as the
// working directory, through the continue state and the loader into play.
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/KeyValueTable.h"
#include "gui/TouchManager.h"
#include "online/tracking/TrackingManager.h"
#include "tests/support/GameTestBed.h"
#include "world/Entity.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

class DemoGameTest : public ::testing::Test {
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
    // the loader took, or -1 when play never came. With the renderer, frames draw on the GL bed
    // the test has made.
    int RunToPlay(bool withRenderer = false) {
        game = &bed.Start(withRenderer);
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
    // A tap in HUD units (480 x 320), held two frames.
    void Tap(int x, int y) {
        TouchManager* touches = TouchManager::GetInstance();
        touches->PushTouchDown(TapPointer, x, y);
        Frame();
        Frame();
        touches->PushTouchUp(TapPointer, x, y);
        Frame();
    }
    // The first level's start script as the walk run plays it: its title and greeting dialog
    // tapped away, its scene skipped by the skip button.
    void PassTheStartScene() {
        for (int i = 0; i < 200; ++i) Frame();
        Tap(DialogX, DialogY);
        for (int i = 0; i < 100; ++i) Frame();
        Tap(DialogX, DialogY);
        for (int i = 0; i < 10; ++i) Frame();
        Tap(SkipX, SkipY);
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
    // The start script's taps: the greeting dialog and the scene's skip button.
    static constexpr int DialogX = 120, DialogY = 200;
    static constexpr int SkipX = 456, SkipY = 23;
    static constexpr int TapPointer = 3;
    char previous[PATH_MAX] = {};
    GameTestBed bed;
    Game* game = nullptr;
};
