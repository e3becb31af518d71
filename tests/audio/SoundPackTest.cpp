/*
 * Writes sound pack files with SoundPackWriter, loads them and checks what the pack answers about
 * sounds, groups, banks, events and masks. Most tests share one sample pack, whose sections leave
 * some slots unfilled on purpose. Others build a small pack around a single rule, such as repeated
 * labels or entries out of range. Event tests depend on the order of calls, because each pick
 * changes what the event can give next until it is reset.
 */
#include "audio/SoundPack.h"

#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/SoundPackWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
using Damage = SoundPackWriter::Damage;

class SoundPackTest : public ::testing::Test {
protected:
    // The log capture is shared between tests, so it is emptied first and a line found later comes
    // from the current test.
    void SetUp() override { AndroidLogClearCapture(); }

    // Writes the pack, damaged if asked, and loads it into the same SoundPack under the same file
    // name. A second call in one test therefore shows what a reload does to the earlier content.
    bool Load(const SoundPackWriter& writer, Damage damage = Damage::None) {
        path = dir.Write("soundpack", writer.Text(damage));
        return pack.Load(path.c_str());
    }

    // Sounds 0..2 in group 1 (3D), an event of each type over them.
    static SoundPackWriter Sample() {
        // Some slots stay empty for the tests: sound 3, group 2 and bank 1. Event params hold the
        // no-repeat count and then the probability, so "5;0" asks for five and never plays. Values
        // may be separated by spaces or commas.
        SoundPackWriter writer;
        writer.Sounds(4)
            .Sound({{"uid", "0"},
                    {"label", "step"},
                    {"format", "pcm"},
                    {"group", "1"},
                    {"loop", "yes"},
                    {"mingainmod", "0.8"}})
            .Sound({{"uid", "1"},
                    {"label", "shot"},
                    {"format", "ogg"},
                    {"loop", "true"},
                    {"bank", "2"},
                    {"priority", "7"},
                    {"loadingflags", "load to ram"}})
            .Sound({{"uid", "2"},
                    {"label", "Horse"},
                    {"filename", "a/horse.wav"},
                    {"customparam", "one;two;three"},
                    {"customparamqty", "2"}})
            .Groups(3)
            .Group({{"uid", "1"}, {"pos3d", "yes"}, {"bus", "sfx"}, {"name", "World"}})
            .Group({{"uid", "3"}, {"pos3d", "relative"}, {"name", "Menu"}})
            .GroupMask("music", "6")
            .Banks(2)
            .Bank({{"uid", "2"},
                   {"maxplaybacks", "4"},
                   {"threshold", "3"},
                   {"name", "guns"},
                   {"behaviour", "steal lowest priority"}})
            .Events(4)
            .Event({{"uid", "0"},
                    {"label", "shuffle"},
                    {"type", "random"},
                    {"value", "0 1,2"},
                    {"params", "2"}})
            .Event({{"uid", "1"}, {"label", "list"}, {"type", "playlist"}, {"value", "2,0,1"}})
            .Event({{"uid", "2"},
                    {"label", "never"},
                    {"type", "random"},
                    {"value", "0"},
                    {"params", "5;0"}})
            .Event({{"uid", "3"}, {"label", "typeless"}, {"value", "0 1 2"}, {"params", "5"}});
        return writer;
    }

    TempDir dir;
    std::string path;
    SoundPack pack;
};
} // namespace

TEST_F(SoundPackTest, SectionSizesGiveTheSlots) {
    ASSERT_TRUE(Load(Sample()));
    EXPECT_EQ(pack.GetSoundSlotCount(), 4);
    // The size of the bank section is its highest uid, so 2 gives slots 0 to 2. The four sounds,
    // by contrast, give exactly four slots.
    EXPECT_EQ(pack.GetBankSlotCount(), 3);
    SoundGroupInfo group;
    // The sample has no entry for group 0, yet it exists, just as bank 0 does.
    for (int32_t uid : {0, 1, 3}) EXPECT_TRUE(pack.GetGroupInfo(uid, &group)) << uid;
    EXPECT_FALSE(pack.GetGroupInfo(2, &group)) << "never filled";
    EXPECT_FALSE(pack.GetGroupInfo(4, &group));
    EXPECT_EQ(pack.FindGroup("Menu"), 3);
    int32_t threshold = 0, maximum = 0, behaviour = 0;
    EXPECT_TRUE(pack.GetBank(0, &threshold, &maximum, &behaviour)) << "slot 0 always exists";
    EXPECT_EQ(behaviour, NoStealBehaviour);
    // The largest int32_t, so the default bank sets no practical limit on playbacks.
    EXPECT_EQ(maximum, 2147483647);
    EXPECT_FALSE(pack.GetBank(1, &threshold, &maximum, &behaviour));
    int32_t uid = -1;
    ASSERT_TRUE(pack.GetBank("guns", &uid, &threshold, &maximum, &behaviour));
    EXPECT_EQ(uid, 2);
    EXPECT_EQ(threshold, 3);
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(behaviour, 1);
}

TEST_F(SoundPackTest, SoundAttributesAreReadAsWritten) {
    ASSERT_TRUE(Load(Sample()));
    SoundParams step;
    // The lookup ignores case, while the label comes back as it was written.
    ASSERT_TRUE(pack.GetSoundParams("STEP", &step));
    EXPECT_STREQ(step.label, "step");
    EXPECT_TRUE(step.loop) << "a value beginning with y";
    // Position and bus come from group 1, not from the sound's own entry.
    EXPECT_EQ(step.pos3d, 1);
    EXPECT_STREQ(step.bus, "sfx");
    // Giving mingainmod alone is enough to switch random gain on. No pitch attribute is given, so
    // random pitch stays off.
    EXPECT_TRUE(step.randomGain);
    EXPECT_FLOAT_EQ(step.minGain, 0.8f);
    EXPECT_FALSE(step.randomPitch);

    const char* file = nullptr;
    int32_t format = 0, group = 0, bank = 0, mode = 0, uid = 0;
    ASSERT_TRUE(pack.GetSoundFile("shot", &uid, &file, &format, &group, &bank, &mode));
    EXPECT_STREQ(file, "shot.ogg") << "from the label and the format";
    EXPECT_EQ(format, 2);
    EXPECT_EQ(bank, 2);
    EXPECT_EQ(mode, 1);
    SoundParams shot;
    ASSERT_TRUE(pack.GetSoundParams(1, &shot));
    EXPECT_FALSE(shot.loop) << "a value beginning with t";
    EXPECT_FALSE(shot.randomGain);
    EXPECT_EQ(shot.priority, 7);

    ASSERT_TRUE(pack.GetSoundFile(2, &file, &format, &group, &bank, &mode));
    EXPECT_STREQ(file, "a/horse.wav");
    // Without a format attribute the result is -1. It is not worked out from the .wav in the file
    // name.
    EXPECT_EQ(format, -1);
    SoundInfo info;
    ASSERT_TRUE(pack.GetSoundInfo(2, &info));
    // The text has three items but the quantity says 2, so index 1 gives "two" and index 2 is
    // refused although "three" was written. A refused index also sets the text to null.
    EXPECT_EQ(info.customCount, 2);
    const char* text = nullptr;
    EXPECT_TRUE(pack.GetSoundCustomParam(2, 1, &text));
    EXPECT_STREQ(text, "two");
    EXPECT_FALSE(pack.GetSoundCustomParam(2, 2, &text));
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(pack.GetSoundCustomParam(2, -1, &text));
    EXPECT_FALSE(pack.GetSoundInfo(3, &info)) << "slot 3 was never filled";
}

// Sounds and events are found whatever the case, but groups and masks only by their exact name.
// The mask starts at 99 to show that a failed lookup overwrites it with 0.
TEST_F(SoundPackTest, NamesCompareByTheirOwnRules) {
    ASSERT_TRUE(Load(Sample()));
    EXPECT_EQ(pack.FindSound("HORSE"), 2);
    EXPECT_EQ(pack.FindEvent("LIST"), 1);
    EXPECT_EQ(pack.FindGroup("world"), -1);
    EXPECT_EQ(pack.FindGroup("World"), 1);
    uint32_t mask = 99;
    EXPECT_FALSE(pack.GetGroupMask("MUSIC", &mask));
    EXPECT_EQ(mask, 0u);
    EXPECT_TRUE(pack.GetGroupMask("music", &mask));
    EXPECT_EQ(mask, 6u);
}

TEST_F(SoundPackTest, ALaterSoundWithTheSameLabelIsFound) {
    SoundPackWriter writer;
    // Both bells share one name when case is ignored, and the later one, slot 1, takes it. When
    // horn then refills slot 0, dropping that slot's old label must not remove the name that now
    // belongs to slot 1.
    writer.Sounds(3)
        .Sound({{"uid", "0"}, {"label", "Bell"}})
        .Sound({{"uid", "1"}, {"label", "bell"}})
        .Sound({{"uid", "2"}, {"label", "drum"}})
        .Sound({{"uid", "2"}, {"label", "gong"}})
        .Sound({{"uid", "0"}, {"label", "horn"}});
    ASSERT_TRUE(Load(writer));
    EXPECT_EQ(pack.FindSound("BELL"), 1) << "refilling slot 0 leaves the later bell";
    EXPECT_EQ(pack.FindSound("drum"), -1) << "a refilled slot forgets its first label";
    EXPECT_EQ(pack.FindSound("gong"), 2);
    EXPECT_EQ(pack.FindSound("horn"), 0);
}

TEST_F(SoundPackTest, RandomEventsDoNotRepeatTheirLastPicks) {
    ASSERT_TRUE(Load(Sample()));
    for (long seed : {1L, 7L, 42L}) {
        // Picks draw on the C library's drand48 family, so a fixed seed makes each run repeatable.
        srand48(seed);
        std::vector<int32_t> picks;
        for (int i = 0; i < 30; ++i) {
            int32_t sound = -1;
            ASSERT_TRUE(pack.PickEventSound("shuffle", &sound));
            picks.push_back(sound);
        }
        // The event holds three sounds and a no-repeat count of 2. After two picks just one sound
        // is free, so every later pick must differ from both before it.
        for (size_t i = 2; i < picks.size(); ++i) {
            EXPECT_NE(picks[i], picks[i - 1]) << seed << " at " << i;
            EXPECT_NE(picks[i], picks[i - 2]) << seed << " at " << i;
        }
        EXPECT_EQ(pack.GetEventSoundCount(0), 1) << "two wait in the history";
        // A reset returns the two waiting sounds to the pool, 1 + 2 = 3, and the next seed starts
        // from a full one.
        EXPECT_TRUE(pack.ResetEvent(0));
        EXPECT_EQ(pack.GetEventSoundCount(0), 3);
    }
}

TEST_F(SoundPackTest, WithoutANoRepeatCountARandomPickMayRepeat) {
    SoundPackWriter writer;
    writer.Sounds(2)
        .Sound({{"uid", "0"}})
        .Sound({{"uid", "1"}})
        .Events(1)
        .Event({{"uid", "0"}, {"label", "e"}, {"type", "random"}, {"value", "0 1"}});
    ASSERT_TRUE(Load(writer));
    srand48(3);
    bool repeated = false;
    // Starts at a value that is neither a sound nor the -1 of an empty pick, so the first pick
    // cannot count as a repeat.
    int32_t previous = -2;
    for (int i = 0; i < 40; ++i) {
        int32_t sound = -1;
        ASSERT_TRUE(pack.PickEventSound(0, &sound));
        repeated = repeated || sound == previous;
        previous = sound;
    }
    EXPECT_TRUE(repeated);
    // With no params nothing waits in a history, so the pool still has both sounds after 40 picks.
    EXPECT_EQ(pack.GetEventSoundCount(0), 2);
}

TEST_F(SoundPackTest, PlaylistsWrapAndRestartAfterAReset) {
    ASSERT_TRUE(Load(Sample()));
    std::vector<int32_t> picks;
    for (int i = 0; i < 4; ++i) {
        int32_t sound = -1;
        ASSERT_TRUE(pack.PickEventSound(1, &sound));
        picks.push_back(sound);
    }
    // The fourth pick wraps to the start. Without the reset below the next would be 0, so getting
    // 2 shows that the position went back.
    EXPECT_EQ(picks, (std::vector<int32_t>{2, 0, 1, 2}));
    ASSERT_TRUE(pack.ResetEvent(1));
    int32_t sound = -1;
    ASSERT_TRUE(pack.PickEventSound(1, &sound));
    EXPECT_EQ(sound, 2);
}

TEST_F(SoundPackTest, EventParamsAreHeldToTheirLimits) {
    ASSERT_TRUE(Load(Sample()));
    EXPECT_TRUE(AndroidLogContains("SONRA", "Playback probability of never is 0"));
    SoundEventInfo info;
    ASSERT_TRUE(pack.GetEventInfo(3, &info));
    // The no-repeat count is cut to the number of sounds in the event: 5 becomes 3 here, and 1 for
    // event 2, which has a single sound. With no second number in params the probability is 100.
    EXPECT_EQ(info.noRepeat, 3) << "5 on three sounds";
    EXPECT_EQ(info.probability, 100);
    ASSERT_TRUE(pack.GetEventInfo(2, &info));
    EXPECT_EQ(info.noRepeat, 1);
    EXPECT_EQ(info.probability, 0);
    for (int i = 0; i < 20; ++i) {
        int32_t sound = 5;
        // The return value says whether the event exists, and the sound says whether anything
        // plays. A probability of 0 therefore gives true with -1, and starting at 5 proves that
        // the -1 was written. An unknown event returns false.
        EXPECT_TRUE(pack.PickEventSound("never", &sound));
        EXPECT_EQ(sound, -1);
    }
    int32_t sound = 5;
    EXPECT_TRUE(pack.PickEventSound("typeless", &sound)) << "a typeless event plays nothing";
    EXPECT_EQ(sound, -1);
    EXPECT_FALSE(pack.PickEventSound("nosuch", &sound));
    SoundParams params;
    EXPECT_FALSE(pack.GetSoundOrEventParams("typeless", &params));
    EXPECT_TRUE(pack.GetSoundOrEventParams("list", &params));
    // For a playlist the parameters are those of a sound in it, here 2, the first in the list.
    EXPECT_EQ(params.uid, 2);
}

TEST_F(SoundPackTest, BadEntriesAndSectionsAreSkippedWithALine) {
    SoundPackWriter writer;
    // Two slots allow uids 0 and 1 only. Bank 258 and group 257 are 256 + 2 and 256 + 1, so cut to
    // one byte they would look like valid numbers. They have to be refused before any narrowing.
    // Group 31 and bank 15 are accepted.
    writer.Sounds(2)
        .Sound({{"label", "nouid"}})
        .Sound({{"uid", "2"}, {"label", "beyond"}})
        .Sound({{"uid", "-1"}, {"label", "negative"}})
        .Sound({{"uid", "0"}, {"label", "wrapbank"}, {"bank", "258"}})
        .Sound({{"uid", "0"}, {"label", "wrapgroup"}, {"group", "257"}})
        .Sound({{"uid", "1"},
                {"label", "kept"},
                {"group", "31"},
                {"bank", "15"},
                {"customparam", "a"},
                {"customparamqty", "1000"}})
        .Groups(std::nullopt)
        .Group({{"uid", "0"}})
        .Banks(1)
        .Bank({{"uid", "2"}, {"name", "beyond"}})
        .Events(1)
        .Event({{"uid", "1"}, {"label", "beyond"}});
    // The load as a whole still succeeds, because a bad entry costs only itself.
    ASSERT_TRUE(Load(writer));
    for (const char* label : {"nouid", "beyond", "negative", "wrapbank", "wrapgroup"})
        EXPECT_EQ(pack.FindSound(label), -1) << label;
    EXPECT_EQ(pack.FindSound("kept"), 1);
    SoundInfo info;
    ASSERT_TRUE(pack.GetSoundInfo(1, &info));
    EXPECT_EQ(info.customCount, 1) << "held to the items present";
    EXPECT_EQ(info.group, 31);
    SoundGroupInfo group;
    EXPECT_FALSE(pack.GetGroupInfo(0, &group)) << "a section without a size has no slots";
    SoundParams params;
    // GetSoundInfo works without the group, but the full parameters include values from it, so
    // they fail when the group has no slot.
    EXPECT_FALSE(pack.GetSoundParams(1, &params)) << "its group does not exist";
    EXPECT_EQ(pack.FindBank("beyond"), -1);
    EXPECT_EQ(pack.FindEvent("beyond"), -1);
    EXPECT_TRUE(AndroidLogContains("SONRA", "without a uid"));
    EXPECT_TRUE(AndroidLogContains("SONRA", "has no size"));
    EXPECT_TRUE(AndroidLogContains("SONRA", "out of range"));
}

// The old content is gone even though the new file could not be read, so a caller cannot fall back
// on the earlier sounds after a failed load. Group masks are the exception and survive.
TEST_F(SoundPackTest, AFailedLoadEmptiesThePackButKeepsTheMasks) {
    ASSERT_TRUE(Load(Sample()));
    EXPECT_FALSE(Load(Sample(), Damage::Unclosed));
    EXPECT_EQ(pack.FindSound("step"), -1);
    EXPECT_EQ(pack.GetSoundSlotCount(), 0);
    uint32_t mask = 0;
    EXPECT_TRUE(pack.GetGroupMask("music", &mask));
    EXPECT_FALSE(Load(Sample(), Damage::NoRoot));
    EXPECT_FALSE(pack.Load(dir.File("missing").c_str()));
    EXPECT_FALSE(pack.Load(nullptr));
    SoundPackWriter huge;
    huge.Sounds(2000000000).Sound({{"uid", "0"}});
    // The size is ignored rather than failing the load, which leaves no slot for the entry with
    // uid 0.
    EXPECT_TRUE(Load(huge));
    EXPECT_EQ(pack.GetSoundSlotCount(), 0) << "a hostile size is refused";
}

TEST_F(SoundPackTest, EventDataResetsTheEventFirst) {
    ASSERT_TRUE(Load(Sample()));
    int32_t sound = -1;
    pack.PickEventSound(1, &sound);
    SoundEventData data;
    // The pick above moved the playlist past 2, so the next would have been 0. Asking for the
    // event data puts it back to the start, which makes this call more than a plain read.
    ASSERT_TRUE(pack.GetEventData(1, &data));
    EXPECT_EQ(data.pool->size(), 3u);
    EXPECT_EQ(*data.type, PlaylistEvent);
    ASSERT_TRUE(pack.PickEventSound(1, &sound));
    EXPECT_EQ(sound, 2) << "the playlist starts again";
}
