#pragma once
// The short state after the host restored a lost OpenGL context. While it is active the frame
// loop renders and updates it alone: it pauses the sound and shows the host's progress
// indicator, rebuilds every GPU object in its second update and returns to the previous state
// in its third, resuming the sound. No touch made meanwhile reaches the game.
#include "app/game/GameState.h"
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class GS_Interrupt : public GameState, public InstanceHolder<GS_Interrupt> {
public:
    static constexpr int32_t PauseMenu = 3;
    static constexpr int32_t LockPuzzleMenu = 10;

    // Sets the instance and the active flag, shows the progress indicator and pauses all sound
    // unless it is paused already.
    GS_Interrupt();
    ~GS_Interrupt() override;

    static bool IsActive() { return active; }

    void Enter() override {}
    void Leave() override {}
    void Update() override;
    void Render() override {}

    bool IsDone() const { return done; }
    int32_t GetUpdateCount() const { return updateCount; }

    // Tells the lock-puzzle board that an interruption happened while it was open; the board
    // clears it when it closes the menus.
    static bool lockPuzzleInterrupted;

private:
    void OpenPauseMenu();
    void RebuildGpuObjects();
    // Unpauses the World and gives a ready player the bonus of the time away.
    void ResumeLevel();
    void Finish();

    static bool active;

    int32_t updateCount = 0;
    bool done = false;
};
