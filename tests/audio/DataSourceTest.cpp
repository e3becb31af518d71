/*
 * Drives the engine through EngineTestBed to check how data sources load, report their state,
 * convert and die. A load in one of the explicit modes returns a handle first and finishes its
 * work in a later bed.Step(), so the tests look at the source on both sides of that step. Releases
 * and dropped handles also take effect in a step. Sources are kept alive by handles and by
 * emitters, which is why the tests choose with care when each handle goes away.
 */
#include "audio/DataSource.h"
#include "audio/DecoderInterface.h"
#include "audio/StreamCFile.h"
#include "audio/StreamInterface.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/EngineTestBed.h"
#include "tests/support/SineGenerator.h"
#include "tests/support/TempDir.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t Rate = EngineTestBed::Rate;

// Fills a local vector and returns how many handles were written, so the result tops out at 16.
// The vector dies on return, so counting does not keep a source alive into the next step.
int32_t SourceCount(SonraEngineInternal& engine) {
    std::vector<DataSourceHandle> handles(16);
    return engine.GetAllDataSources(handles.data(), int32_t(handles.size()));
}

class DataSourceTest : public ::testing::Test {
protected:
    // The captured log outlives a single test. Without this, a line logged by an earlier test
    // could satisfy AndroidLogContains or spoil the check for an empty log.
    void SetUp() override { AndroidLogClearCapture(); }

    SonraEngineInternal& Engine() { return bed.Engine(); }

    EngineTestBed bed;
};

TEST_F(DataSourceTest, UnknownOrEmptyTypesGiveAnInvalidHandleAndFreeTheStream) {
    // 64 frames of 2 channels at 2 bytes a sample make the 256 bytes given below.
    const std::vector<int16_t> sound = ConstantWave(100, 64, 2);
    StreamMemoryBufferParams bytes{reinterpret_cast<const uint8_t*>(sound.data()), 256, true,
                                   false};
    TrackParams format{2, Rate, 16, 64};
    struct Case {
        int32_t stream, decoder;
    };
    // The first two cases vary the stream type, the other three the decoder type on stream type 0,
    // so either lookup must be able to refuse the load by itself.
    for (const Case& c : {Case{9, 0}, Case{-1, 0}, Case{0, 5}, Case{0, 17}, Case{0, -1}}) {
        EXPECT_TRUE(Engine().LoadDataSource(c.stream, &bytes, c.decoder, &format, 0).IsInvalid())
            << c.stream << " " << c.decoder;
        EXPECT_TRUE(
            Engine().LoadDataSourceAsync(c.stream, &bytes, c.decoder, &format, 0, 1).IsInvalid());
    }
    EXPECT_TRUE(AndroidLogCapture().empty()) << "no line for unknown types";
}

TEST_F(DataSourceTest, AFormatWithoutChannelsFailsAtOnceOrInTheStreamedLoad) {
    // Equal bytes hold no RIFF header, so the decoder finds no format in them.
    const std::vector<uint8_t> garbage(64, 0x5a);
    StreamMemoryBufferParams bytes{garbage.data(), int32_t(garbage.size()), true, false};
    EXPECT_TRUE(Engine().LoadDataSource(0, &bytes, MSWavDecoderType, nullptr, 0).IsInvalid());
    EXPECT_TRUE(AndroidLogContains("SONRA", "Could not create DataSource"));

    // The streamed load has not read the data yet, so the failure shows in the step's log and in
    // IsReady instead of in the returned handle.
    DataSourceHandle streamed =
        Engine().LoadDataSourceAsync(0, &bytes, MSWavDecoderType, nullptr, 0, LoadStreamed);
    bed.Step();
    EXPECT_TRUE(AndroidLogContains("SONRA", "Unable to load data source"));
    EXPECT_FALSE(Engine().IsReady(streamed));
    EXPECT_TRUE(Engine().CreateEmitter(streamed, 0).IsInvalid());
    EXPECT_EQ(SourceCount(Engine()), 1) << "kept while its handle lives";
    // Overwriting the last handle drops the reference, but the source leaves the count in the step
    // that follows.
    streamed = DataSourceHandle();
    bed.Step();
    EXPECT_EQ(SourceCount(Engine()), 0) << "dies when next taken off the deferred list";
}

// Ready does not imply playable here: after the step the source reports ready, yet its duration is
// 0 and both ways of making an emitter are refused.
TEST_F(DataSourceTest, ModeThreeIsReadyWithoutAFormatAndRefusesEmitters) {
    DataSourceHandle source = bed.LoadWav(ConstantWave(10, 100, 1), 1, Rate, 0, 3);
    EXPECT_FALSE(Engine().IsReady(source));
    bed.Step();
    EXPECT_TRUE(Engine().IsReady(source));
    EXPECT_EQ(Engine().GetDuration(source), 0.0f);
    EXPECT_TRUE(Engine().CreateEmitter(source, 0).IsInvalid());
    EXPECT_TRUE(Engine().CreateEmitterAsync(source, 0).IsInvalid());
}

TEST_F(DataSourceTest, DurationIsFramesOverRateOnceReady) {
    // 44100 frames at 22050 Hz last 2 seconds; the channel count must not enter the sum.
    const std::vector<int16_t> sound = ConstantWave(10, 2 * 22050, 2);
    EXPECT_FLOAT_EQ(Engine().GetDuration(bed.LoadWav(sound, 2, 22050)), 2.0f);
    // Without a mode the load is complete on return. With LoadIntoMemory the duration stays 0
    // until the step.
    DataSourceHandle waiting = bed.LoadWav(sound, 2, 22050, 0, LoadIntoMemory);
    EXPECT_EQ(Engine().GetDuration(waiting), 0.0f);
    bed.Step();
    EXPECT_FLOAT_EQ(Engine().GetDuration(waiting), 2.0f);
    EXPECT_EQ(Engine().GetDuration(DataSourceHandle()), 0.0f);
}

// The captured mix of the sound played once from a source loaded in the mode (-1: at once).
std::vector<int16_t> PlayedThrough(int32_t mode, const std::vector<int16_t>& sound) {
    // A bed for each call keeps sound and timing of one mode out of the next capture.
    EngineTestBed bed;
    DataSourceHandle source = bed.LoadWav(sound, 2, Rate, 0, mode);
    // Finishes the load in the deferred modes. The immediate mode takes the same step, so the
    // captured blocks line up sample for sample.
    bed.Step();
    EmitterHandle emitter = bed.Engine().CreateEmitter(source, 0);
    bed.Engine().Play(emitter, false, 0.0f);
    std::vector<int16_t> out;
    // Eight steps of a tenth of a second cover the half second of sound and some silence after it.
    for (int i = 0; i < 8; ++i) {
        const std::vector<int16_t> block = bed.StepAndCapture();
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST(DataSourceLoadTest, EveryLoadModePlaysTheSameSamples) {
    const std::vector<int16_t> sound = SineWave(440.0, Rate, Rate / 2, 8000.0, 2);
    const std::vector<int16_t> atOnce = PlayedThrough(-1, sound);
    // Guards the comparison below, which silence in every mode would also pass.
    ASSERT_GT(EngineTestBed::Peak(atOnce), 7000);
    for (int32_t mode : {LoadStreamed, LoadIntoMemory, LoadDecoded})
        EXPECT_EQ(PlayedThrough(mode, sound), atOnce) << "mode " << mode;
}

TEST_F(DataSourceTest, ADecodedLoadKeepsOnlyTheBytesDecoded) {
    // The raw format claims 1000 frames over 100 frames of bytes.
    const std::vector<int16_t> sound = ConstantWave(100, 100, 2);
    StreamMemoryBufferParams bytes{reinterpret_cast<const uint8_t*>(sound.data()), 400, true,
                                   false};
    // At 1000 Hz the claimed 1000 frames would last 1 second. The 400 bytes hold 100 frames, hence
    // the 0.1 seconds expected after decoding.
    TrackParams claimed{2, 1000, 16, 1000};
    DataSourceHandle decoded =
        Engine().LoadDataSourceAsync(0, &bytes, RawDecoderType, &claimed, 0, LoadDecoded);
    bed.Step();
    ASSERT_TRUE(Engine().IsReady(decoded));
    EXPECT_FLOAT_EQ(Engine().GetDuration(decoded), 0.1f);
}

TEST_F(DataSourceTest, ReleaseByMaskTakesTheGroupsSourcesNewOnesIncluded) {
    const std::vector<int16_t> sound = ConstantWave(10, 100, 1);
    DataSourceHandle old3 = bed.LoadPcm(sound, 1, Rate, 3);
    DataSourceHandle old1 = bed.LoadPcm(sound, 1, Rate, 1);
    bed.Step();
    // A mask of 0 selects no group, so both sources survive the step.
    Engine().ReleaseDatasource(0u);
    bed.Step();
    EXPECT_TRUE(Engine().IsValid(old3));
    EXPECT_TRUE(Engine().IsValid(old1));

    // Loaded after the last step and released before the next, so the mask has to reach a source
    // that no step has handled yet.
    DataSourceHandle new3 = bed.LoadPcm(sound, 1, Rate, 3);
    // The group id is the bit position: group 3 is mask 8, which leaves group 1 alone.
    Engine().ReleaseDatasource(1u << 3);
    bed.Step();
    EXPECT_FALSE(Engine().IsValid(old3));
    EXPECT_FALSE(Engine().IsValid(new3));
    EXPECT_TRUE(Engine().IsValid(old1));
    EXPECT_EQ(Engine().GetUid(old3), -1) << "the dangling value";
}

TEST_F(DataSourceTest, ConversionsNeedAReadySource) {
    const std::vector<int16_t> sound = SineWave(300.0, Rate, Rate / 4, 5000.0, 2);
    DataSourceHandle waiting = bed.LoadWav(sound, 2, Rate, 4, LoadIntoMemory);
    // A conversion of an unfinished source is refused and does not force the load to finish.
    EXPECT_TRUE(Engine().ConvertToRawSource(waiting).IsInvalid());
    EXPECT_TRUE(Engine().ConvertToRamBufferSource(waiting).IsInvalid());
    EXPECT_FALSE(Engine().IsReady(waiting));
    bed.Step();
    ASSERT_TRUE(Engine().IsReady(waiting));

    // Converted sources are ready at once, with no step in between.
    DataSourceHandle raw = Engine().ConvertToRawSource(waiting);
    DataSourceHandle copy = Engine().ConvertToRamBufferSource(waiting);
    ASSERT_TRUE(Engine().IsReady(raw));
    ASSERT_TRUE(Engine().IsReady(copy));
    EXPECT_FLOAT_EQ(Engine().GetDuration(raw), Engine().GetDuration(waiting));
    EXPECT_FLOAT_EQ(Engine().GetDuration(copy), Engine().GetDuration(waiting));
    // Single-threaded here: no lock is needed to look inside.
    EXPECT_EQ(Engine().FindDataSource(raw)->GetDecoder()->GetDecoderType(), RawDecoderType);
    // The raw conversion changes the decoder type, while the memory copy keeps the WAV decoder.
    // The raw source also inherits group 4.
    EXPECT_EQ(Engine().FindDataSource(copy)->GetDecoder()->GetDecoderType(), MSWavDecoderType);
    EXPECT_EQ(Engine().FindDataSource(raw)->GetGroupId(), 4);
}

TEST_F(DataSourceTest, ACopyOfAShortenedFileHoldsOnlyTheBytesRead) {
    const std::vector<uint8_t> bytes = WavWriter()
                                           .Fmt(WavWriter::Pcm(2, uint32_t(Rate), 16))
                                           .Data(Pcm16Bytes(ConstantWave(300, Rate / 4, 2)))
                                           .Build();
    TempDir folder;
    const std::string path = folder.Write("tone.wav", std::string(bytes.begin(), bytes.end()));
    DataSourceHandle file =
        Engine().LoadDataSource(CFileStream, path.c_str(), MSWavDecoderType, nullptr, 0);
    ASSERT_TRUE(Engine().IsReady(file));
    const size_t shortened = bytes.size() / 2;
    // Cut after the load has read the header, so the source still expects the full size and the
    // copy runs short.
    std::filesystem::resize_file(path, shortened);

    DataSourceHandle copy = Engine().ConvertToRamBufferSource(file);
    EXPECT_TRUE(AndroidLogContains("SONRA", "Stream conversion error"));
    // The short read is logged, but the caller still gets a source, sized by the bytes that
    // arrived.
    ASSERT_TRUE(Engine().IsValid(copy));
    EXPECT_EQ(Engine().FindDataSource(copy)->GetStream()->GetSize(), int32_t(shortened));
}

TEST_F(DataSourceTest, AReleasedSourceDiesWithItsEmittersAtTheNextSourceStep) {
    DataSourceHandle source = bed.LoadPcm(ConstantWave(1000, Rate, 2), 2);
    // An explicit release wins over references: both handles turn invalid although neither was
    // dropped.
    DataSourceHandle second = source;
    EmitterHandle emitter = Engine().CreateEmitter(source, 0);
    Engine().Play(emitter, true, 0.0f);
    bed.Step();
    Engine().ReleaseDatasource(source);
    bed.Step();
    EXPECT_FALSE(Engine().IsValid(source));
    EXPECT_FALSE(Engine().IsValid(second));
    EXPECT_FALSE(Engine().IsValid(emitter));
}

TEST_F(DataSourceTest, ASourceWithoutHandlesLivesUntilItsLastEmitterDies) {
    // Held by pointer so that the one handle can be destroyed in the middle of the test.
    auto source =
        std::make_unique<DataSourceHandle>(bed.LoadPcm(ConstantWave(1000, Rate / 5, 2), 2));
    EmitterHandle emitter = Engine().CreateEmitter(*source, 0);
    Engine().Play(emitter, false, 0.0f);
    source.reset();
    for (int i = 0; i < 6; ++i) bed.StepAndCapture();
    // No handle is left, so the emitter alone holds the source, even after its sound has ended.
    EXPECT_EQ(SourceCount(Engine()), 1);
    EXPECT_TRUE(Engine().IsValid(Engine().GetData(emitter)));
    EXPECT_TRUE(Engine().IsDone(emitter)) << "the 0.2 s sound has ended";

    // Two steps leave room for the emitter to die first and then the source it held.
    emitter = EmitterHandle();
    bed.Step();
    bed.Step();
    EXPECT_EQ(SourceCount(Engine()), 0);
}
} // namespace
