/*
 * Steps the music director through its start delay, exploration, action and scripted states, day
 * and night ambience, and changes of array, over the sound fixture. The surroundings come from
 * three free functions installed in SetUp and removed in TearDown, so a test steers the director
 * by flipping hostile or day and updating again. Updates pairs every director update with a Step
 * of the fixture, so the sound manager has caught up before the director looks at it next.
 */
#include "sound/MusicArray.h"
#include "sound/MusicManager.h"
#include "tests/sound/SoundPackFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// The callbacks below cannot see the fixture, so the state they answer from lives at file level;
// SetUp resets it, or one test's values would leak into the next.
bool hostile = false;
bool day = true;
bool HostileNear() {
    return hostile;
}
bool IsDay() {
    return day;
}
// A fixed step turns waits into update counts: 80 ms is two updates, 8000 ms is two hundred.
uint32_t StepMs() {
    return 40;
}

// The director over the fixture's pack: "theme" loops in the music group, "music" is a
// one-shot there, "loop" an ambience that loops, "click" a one-shot.
class MusicDirectorTest : public SoundPackFixture {
protected:
    void SetUp() override {
        SoundPackFixture::SetUp();
        hostile = false;
        day = true;
        MusicManager::SetSurroundings({&HostileNear, &IsDay, &StepMs});
        array.explorationLabel = PooledString("theme");
        array.actionLabel = PooledString("music");
        // Equal bounds take the chance out of the wait, so tests can expect exactly 8000.
        array.waitMinMs = array.waitMaxMs = 8000;
    }
    void TearDown() override {
        // The surroundings are set through the class, not the music member, so they would
        // otherwise stay in place after this fixture is gone.
        MusicManager::SetSurroundings({});
        SoundPackFixture::TearDown();
    }
    void Updates(int count) {
        for (int i = 0; i < count; ++i) {
            music.Update();
            Step();
        }
    }
    // Declared before music and therefore destroyed after it, so the director never outlives the
    // array it was given.
    MusicArray array;
    MusicManager music;
};
} // namespace

TEST_F(MusicDirectorTest, TheDefaultArrayStartsItsExplorationTrackFiveUpdatesAfterTheReset) {
    music.SetMusicArray(&array, true, false);
    music.Reset();
    // The five delay updates must start nothing at all; the sixth one starts the track.
    Updates(MusicManager::StartDelaySteps);
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 0u);
    EXPECT_FALSE(sounds->IsMusicPlaying());
    Updates(1);
    EXPECT_TRUE(sounds->IsMusicPlaying());
    EXPECT_STREQ(music.GetCurrentTrack().c_str(), "theme");
    EXPECT_EQ(music.GetWaitMs(), 8000);
}

TEST_F(MusicDirectorTest, WaitsAreDrawnBelowTheMaximumOrAreTheOneValue) {
    array.waitMinMs = 5000;
    array.waitMaxMs = 15000;
    music.SetMusicArray(&array, true, false);
    music.Reset();
    // A fixed seed makes the 200 draws the same on every run.
    srand48(3);
    // Each bound starts at the far end of the range, so the first draw already replaces both.
    int32_t low = 15000, high = 0;
    for (int i = 0; i < 200; ++i) {
        // Going through null makes the next call a real change of array, which is what draws a new
        // wait.
        music.SetMusicArray(nullptr, true, false);
        music.SetMusicArray(&array, false, true); // draws the wait from the new array
        low = std::min(low, music.GetWaitMs());
        high = std::max(high, music.GetWaitMs());
    }
    EXPECT_GE(low, 5000);
    // The minimum can be drawn but the maximum cannot: 5000 to 14999 for bounds of 5000 and 15000.
    EXPECT_LE(high, 14999);
    EXPECT_GT(high, low);
}

TEST_F(MusicDirectorTest, AHostileStartsTheActionTrackAndLeavingItReturnsToExploration) {
    music.SetMusicArray(&array, true, false);
    music.Reset();
    // Five updates use up the delay and one more starts the exploration track, so the hostile
    // interrupts music that is already playing.
    Updates(MusicManager::StartDelaySteps + 1);
    hostile = true;
    Updates(2);
    EXPECT_EQ(music.GetState(), MusicManager::Action);
    EXPECT_STREQ(music.GetCurrentTrack().c_str(), "music");
    hostile = false;
    Updates(1);
    EXPECT_EQ(music.GetState(), MusicManager::Exploration);
}

TEST_F(MusicDirectorTest, ScriptedMusicThatEndsFadesBackOverSixHundredMilliseconds) {
    music.SetMusicArray(&array, true, false);
    music.Reset();
    Updates(MusicManager::StartDelaySteps + 1);
    EXPECT_GE(music.PlayScriptMusic(PooledString("music"), 0), 0);
    // The state changes inside PlayScriptMusic, before any update.
    EXPECT_EQ(music.GetState(), MusicManager::Scripted);
    Updates(1);
    EXPECT_EQ(music.GetState(), MusicManager::Scripted);
    sounds->StopMusic(0, true); // the scripted music ends
    Step();
    // The director can only notice the end if the manager already reports silence, hence the Step
    // above and this check.
    ASSERT_FALSE(sounds->IsMusicPlaying());
    music.Update();
    EXPECT_EQ(music.GetState(), MusicManager::Exploration);
    EXPECT_EQ(music.GetExplorationFadeMs(), MusicManager::ScriptEndFadeMs);
}

TEST_F(MusicDirectorTest, DayToNightStopsTheDayAmbienceAndStartsTheNightOne) {
    music.Reset();
    Updates(MusicManager::StartDelaySteps);
    // Different labels for day and night let the played list tell which channel started; the
    // looping day sound also cannot end by itself before the switch.
    const int32_t dayId = music.PlayAmbience(PooledString("loop"), PooledString("click"), 0);
    ASSERT_GE(dayId, 0);
    Step();
    EXPECT_TRUE(sounds->IsPlaying(dayId));
    day = false;
    Updates(1);
    EXPECT_FALSE(sounds->IsPlaying(dayId));
    EXPECT_EQ(music.GetDayAmbienceId(), MusicManager::NoPlayId);
    EXPECT_GE(music.GetNightAmbienceId(), 0);
    // The night sound ends: the night channel starts again, the day one stays cleared.
    sounds->StopSound(music.GetNightAmbienceId(), 0.0f);
    Step();
    // Counted just before the update, so the one extra label below can only come from restarting
    // the night channel.
    const size_t before = played->Labels().size();
    Updates(1);
    EXPECT_EQ(music.GetDayAmbienceId(), MusicManager::NoPlayId);
    EXPECT_STREQ(played->Labels().back().c_str(), "click");
    EXPECT_EQ(played->Labels().size(), before + 1);
}

TEST_F(MusicDirectorTest, SwitchingWithStopFirstStopsTheMusicAndWaitsBeforeTheNewTrack) {
    music.SetMusicArray(&array, true, false);
    music.Reset();
    Updates(MusicManager::StartDelaySteps + 1);
    ASSERT_TRUE(sounds->IsMusicPlaying());
    // This local array is destroyed before the fixture's director; an array that goes takes itself
    // off the director, as a later test checks.
    MusicArray next;
    next.explorationLabel = PooledString("music");
    next.waitMinMs = next.waitMaxMs = 80;
    music.SetMusicArray(&next, false, true);
    EXPECT_FALSE(sounds->IsMusicPlaying()); // fading out
    EXPECT_EQ(music.GetWaitMs(), 80);
    EXPECT_STREQ(music.GetCurrentTrack().c_str(), "music");
    for (int i = 0; i < 40; ++i) Step(); // the 500 ms fade ends
    const size_t before = played->Labels().size();
    Updates(2); // 80 ms of silence
    // The switch showed the new label at once, but during the silence the current track reads
    // "none"; the third update, after 2 x 40 ms, starts it.
    EXPECT_STREQ(music.GetCurrentTrack().c_str(), "none");
    EXPECT_EQ(music.GetExplorationFadeMs(), 0);
    Updates(1);
    EXPECT_EQ(played->Labels().size(), before + 1);
    EXPECT_STREQ(played->Labels().back().c_str(), "music");
}

TEST_F(MusicDirectorTest, AnArrayThatGoesLeavesTheDirectorWithout) {
    auto* going = new MusicArray();
    going->explorationLabel = PooledString("theme");
    music.SetMusicArray(going, true, false);
    delete going;
    EXPECT_EQ(music.GetMusicArray(), nullptr);
    // Enough updates for the start delay to run out, so the silence is due to the missing array
    // and not to the delay.
    Updates(MusicManager::StartDelaySteps + 2);
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 0u);
}

TEST(MusicNoneLabel, OnlyFourLettersOfNoneInAnyCase) {
    for (const char* none : {"none", "NONE", "NoNe"}) EXPECT_TRUE(IsNoneLabel(PooledString(none)));
    // "non" and "nones" check the length at both ends, "n0ne" the letters themselves.
    for (const char* other : {"", "non", "nones", "n0ne"})
        EXPECT_FALSE(IsNoneLabel(PooledString(other))) << other;
}
