// The sounds and music folders: files loaded by name, once, into their groups; misses retried;
// names that would leave the folder refused.
#include "platform/AndroidLog.h"
#include "sound/SoundManager.h"
#include "tests/sound/SoundPackFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A complete mono 16-bit file of 1600 samples at 16000 Hz, a tenth of a second, so that a load can
// fail only because of its name or path.
std::string WavBytes() {
    const std::vector<int16_t> samples(1600, 700);
    const std::vector<uint8_t> wav =
        WavWriter().Fmt(WavWriter::Pcm(1, 16000, 16)).Data(Pcm16Bytes(samples)).Build();
    return std::string(wav.begin(), wav.end());
}

class SoundFileSourceTest : public SoundPackFixture {
protected:
    // The base set-up comes first because it prepares the pack folder written to here. The log is
    // cleared last, so a test sees only the lines of its own calls.
    void SetUp() override {
        SoundPackFixture::SetUp();
        // The engine resolves the folder paths inside the game folder.
        pack.UseFileFolders();
        pack.dir.Write("sounds/shot.wav", WavBytes());
        pack.dir.Write("music/theme.wav", WavBytes());
        AndroidLogClearCapture();
    }

    // The group the engine gives an emitter of the source.
    int32_t GroupOf(const DataSourceHandle& source) {
        // The group is read from a throwaway emitter, which is stopped without a fade so that
        // nothing is left playing.
        SonraEngine& engine = sounds->GetEngine();
        const EmitterHandle emitter = engine.CreateEmitter(source, 0, nullptr);
        const int32_t group = engine.GetGroup(emitter);
        engine.Stop(emitter, 0.0f);
        return group;
    }
};

TEST_F(SoundFileSourceTest, EachFolderLoadsItsFileOnceIntoItsGroup) {
    // Kept as a reference: comparing addresses below shows that the same cache entry is returned,
    // not merely an equal handle.
    const DataSourceHandle& shot = sounds->GetFileSoundData(PooledString("shot.wav"));
    ASSERT_FALSE(shot.IsInvalid());
    // The cache is keyed by the pooled name, so another case finds the same entry.
    EXPECT_EQ(&sounds->GetFileSoundData(PooledString("SHOT.WAV")), &shot);
    EXPECT_EQ(GroupOf(shot), SoundManager::SoundFileGroup);

    const DataSourceHandle& theme = sounds->GetMusicFileSoundData(PooledString("theme.wav"));
    ASSERT_FALSE(theme.IsInvalid());
    EXPECT_NE(theme, shot);
    EXPECT_EQ(&sounds->GetMusicFileSoundData(PooledString("theme.wav")), &theme);
    EXPECT_EQ(GroupOf(theme), SoundManager::MusicFileGroup);

    // Each folder serves only its own files.
    EXPECT_TRUE(sounds->GetMusicFileSoundData(PooledString("shot.wav")).IsInvalid());
    // Both files are loaded by now, so a cache shared between the folders would find them; the
    // misses show that the two are kept apart.
    EXPECT_TRUE(sounds->GetFileSoundData(PooledString("theme.wav")).IsInvalid());
}

TEST_F(SoundFileSourceTest, AFailedFileIsNotCachedAndLoadsOnceItIsThere) {
    struct Case {
        const char* name;
        const char* why;
    };
    for (const Case& c : {Case{"late.wav", "missing"}, Case{"late.txt", "unknown extension"},
                          Case{"late", "no extension"}}) {
        SCOPED_TRACE(c.why);
        const DataSourceHandle& first = sounds->GetFileSoundData(PooledString(c.name));
        EXPECT_TRUE(first.IsInvalid());
        // The address of the shared null handle shows that the miss made no cache entry of its
        // own.
        EXPECT_EQ(&first, &SoundManager::NullSource);
    }
    // The same name failed a moment ago; had that failure been cached, the new file would not be
    // found.
    pack.dir.Write("sounds/late.wav", WavBytes());
    EXPECT_FALSE(sounds->GetFileSoundData(PooledString("late.wav")).IsInvalid());
    // The bytes are a valid wave file, so only the extension can be the reason for the failure.
    pack.dir.Write("sounds/late.txt", WavBytes());
    EXPECT_TRUE(sounds->GetFileSoundData(PooledString("late.txt")).IsInvalid())
        << "the decoder comes from the extension";
}

TEST_F(SoundFileSourceTest, NamesLeavingTheFolderAreRefusedWithOneLine) {
    // Every one of these would reach "audio/click.wav" of the game folder if it were followed.
    const std::string absolute = pack.dir.Path() + "/audio/click.wav";
    // The names cover a parent step at the start, one hidden behind a subfolder, backslashes and
    // absolute paths. In "sub/../../audio/click.wav" the first ".." only leaves sub and the second
    // leaves the sounds folder.
    for (const std::string& name :
         {std::string("../audio/click.wav"), std::string("sub/../../audio/click.wav"),
          std::string("..\\audio\\click.wav"), absolute, std::string("\\audio\\click.wav")}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the two lines expected below are one from each folder.
        AndroidLogClearCapture();
        EXPECT_TRUE(sounds->GetFileSoundData(PooledString(name.c_str())).IsInvalid());
        EXPECT_TRUE(sounds->GetMusicFileSoundData(PooledString(name.c_str())).IsInvalid());
        const std::vector<AndroidLogLine> lines = AndroidLogCapture();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].text.find("refused"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[1].text.find("refused"), std::string::npos) << lines[1].text;
    }
    DataSourceHandle loaded[4];
    // Asks the engine itself, so a file that was opened and then dropped from the result would
    // still show up.
    EXPECT_EQ(sounds->GetEngine().GetAllDataSources(loaded, 4), 0) << "nothing was opened";
}

TEST_F(SoundFileSourceTest, TooLongPathsAndMissingFoldersGiveTheNullHandle) {
    // "sounds/" and a name of 1016 bytes fill 1024 bytes with the terminator; one more is refused.
    const std::string longest = std::string(1012, 'a') + ".wav";
    // No such file exists, so the handle is invalid either way; only the log tells a missing file
    // from a path that is too long.
    EXPECT_TRUE(sounds->GetFileSoundData(PooledString(longest.c_str())).IsInvalid());
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "longer than")) << "the longest path is formed";
    // One more letter makes 7 + 1017 = 1024 characters, which leaves no room for the terminator.
    const std::string tooLong = "a" + longest;
    EXPECT_TRUE(sounds->GetFileSoundData(PooledString(tooLong.c_str())).IsInvalid());
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "longer than 1023 bytes"));

    // Both files are in their folders and were not loaded in this test, so the null handles can
    // only come from the missing sources.
    sounds->SetSoundSource(nullptr);
    sounds->SetMusicSource(nullptr);
    EXPECT_TRUE(sounds->GetFileSoundData(PooledString("shot.wav")).IsInvalid());
    EXPECT_TRUE(sounds->GetMusicFileSoundData(PooledString("theme.wav")).IsInvalid());
}

TEST_F(SoundFileSourceTest, APackFileNameLeavingTheAudioFolderIsRefused) {
    SoundPackWriter writer;
    // Seen from the audio folder, this name leads to the shot.wav that SetUp wrote. The file
    // exists, so the play can fail only by being refused.
    writer.Sounds(1)
        .Sound({{"uid", "0"},
                {"label", "escape"},
                {"filename", "../sounds/shot.wav"},
                {"format", "pcm"},
                {"group", "1"}})
        .Groups(1)
        .Group({{"uid", "1"}, {"pos3d", "no"}, {"name", "sfx_ui"}});
    pack.dir.Write("escapepack", writer.Text());
    ASSERT_TRUE(sounds->GetPack().Load("escapepack"));
    AndroidLogClearCapture();
    EXPECT_EQ(sounds->PlaySound("escape", 0, 0, 0), SoundManager::NoPlayId);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused"));
    // Cleared between the two plays, so the empty log below speaks for the second one alone. A
    // pack sound's failure is remembered, whereas a folder file that failed is tried again.
    AndroidLogClearCapture();
    EXPECT_EQ(sounds->PlaySound("escape", 0, 0, 0), SoundManager::NoPlayId);
    EXPECT_TRUE(AndroidLogCapture().empty()) << "the failure stays cached";
}

} // namespace
