/*
 * Checks the side of the music director that needs no sound pack: what Save writes, what Load
 * restores and what Reset puts back. A save is three length-prefixed strings in a fixed order, the
 * array's name, the day label and the night label.
 */
#include "sound/MusicManager.h"

#include "engine/core/MemoryStream.h"
#include "sound/MusicArray.h"

#include <gtest/gtest.h>

TEST(MusicManagerTest, SaveAndLoadCarryTheArrayAndTheAmbienceLabels) {
    MusicManager saved;
    // Constructing a manager is enough to make it the current instance.
    EXPECT_EQ(MusicManager::GetInstance(), &saved);
    static const PooledString name("forestMusic");
    MusicArray array;
    array.SetName(&name);
    saved.SetMusicArray(&array, true, false);
    saved.SetAmbienceLabels(PooledString("birds"), PooledString("crickets"));
    MemoryStream stream;
    saved.Save(stream);
    // Three 16-bit-length strings: 2 + 11, 2 + 5, 2 + 8.
    EXPECT_EQ(stream.GetSize(), 30u);

    // Saving left the position at the end of the stream, so it is rewound before loading.
    stream.Seek(0);
    MusicManager loaded;
    loaded.Load(stream);
    EXPECT_STREQ(loaded.GetMusicArrayName().c_str(), "forestMusic");
    EXPECT_STREQ(loaded.GetDayAmbience().c_str(), "birds");
    EXPECT_STREQ(loaded.GetNightAmbience().c_str(), "crickets");
    // Only labels are saved; loading starts no sound and leaves the play id unset.
    EXPECT_EQ(loaded.GetDayAmbienceId(), MusicManager::NoPlayId);
}

TEST(MusicManagerTest, NoArrayIsSavedAsAnEmptyNameAndAShortStreamLoadsWhatIsThere) {
    MusicManager saved;
    MemoryStream stream;
    saved.Save(stream);
    EXPECT_EQ(stream.GetSize(), 2u + 2u + 4u + 2u + 4u); // "", "none", "none"

    // Cut inside the day label: the night label is read from nothing.
    const uint8_t* bytes = stream.SpanBytes();
    // Six bytes hold the empty name (2), the day label's length of 4 (2) and its first two
    // letters, hence "no" below.
    MemoryStream cut(bytes, 6, PooledString("cut"));
    MusicManager loaded;
    // Labels set beforehand show that Load overwrites both, even when the stream has run out.
    loaded.SetAmbienceLabels(PooledString("a"), PooledString("b"));
    loaded.Load(cut);
    EXPECT_TRUE(loaded.GetMusicArrayName().IsEmpty());
    EXPECT_STREQ(loaded.GetDayAmbience().c_str(), "no");
    EXPECT_TRUE(loaded.GetNightAmbience().IsEmpty());
}

TEST(MusicManagerTest, ResetStartsTheDirectorOverAfterFiveUpdates) {
    MusicManager music;
    static const PooledString name("array");
    MusicArray array;
    array.SetName(&name);
    music.SetMusicArray(&array, true, false);
    music.SetAmbienceLabels(PooledString("day"), PooledString("night"));
    // Runs the delay down to 0 first, so that Reset visibly restores it.
    for (int i = 0; i < MusicManager::StartDelaySteps + 2; ++i) music.Update();
    EXPECT_EQ(music.GetStartDelay(), 0);
    music.Reset();
    EXPECT_EQ(music.GetStartDelay(), MusicManager::StartDelaySteps);
    EXPECT_EQ(music.GetExplorationFadeMs(), MusicManager::ExplorationFadeMs);
    EXPECT_STREQ(music.GetDayAmbience().c_str(), "none");
    EXPECT_STREQ(music.GetNightAmbience().c_str(), "none");
    EXPECT_STREQ(music.GetMusicArrayName().c_str(), "array"); // kept
}
