// The sound manager on the game thread, playing, moving, pausing and stopping sounds and music
// through sound players, while the engine's two update threads step and a third thread drains
// the mix.
#include "sound/SoundEventPlayer.h"
#include "sound/SoundManager.h"
#include "tests/sound/SoundPackFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
constexpr int Rounds = 200;

// The engine gets its driver from a plain function pointer, which can carry no state, so the
// factory leaves the driver here for the drain thread.
std::atomic<CaptureDriver*> capture{nullptr};

SonraDriver* MakeDrainedDriver() {
    auto* driver = new CaptureDriver();
    capture = driver;
    return driver;
}

// Polls until the condition holds; false after about five seconds.
template <class Condition>
bool Eventually(Condition condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

TEST(SoundManagerThreads, TheGameThreadPlaysStopsAndPausesBesideTheEngineThreads) {
    TestSoundPack pack;
    pack.Start(true, MakeDrainedDriver);
    SoundManager& sounds = *pack.sounds;
    std::atomic<bool> draining{true};
    // Must start after pack.Start, because the loop uses the driver pointer without testing it for
    // null.
    std::thread drain([&] {
        while (draining) {
            capture.load()->Capture(256);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    {
        // The players live in this inner block so that they are gone before pack.Stop deletes the
        // manager.
        SoundEventPlayer ambience, clicks;
        ambience.SetLabel(PooledString("loop"));
        clicks.SetLabel(PooledString("pick"));
        for (int round = 0; round < Rounds; ++round) {
            // x runs from 0 to 59 and starts over, passing the loop's distances 10 and 40. The
            // periods below share no common factor, so the calls keep meeting in new combinations.
            ambience.Update(Vec3{float(round % 60), 0, 0});
            if (round % 3 == 0) clicks.Play(Vec3{1, 2, 3}, round % 2 ? 10 : -1);
            if (round % 10 == 0) sounds.PlayMusic(PooledString("theme"), 20);
            if (round % 17 == 0) sounds.StopMusicByLabel(PooledString("theme"), 0);
            if (round % 11 == 0) sounds.PauseSounds(round % 2 == 0);
            if (round % 11 == 4) sounds.ResumeSounds();
            if (round % 13 == 0) sounds.PauseMusic();
            if (round % 13 == 6) sounds.ResumeMusic();
            if (round % 7 == 0) sounds.PauseLoopingSounds();
            if (round % 7 == 3) sounds.ResumeLoopingSounds();
            if (round % 19 == 0) sounds.PauseGroup("sfx_world");
            if (round % 19 == 9) sounds.ResumeGroup("sfx_world");
            if (round % 23 == 0) ambience.StopAll(0);
            sounds.IsMusicPlaying();
            sounds.Update(40);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(sounds.GetPlayingSoundCount(), 0u);
    }
    // Passing true matters: music is last paused in round 195 and sounds in round 198, and their
    // resumes would come in rounds 201 and 202, after the loop's end.
    sounds.StopSounds(true);
    sounds.StopMusic(0, true);
    EXPECT_TRUE(Eventually([&] {
        // Update belongs inside the poll, as it is what removes ended emitters from the count.
        sounds.Update(200);
        return sounds.GetPlayingSoundCount() == 0;
    })) << "every stopped emitter ends and is cleaned up";
    // The drain thread has to be joined before Stop destroys the engine whose driver it reads.
    draining = false;
    drain.join();
    pack.Stop();
}
