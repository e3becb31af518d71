// The music player's read paths: samples per block of the IMA coding, the layouts each ADPCM
// coding refuses, a start inside a later block, a block with a bad predictor, and a segment's
// blocks wrapped as WAVE and decoded by sox to the same samples.
#include "audio/NativeMixAccumulator.h"
#include "audio/NativeSubDecoderAdpcm.h"
#include "platform/AndroidLog.h"
#include "tests/audio/NativeMusicFixture.h"
#include "tests/support/TempDir.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
// Checks how the player turns stored blocks into samples, mostly with a file of one tone and one
// state built by WholeTone. Layouts are judged right after loading, from the format and the
// samples per block that the player reports. Reading is judged by calling SetState and then
// Decode, against a reference decoding, a damaged block or the output of sox. The accumulator has
// no fixture to release it here, so tests that decode at length release it themselves.
constexpr const char* OddBlockWarning = "Block size of adpcm is not compatible with 3 channels";

// One state whose one entry plays segment 0 from its first to its last frame.
SnxDescription WholeTone(const SnxWriter::Format& format, std::vector<int32_t> cues = {}) {
    SnxDescription music;
    music.format = format;
    music.tones = {{440, 3000, std::move(cues)}};
    music.playlists = {{0, 1}};
    music.groups = {{0, 0, 0, 1, 10}};
    // The two flags after the segment ask for the pre-roll and the tail, so cues passed in do not
    // shorten what is played.
    music.entries = {{0, 0, 0, 0, 1, 1, 1, 0}};
    music.states = {{0, "only"}};
    return music;
}

int32_t SamplesPerBlock(const LoadedMusic& music) {
    // The cast gives null for a player that is not an ADPCM one, and the result is then 0.
    const auto* adpcm = dynamic_cast<const NativeSubDecoderAdpcm*>(music.player.get());
    return adpcm ? adpcm->SamplesPerBlock() : 0;
}

// A block starts with 4 bytes per channel that already hold one sample, and the rest holds two
// samples per byte. Mono: (256 - 4) * 2 + 1 = 505. Stereo: (512 - 8) * 2 / 2 + 1 = 505. Three
// channels: (256 - 12) * 2 / 3 + 1 = 163, rounded down. There the 244 bytes do not divide into
// whole groups of 12, and the layout is still accepted with a warning.
TEST(NativeReadPath, ImaSamplesPerBlockFollowBlockSizeAndChannels) {
    struct Case {
        int16_t channels;
        int16_t blockSize;
        int32_t samplesPerBlock;
        bool warns;
    };
    for (const Case& c :
         {Case{1, 256, 505, false}, Case{2, 512, 505, false}, Case{3, 256, 163, true}}) {
        SCOPED_TRACE(c.channels);
        // Lines captured earlier would otherwise count for this case.
        AndroidLogClearCapture();
        LoadedMusic music(
            BuildSnx(WholeTone({NativeImaAdpcmFormat, c.channels, 8000, c.blockSize, 4})));
        ASSERT_TRUE(music.player);
        EXPECT_EQ(SamplesPerBlock(music), c.samplesPerBlock);
        EXPECT_EQ(music.player->GetFormat().channels, c.channels);
        EXPECT_EQ(AndroidLogContains("SONRA", OddBlockWarning), c.warns);
    }
}

TEST(NativeReadPath, AdpcmLayoutsOutsideTheBlockDecodersAreRefused) {
    struct Case {
        const char* what;
        int16_t tag;
        int16_t channels;
        int16_t blockSize;
        uint16_t samplesPerBlock; // MS-ADPCM only
    };
    // The sizes for 3 and 9 channels are 256 bytes per channel, so it is the channel count that is
    // refused there. The headers take 7 bytes in mono MS-ADPCM and 8 in stereo IMA, so a block of
    // 6 cannot hold either.
    for (const Case& c : {Case{"MS-ADPCM of 3 channels", NativeMsAdpcmFormat, 3, 768, 500},
                          Case{"MS-ADPCM of 0 samples per block", NativeMsAdpcmFormat, 1, 256, 0},
                          Case{"MS-ADPCM block below its header", NativeMsAdpcmFormat, 1, 6, 2},
                          Case{"IMA block below its header", NativeImaAdpcmFormat, 2, 6, 0},
                          Case{"IMA of 9 channels", NativeImaAdpcmFormat, 9, 2304, 0}}) {
        SCOPED_TRACE(c.what);
        SnxWriter writer;
        writer.AudioFormat({c.tag, c.channels, 8000, c.blockSize, 4});
        if (c.tag == NativeMsAdpcmFormat) writer.MsAdpcmExtension(c.samplesPerBlock, {{256, 0}});
        writer.Segments({{0, uint32_t(c.blockSize), 100}});
        writer.Playlists({{0, 1}}).Groups({{0, 0, 0, 1, 10}}).Entries({{0, 0, 0, 0}});
        writer.States({{0, "only"}});
        // One zeroed block is enough, as nothing gets decoded. The file still parses and a player
        // is made; the refusal shows as a format of 0 channels and 0 Hz.
        LoadedMusic music(writer.SampleData(std::vector<uint8_t>(size_t(c.blockSize))).Build());
        ASSERT_TRUE(music.parsed);
        ASSERT_TRUE(music.player);
        EXPECT_EQ(music.player->GetFormat().channels, 0);
        EXPECT_EQ(music.player->GetFormat().sampleRate, 0u);
    }
}

TEST(NativeReadPath, AStartInsideALaterBlockReadsThatBlockAndSkipsIntoIt) {
    // Entry cue 1000 with 505 frames per block: block 1, 495 frames into it.
    SnxDescription description = WholeTone(MusicFormat(NativeImaAdpcmFormat), {1000});
    description.entries = {{0, 0, 0, 0, 0, 1, 1, 0}};
    LoadedMusic music(BuildSnx(description));
    ASSERT_TRUE(music.player);
    music.player->SetState(0);
    EXPECT_EQ(music.player->GetState().main.framePosition, 1000);
    // The byte position is the start of block 1, not the place of frame 1000 within it, because a
    // block can be decoded only from its header on.
    EXPECT_EQ(music.player->GetState().main.bytePosition, 256);
    // The 600 frames take the last 10 of block 1, the 505 of block 2 and 85 of block 3, so the
    // skip must apply to the first block alone.
    EXPECT_EQ(music.Decode(600), FrameRange(music.Reference(0), 1000, 1600, 1));
    ReleaseNativeMixAccumulator();
}

TEST(NativeReadPath, AnMsAdpcmBlockWithABadPredictorEndsTheMusic) {
    SnxDescription description = WholeTone(MusicFormat(NativeMsAdpcmFormat));
    std::vector<uint8_t> bytes = BuildSnx(description);
    // Loaded just to learn where the sample data starts, since the header decides that offset.
    LoadedMusic probe(bytes);
    ASSERT_TRUE(probe.parsed);
    // The first block's predictor index, one past the seven pairs.
    bytes[probe.file.header.sampleDataOffset] = 7;
    LoadedMusic music(bytes);
    ASSERT_TRUE(music.player);
    music.player->SetState(0);
    EXPECT_TRUE(music.Decode(1024).empty());
    EXPECT_FALSE(music.player->IsPlaying());
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which the size check in the sox test
    // then reports.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool RunQuietly(const std::string& command) {
    // The shell returns a non-zero status for a missing program too, so this also serves to find
    // out whether sox is installed.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(NativeReadPath, SegmentBlocksWrappedAsWaveDecodeThroughSoxToTheSameSamples) {
    if (!RunQuietly("sox --version")) GTEST_SKIP() << "sox is missing";
    TempDir dir;
    for (int16_t tag : {NativeImaAdpcmFormat, NativeMsAdpcmFormat}) {
        for (int16_t channels : {int16_t(1), int16_t(2)}) {
            SCOPED_TRACE(testing::Message() << tag << " " << channels);
            LoadedMusic music(BuildSnx(WholeTone(MusicFormat(tag, channels))));
            ASSERT_TRUE(music.player);
            music.player->SetState(0);
            std::vector<int16_t> played;
            for (std::vector<int16_t> block; !(block = music.Decode(1024)).empty();)
                played.insert(played.end(), block.begin(), block.end());
            ReleaseNativeMixAccumulator();
            ASSERT_EQ(played.size(), size_t(3000 * channels));

            const SegmentInfo& segment = music.file.segments[0];
            // The segment's offset counts from the start of the sample data, not of the file.
            const auto begin =
                music.bytes.begin() + long(music.file.header.sampleDataOffset + segment.dataOffset);
            const std::vector<uint8_t> blocks(begin, begin + long(segment.dataSize));
            const auto block = uint16_t(music.file.header.format.blockSize);
            const WavWriter::Format format =
                tag == NativeImaAdpcmFormat ? WavWriter::Ima(uint16_t(channels), 8000, block)
                                            : WavWriter::MsAdpcm(uint16_t(channels), 8000, block);
            // The fact count is in frames per channel. It is needed because the last block is
            // padded: in mono IMA, 3000 frames take six blocks of 505, which hold 3030.
            const std::vector<uint8_t> wav =
                WavWriter().Fmt(format).Fact(3000).Data(blocks).Build();
            const std::string wavPath =
                dir.Write("segment.wav", std::string(wav.begin(), wav.end()));
            const std::string raw = dir.File("segment.raw");
            ASSERT_TRUE(RunQuietly("sox " + wavPath + " -t raw -e signed-integer -b 16 -L " + raw));
            const std::vector<uint8_t> soxBytes = FileBytes(raw);
            // Sox also plays the padding of the last block past the fact count.
            ASSERT_GE(soxBytes.size(), played.size() * 2);
            std::vector<int16_t> sox(played.size());
            // The -L option makes sox write the low byte first, so the samples are put together by
            // hand and do not depend on the host's byte order.
            for (size_t i = 0; i < sox.size(); ++i)
                sox[i] = int16_t(soxBytes[2 * i] | (soxBytes[2 * i + 1] << 8));
            EXPECT_EQ(played, sox);
        }
    }
}
} // namespace
