/*
 * Loads one short WAVE file through the loading functions and asks the engine how each sound ended
 * up held. The fixture installs a capture driver, initializes the shared engine and stops its
 * update threads, so the source step runs only where a test calls UpdateSourcesThreaded. That
 * makes the states before and after a step visible one at a time. The extension test needs no
 * engine and stands apart from the fixture.
 */
#include "audio/SonraFileLoading.h"

#include "audio/DataSource.h"
#include "audio/DecoderInterface.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraEngine.h"
#include "audio/StreamInterface.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/TempDir.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
SonraDriver* MakeCapture() {
    return new CaptureDriver();
}

class SonraFileLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory goes in before the engine is fetched and initialized, so that it is already
        // in place when a driver is wanted.
        SetSonraDriverFactory(MakeCapture);
        engine = GetSonraEngine();
        engine->Initialize();
        // A running source thread could make a deferred source ready between the load and the
        // first IsReady, and the flags test would then fail at random.
        engine->StopUpdateThreads();
        // 800 mono samples at 32000 Hz last 0.025 s, the duration checked below.
        const std::vector<int16_t> samples(800, 1200);
        const std::vector<uint8_t> bytes =
            WavWriter().Fmt(WavWriter::Pcm(1, 32000, 16)).Data(Pcm16Bytes(samples)).Build();
        wav = dir.Write("tone.wav", std::string(bytes.begin(), bytes.end()));
    }
    void TearDown() override {
        // The engine is shared by the whole process, so it is destroyed after each test to give
        // the next one a fresh start.
        DestroySonraEngine();
        SetSonraDriverFactory(nullptr);
    }

    DataSource* Find(const DataSourceHandle& handle) {
        return SonraEngineInternalCell().load()->FindDataSource(handle);
    }

    TempDir dir;
    std::string wav;
    SonraEngine* engine = nullptr;
};
} // namespace

TEST(SonraFileExtension, OnlyTheFourThreeLetterNamesAfterTheLastDotCount) {
    struct Case {
        const char* path;
        int32_t type;
    };
    // Only the text after the last dot is compared: "dir.wav/file" leaves "wav/file", which is no
    // match. The byte 0xC1 is 'A' with its top bit set, and it must not pass for the letter when
    // case is ignored.
    for (const Case& c :
         {Case{"a.wav", 1}, Case{"music/Theme.OGG", 2}, Case{"x.Mpc", 3}, Case{"s.sNx", 4},
          Case{"a.ogg.wav", 1}, Case{"a.wav.ogg", 2}, Case{"a.wave", -1}, Case{"a.wa", -1},
          Case{"wav", -1}, Case{"dir.wav/file", -1}, Case{"a.w\xc1v", -1}, Case{"a.", -1},
          Case{nullptr, -1}})
        EXPECT_EQ(DecoderTypeFromExtension(c.path), c.type) << (c.path ? c.path : "null");
}

TEST_F(SonraFileLoadingTest, TheFlagsChooseHowTheSoundIsHeld) {
    struct Case {
        uint32_t flags;
        int32_t streamType;
        int32_t decoderType;
        bool readyAtOnce;
    };
    // Bit 0x10000 puts readiness off until a source step. Of the low bits, 1 keeps the file in
    // memory with its WAVE decoder, 2 holds raw samples, and 0 streams from the file. With 3 both
    // bits are set and 1 wins.
    for (const Case& c : {Case{0x10001, MemoryBufferStream, MSWavDecoderType, false},
                          Case{0x10002, MemoryBufferStream, RawDecoderType, false},
                          Case{0x10000, CFileStream, MSWavDecoderType, false},
                          Case{3, MemoryBufferStream, MSWavDecoderType, true},
                          Case{1, MemoryBufferStream, MSWavDecoderType, true},
                          Case{2, MemoryBufferStream, RawDecoderType, true},
                          Case{0, CFileStream, MSWavDecoderType, true}}) {
        SCOPED_TRACE(c.flags);
        DataSourceHandle handle = LoadDataSourceFromFileAutoEx(wav.c_str(), 3, c.flags);
        ASSERT_FALSE(handle.IsInvalid());
        EXPECT_EQ(engine->IsReady(handle), c.readyAtOnce);
        engine->UpdateSourcesThreaded();
        ASSERT_TRUE(engine->IsReady(handle));
        DataSource* source = Find(handle);
        EXPECT_EQ(source->GetStream()->GetStreamType(), c.streamType);
        EXPECT_EQ(source->GetDecoder()->GetDecoderType(), c.decoderType);
        EXPECT_EQ(source->GetGroupId(), 3);
        EXPECT_NEAR(engine->GetDuration(handle), 800.0 / 32000, 1e-6);
    }
}

TEST_F(SonraFileLoadingTest, FilesThatCannotLoadLeaveNoDataSource) {
    const std::string empty = dir.Write("empty.wav", "");
    const std::string missing = dir.File("missing.wav");
    EXPECT_TRUE(LoadDataSourceFromFileToRAM(empty.c_str(), MSWavDecoderType, 0).IsInvalid());
    EXPECT_TRUE(LoadDataSourceFromFileToRAM(missing.c_str(), MSWavDecoderType, 0).IsInvalid());
    EXPECT_TRUE(
        LoadDataSourceFromFileToRawSource(missing.c_str(), MSWavDecoderType, 0).IsInvalid());
    EXPECT_TRUE(LoadDataSourceFromFileAuto(dir.File("tone.wave").c_str(), 0).IsInvalid());
    EXPECT_TRUE(LoadDataSourceFromFileAutoEx("noextension", 0, 1).IsInvalid());
    // A WAVE file named as Ogg Vorbis opens but does not decode.
    const std::string misnamed = dir.File("tone.ogg");
    // The rename takes tone.wav away, so nothing after this line may load it.
    std::rename(wav.c_str(), misnamed.c_str());
    EXPECT_TRUE(LoadDataSourceFromFileAutoEx(misnamed.c_str(), 0, 1).IsInvalid());
    // The count is taken after a step, which gives sources that nothing refers to the chance to
    // go.
    engine->UpdateSourcesThreaded();
    DataSourceHandle all[4];
    EXPECT_EQ(engine->GetAllDataSources(all, 4), 0);
}

TEST_F(SonraFileLoadingTest, TheDecodedSourceOutlivesTheFileAndItsStreamedSource) {
    DataSourceHandle decoded = LoadDataSourceFromFileToRawSource(wav.c_str(), MSWavDecoderType, 1);
    DataSourceHandle held = LoadDataSourceFromFileToRAM(wav.c_str(), MSWavDecoderType, 1);
    // The file goes before the source step runs, so neither source can depend on opening the path
    // again later.
    std::remove(wav.c_str());
    engine->UpdateSourcesThreaded();
    DataSourceHandle all[4];
    EXPECT_EQ(engine->GetAllDataSources(all, 4), 2) << "the streamed source went";
    EXPECT_TRUE(engine->IsReady(decoded));
    EXPECT_TRUE(engine->IsReady(held));
}
