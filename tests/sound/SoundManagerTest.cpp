/*
 * Drives one SoundManager on the fixture's small pack and checks what it plays, refuses, pauses,
 * stops and cleans up. A play call answers with an id, which leads through GetEmitter to the
 * engine's own state, so the tests compare the manager's answer with what the engine holds. The
 * engine's update threads are stopped here, so a start, pause, stop or volume is checked after
 * Step has run the engine's updates by hand. Update is the manager's own step and a separate
 * matter: it removes finished emitters.
 */
#include "sound/SoundManager.h"

#include "tests/sound/SoundPackFixture.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using SoundManagerTest = SoundPackFixture;
} // namespace

// Ids count up from 0 for each successful play. Both emitters must hold the same data handle as
// the one kept for the label, which shows that the second play reused the first one's load.
TEST_F(SoundManagerTest, InitReadsThePackAndTwoPlaysLoadOnceWithConsecutiveIds) {
    ASSERT_EQ(sounds->GetPack().FindSound("click"), 0);
    const int32_t first = sounds->PlaySound("click", 0, 0, 0);
    const int32_t second = sounds->PlaySound("click", 0, 0, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const DataSourceHandle& data = sounds->GetSoundData(PooledString("click"));
    EXPECT_EQ(sounds->GetEngine().GetData(sounds->GetEmitter(first)), data);
    EXPECT_EQ(sounds->GetEngine().GetData(sounds->GetEmitter(second)), data);
    EXPECT_EQ(sounds->GetEngine().GetUid(data), 0);
    Step();
    EXPECT_TRUE(sounds->IsPlaying(first));
    // Id 7 was never given out: asking for it answers false and an invalid emitter.
    EXPECT_FALSE(sounds->IsPlaying(7));
    EXPECT_TRUE(sounds->GetEmitter(7).IsInvalid());
}

// Three ways to fail: "nothing" has no entry in the pack, "missing" has an entry but no file, and
// the last label is empty. Each is played twice, so the second answer is given after a lookup that
// has already failed.
TEST_F(SoundManagerTest, FailuresAnswerMinusOneAndStayCached) {
    struct Case {
        const char* label;
    };
    for (const Case& c : {Case{"nothing"}, Case{"missing"}, Case{""}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sounds->PlaySound(c.label, 0, 0, 0), SoundManager::NoPlayId);
        EXPECT_TRUE(sounds->GetSoundData(PooledString(c.label)).IsInvalid());
        EXPECT_EQ(sounds->PlaySound(c.label, 0, 0, 0), SoundManager::NoPlayId);
    }
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 0u);
}

TEST_F(SoundManagerTest, SoundOffPlaysNothingAndMusicOffAnswersMinusOne) {
    // SoundEnabled rules music as well, while MusicEnabled stops only PlayMusic. Both are globals
    // that outlive the test; the fixture's Stop sets them back to true.
    SoundEnabled = false;
    EXPECT_EQ(sounds->PlaySound("click", 0, 0, 0), SoundManager::NoPlayId);
    EXPECT_EQ(sounds->PlayMusic(PooledString("music"), 0), SoundManager::NoPlayId);
    SoundEnabled = true;
    MusicEnabled = false;
    EXPECT_EQ(sounds->PlayMusic(PooledString("music"), 0), SoundManager::NoPlayId);
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 0u);
    MusicEnabled = true;
    // The id is 0 because the refused plays before it used none up.
    EXPECT_EQ(sounds->PlayMusic(PooledString("music"), 0), 0);
}

// The manager keeps nothing of the labels it is asked for: a recorder sees those asked for while
// it is installed, sound off included, and none from before it came or after it went.
TEST_F(SoundManagerTest, ARecorderSeesTheLabelsAskedForOnlyWhileItIsInstalled) {
    constexpr size_t Plays = 100000;
    // The fixture's recorder has listened since Start and must go first, or the manager would not
    // be without one. The fixture's pointer "played" aims into this optional, so it may not be
    // used in this test from here on.
    pack.played.reset();
    SoundEnabled = false;
    for (size_t i = 0; i < Plays; ++i) sounds->PlaySound("click", 0, 0, 0);
    {
        PlayedSounds recorder(*sounds);
        EXPECT_TRUE(recorder.Labels().empty());
        for (size_t i = 0; i < Plays; ++i) sounds->PlaySound("click", 0, 0, 0);
        EXPECT_EQ(recorder.Labels().size(), Plays);
        recorder.Clear();
        sounds->PlaySound("loop", 0, 0, 0);
        // "loop" was asked for with sound off and "nothing" cannot be played, yet both are
        // recorded in the order of the calls: the recorder hears requests, not successes.
        SoundEnabled = true;
        sounds->PlaySound("pick", 0, 0, 0);
        sounds->PlaySound("nothing", 0, 0, 0);
        sounds->PlayMusic(PooledString("music"), 0);
        EXPECT_EQ(recorder.Labels(),
                  (std::vector<std::string>{"loop", "pick", "nothing", "music"}));
    }
    // A recorder that went is called no more (the sanitizer build sees a call into it).
    for (size_t i = 0; i < Plays; ++i) sounds->PlaySound("nothing", 0, 0, 0);
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 2u) << "the event's sound and the music";
}

// "click" is in group 1 (pos3d "no"), so its position is dropped and the emitter is placed
// relative at 0. "loop" is in group 2 (pos3d "yes") and keeps the position given.
TEST_F(SoundManagerTest, PlacementFollowsTheGroupsMode) {
    SonraEngine& engine = sounds->GetEngine();
    const int32_t flat = sounds->PlaySound(PooledString("click"), Vec3{5, 6, 7}, 0);
    const int32_t placed = sounds->PlaySound(PooledString("loop"), Vec3{5, 6, 7}, 0);
    float x = 0, y = 0, z = 0;
    // Starts at -1, which is neither expected answer, so a query that wrote nothing would fail the
    // check.
    int32_t relative = -1;
    engine.Get3DEmitterPosition(sounds->GetEmitter(flat), &x, &y, &z);
    engine.Get3DEmitterParameteri(sounds->GetEmitter(flat), 0, &relative);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(relative, 1);
    engine.Get3DEmitterPosition(sounds->GetEmitter(placed), &x, &y, &z);
    engine.Get3DEmitterParameteri(sounds->GetEmitter(placed), 0, &relative);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(z, 7.0f);
    EXPECT_EQ(relative, 0);
    float ref = 0, max = 0;
    // Parameter 2 is read as the reference distance and 1 as the maximum; 10 and 40 are the values
    // the pack gives "loop".
    engine.Get3DEmitterParameterf(sounds->GetEmitter(placed), 2, &ref);
    engine.Get3DEmitterParameterf(sounds->GetEmitter(placed), 1, &max);
    EXPECT_EQ(ref, 10.0f);
    EXPECT_EQ(max, 40.0f);
}

TEST_F(SoundManagerTest, AnEventPlaysOneOfItsSounds) {
    // Seeds the C library's drand48 family so that draws from it repeat from run to run. The check
    // accepts either sound, so it does not depend on the sequence.
    srand48(7);
    for (int i = 0; i < 6; ++i) {
        const int32_t id = sounds->PlaySound("pick", 0, 0, 0);
        ASSERT_GE(id, 0);
        // Goes from play id to emitter to data to uid, since the id does not tell which sound was
        // chosen. The event lists the uids 0 and 1, "click" and "loop".
        const int32_t uid =
            sounds->GetEngine().GetUid(sounds->GetEngine().GetData(sounds->GetEmitter(id)));
        EXPECT_TRUE(uid == 0 || uid == 1) << uid;
    }
}

// The first Update cleans up, the next four do not, and the sixth does again. In between, a
// stopped sound is no longer playing but its id still finds a valid emitter.
TEST_F(SoundManagerTest, AStoppedSoundKeepsItsIdUntilTheCleanUpOnEveryFifthStep) {
    const int32_t id = sounds->PlaySound("loop", 0, 0, 0);
    Step();
    ASSERT_TRUE(sounds->IsPlaying(id));
    sounds->Update(40); // the first clean-up: the sound plays on
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 1u);
    sounds->StopSound(id, 0.0f);
    // The engine has to carry out the stop before the updates are counted, because the clean-up
    // leaves a sound that still plays.
    Step();
    EXPECT_FALSE(sounds->IsPlaying(id));
    for (int step = 1; step < 5; ++step) {
        sounds->Update(40);
        EXPECT_FALSE(sounds->GetEmitter(id).IsInvalid()) << step;
    }
    sounds->Update(40);
    EXPECT_TRUE(sounds->GetEmitter(id).IsInvalid());
}

TEST_F(SoundManagerTest, MusicPausesAndStopsApartFromTheOtherSounds) {
    SonraEngine& engine = sounds->GetEngine();
    // Music is told apart by group: "music" is in group 3, which the pack's mask "MUSIC" covers,
    // and "loop" is in group 2.
    const int32_t music = sounds->PlayMusic(PooledString("music"), 0);
    const int32_t loop = sounds->PlaySound("loop", 0, 0, 0);
    Step();
    sounds->PauseMusic();
    Step();
    EXPECT_EQ(engine.GetStatus(sounds->GetEmitter(music)), SoundManager::PausedStatus);
    EXPECT_TRUE(sounds->IsPlaying(loop));
    sounds->StopMusic(0, false); // leaves paused music alone
    Step();
    EXPECT_EQ(engine.GetStatus(sounds->GetEmitter(music)), SoundManager::PausedStatus);
    // With true as the second argument the stop takes paused music too, which the call above
    // passed over.
    sounds->StopMusic(0, true);
    sounds->StopSounds(true);
    Step();
    EXPECT_TRUE(engine.IsDone(sounds->GetEmitter(music)));
    EXPECT_FALSE(sounds->IsPlaying(loop));
}

TEST_F(SoundManagerTest, VolumesGoToTheMusicMaskAndItsComplement) {
    SonraEngine& engine = sounds->GetEngine();
    struct Case {
        int32_t percent;
        float gain;
    };
    // The gain is the percentage over 100 with a ceiling of 2: 150 gives 1.5, but 250 gives 2.0
    // and not 2.5.
    for (const Case& c : {Case{100, 1.0f}, Case{150, 1.5f}, Case{250, 2.0f}, Case{40, 0.4f}}) {
        sounds->SetMusicVolume(c.percent, 0);
        EXPECT_FLOAT_EQ(sounds->GetMusicGain(), c.gain) << c.percent;
    }
    sounds->SetMusicVolume(40, 0);
    sounds->SetSfxVolume(100, 0);
    Step();
    // Group 3 lies in the music mask and gets 0.4; group 1 lies outside it and gets the effects
    // volume.
    EXPECT_FLOAT_EQ(engine.GetGroupGain(3), 0.4f);
    EXPECT_FLOAT_EQ(engine.GetGroupGain(1), 1.0f);
}

TEST_F(SoundManagerTest, TheSoundsDistancesAndLoopFlagComeFromThePack) {
    const struct {
        const char* label;
        float ref, max;
        bool loops;
    } cases[] = {
        {"loop", 10.0f, 40.0f, true},      {"click", 1.0f, FLT_MAX, false},
        {"nothing", 1.0f, FLT_MAX, false}, {"theme", 1.0f, FLT_MAX, true},
        {"native", 1.0f, FLT_MAX, true}, // an interactive music file always loops
    };
    // A sound without distances in the pack, and a label that is not in the pack, both answer 1
    // and FLT_MAX; the unknown label does not loop. "native" loops although its entry has no loop
    // attribute.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const PooledString label(c.label);
        EXPECT_EQ(sounds->GetSoundRefDistance(label), c.ref);
        EXPECT_EQ(sounds->GetSoundMaxDistance(label), c.max);
        EXPECT_EQ(sounds->IsSoundLooping(label), c.loops);
    }
}

// "theme" and "music" play the same file, music.wav, but are two sounds with their own labels, so
// stopping one must leave the other playing.
TEST_F(SoundManagerTest, StoppingMusicByLabelTakesOnlyThatSoundsUnpausedEmitters) {
    SonraEngine& engine = sounds->GetEngine();
    const int32_t theme = sounds->PlaySound("theme", 0, 0, 0);
    const int32_t music = sounds->PlaySound("music", 0, 0, 0);
    const int32_t loop = sounds->PlaySound("loop", 0, 0, 0);
    Step();
    sounds->StopMusicByLabel(PooledString("nothing"), 0);
    sounds->StopMusicByLabel(PooledString("loop"), 0); // not music
    Step();
    EXPECT_TRUE(sounds->IsPlaying(loop));
    // The capitals do not matter here: "THEME" stops "theme".
    sounds->StopMusicByLabel(PooledString("THEME"), 0);
    Step();
    EXPECT_FALSE(sounds->IsPlaying(theme));
    EXPECT_TRUE(sounds->IsPlaying(music));
    sounds->PauseMusic();
    Step();
    // The label matches, but the emitter is paused and so stays as it is.
    sounds->StopMusicByLabel(PooledString("music"), 0);
    Step();
    EXPECT_EQ(engine.GetStatus(sounds->GetEmitter(music)), SoundManager::PausedStatus);
}

TEST_F(SoundManagerTest, GroupsAndLoopingSoundsPauseApart) {
    SonraEngine& engine = sounds->GetEngine();
    const int32_t click = sounds->PlaySound("click", 0, 0, 0);
    const int32_t loop = sounds->PlaySound("loop", 0, 0, 0);
    const int32_t theme = sounds->PlaySound("theme", 0, 0, 0);
    Step();
    // Asks the engine for the paused status instead of negating IsPlaying, since a sound that has
    // ended does not play either and would pass for paused.
    auto paused = [&](int32_t id) {
        return engine.GetStatus(sounds->GetEmitter(id)) == SoundManager::PausedStatus;
    };
    sounds->PauseGroup("SFX_WORLD"); // names are exact
    sounds->PauseGroup("nothing");
    Step();
    EXPECT_FALSE(paused(loop));
    sounds->PauseGroup("sfx_world");
    Step();
    EXPECT_TRUE(paused(loop));
    EXPECT_FALSE(paused(click));
    sounds->ResumeGroup("sfx_world");
    Step();
    EXPECT_FALSE(paused(loop));
    // The looping pair: the world's loop, neither the one-shot nor the looping music.
    sounds->PauseLoopingSounds();
    Step();
    EXPECT_TRUE(paused(loop));
    EXPECT_FALSE(paused(click));
    EXPECT_FALSE(paused(theme));
    sounds->ResumeLoopingSounds();
    Step();
    EXPECT_TRUE(sounds->IsPlaying(loop));
}
