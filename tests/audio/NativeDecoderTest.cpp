// Decoder type 4 over music files of two or three states: the state it starts in, requests by
// name (the newest wins), one second of rewindable output, rewinding to identical bytes, reset,
// and cursors that play one file independently.
#include "audio/DecoderNative.h"
#include "audio/NativeMixAccumulator.h"
#include "audio/NativeSubDecoder.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/audio/NativeMusicFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {
constexpr int32_t BlockFrames = 1024;
constexpr int32_t Endless = -1;

// The two tones of both states repeat without end.
SnxDescription EndlessTones(int16_t tag, int16_t channels = 1) {
    SnxDescription music = TwoToneMusic(tag, channels);
    music.groups = {{0, 0, 0, Endless, 1000000}, {1, 0, 0, Endless, 1000000}};
    return music;
}

class MusicCursor {
public:
    explicit MusicCursor(const std::vector<uint8_t>& file)
        : bytes(file), params{bytes.data(), int32_t(bytes.size()), false, false}, stream(&params) {
        streamCursor = stream.CreateCursor();
        cursor = static_cast<DecoderNativeCursor*>(decoder.CreateCursor(streamCursor));
    }
    ~MusicCursor() {
        decoder.DestroyCursor(cursor);
        stream.DestroyCursor(streamCursor);
        for (StreamCursorInterface* other : others) stream.DestroyCursor(other);
        ReleaseNativeMixAccumulator();
    }
    MusicCursor(const MusicCursor&) = delete;
    MusicCursor& operator=(const MusicCursor&) = delete;

    // A second cursor of the same decoder, on a stream cursor of its own.
    DecoderNativeCursor* Another() {
        others.push_back(stream.CreateCursor());
        return static_cast<DecoderNativeCursor*>(decoder.CreateCursor(others.back()));
    }
    void Destroy(DecoderNativeCursor* other) { decoder.DestroyCursor(other); }

    std::vector<int16_t> Decode(int32_t frames, DecoderNativeCursor* from = nullptr) {
        DecoderNativeCursor* target = from ? from : cursor;
        const int32_t channels = target->GetTrackParams().channels;
        std::vector<int16_t> out(size_t(frames) * size_t(channels));
        const int32_t bytes = target->Decode(out.data(), int32_t(out.size() * sizeof(int16_t)));
        out.resize(size_t(bytes) / sizeof(int16_t));
        return out;
    }
    int32_t PlayingSegment() const { return cursor->GetPlayer()->GetState().main.segment; }

    std::vector<uint8_t> bytes;
    StreamMemoryBufferParams params;
    StreamMemoryBuffer stream;
    StreamCursorInterface* streamCursor = nullptr;
    DecoderNative decoder;
    DecoderNativeCursor* cursor = nullptr;
    std::vector<StreamCursorInterface*> others;
};

TEST(NativeDecoder, ReportsTheMusicFormatWithoutALengthAndCannotSeek) {
    MusicCursor music(BuildSnx(TwoToneMusic(NativeImaAdpcmFormat, 2)));
    EXPECT_EQ(music.decoder.GetDecoderType(), 4);
    const TrackParams& params = music.cursor->GetTrackParams();
    EXPECT_EQ(params.channels, 2);
    EXPECT_EQ(params.sampleRate, 8000);
    EXPECT_EQ(params.bitsPerSample, 16);
    EXPECT_EQ(params.sampleCount, 0);
    const std::vector<int16_t> first = music.Decode(BlockFrames);
    EXPECT_EQ(music.cursor->Seek(1000), 0);
    MusicCursor reference(BuildSnx(TwoToneMusic(NativeImaAdpcmFormat, 2)));
    reference.Decode(BlockFrames);
    EXPECT_EQ(music.Decode(BlockFrames), reference.Decode(BlockFrames));
}

TEST(NativeDecoder, StartsInStateZeroOrInTheStateRequestedBeforeTheFirstDecode) {
    struct Case {
        const char* request;
        int32_t segment;
    };
    for (const Case& c :
         {Case{nullptr, 0}, Case{"action", 1}, Case{"Action", 0}, Case{"nowhere", 0}}) {
        SCOPED_TRACE(c.request ? c.request : "no request");
        MusicCursor music(BuildSnx(TwoToneMusic(NativePcmFormat)));
        if (c.request) music.cursor->SetInteractiveMusicState(c.request);
        LoadedMusic reference(BuildSnx(TwoToneMusic(NativePcmFormat)));
        const int32_t entryCue = c.segment == 0 ? 100 : 300;
        EXPECT_EQ(music.Decode(BlockFrames),
                  FrameRange(reference.Reference(c.segment), entryCue, entryCue + BlockFrames, 1));
    }
}

TEST(NativeDecoder, TheNewestRequestIsAppliedAndTheOlderOnesDropped) {
    SnxDescription description = EndlessTones(NativePcmFormat);
    description.tones.push_back({880, 3000, {200, 2500}});
    description.playlists.push_back({0, 1});
    description.groups.push_back({2, 0, 0, Endless, 1000000});
    description.entries.push_back({2, 0, 0, 2, 0, 0, 1, 0});
    description.states.push_back({2, "chase"});
    // Every change at once, without fades.
    description.rules = {{0, 0, 0, 0, 0, 0, 0, 0}};
    for (int32_t source = 0; source < 3; ++source)
        for (int32_t target = 0; target < 3; ++target)
            description.transitions.push_back({source, target, source == target ? -1 : 0, 0});
    MusicCursor music(BuildSnx(description));
    music.Decode(BlockFrames);
    music.cursor->SetInteractiveMusicState("action");
    music.cursor->SetInteractiveMusicState("chase");
    music.Decode(BlockFrames);
    EXPECT_EQ(music.PlayingSegment(), 2);
    music.Decode(BlockFrames);
    EXPECT_EQ(music.PlayingSegment(), 2);
    // "action" then "exploration" ends in exploration.
    music.cursor->SetInteractiveMusicState("action");
    music.cursor->SetInteractiveMusicState("exploration");
    music.Decode(BlockFrames);
    music.Decode(BlockFrames);
    EXPECT_EQ(music.PlayingSegment(), 0);
}

TEST(NativeDecoder, OneSecondOfOutputIsRewindableButNothingBeforeTheLastRequest) {
    // Stereo at 32000 Hz: a snapshot every 128000 bytes, once a block would pass that.
    SnxDescription description = EndlessTones(NativePcmFormat, 2);
    description.format.sampleRate = 32000;
    description.rules = {{0, 0, 0, 0, 0, 0, 0, 0}};
    description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, -1, 0}};
    MusicCursor music(BuildSnx(description));
    constexpr int32_t BlockBytes = BlockFrames * 4;
    std::vector<int32_t> rewindable;
    for (int call = 0; call < 34; ++call) {
        music.Decode(BlockFrames);
        rewindable.push_back(music.cursor->GetRewindableBytes());
    }
    // The first call is not counted; the second takes the first snapshot.
    EXPECT_EQ(rewindable[0], 0);
    EXPECT_EQ(rewindable[1], BlockBytes);
    // Call 32 would pass 128000 bytes since the first snapshot: the second is taken there.
    EXPECT_EQ(rewindable[31], 31 * BlockBytes);
    EXPECT_EQ(rewindable[32], 32 * BlockBytes);
    EXPECT_EQ(rewindable[33], 33 * BlockBytes);
    music.cursor->SetInteractiveMusicState("action");
    music.Decode(BlockFrames);
    EXPECT_EQ(music.cursor->GetRewindableBytes(), 0);
}

TEST(NativeDecoder, RewindingReplaysTheSameBytes) {
    constexpr int32_t AllRewindable = -1;
    struct Step {
        int32_t back;  // bytes
        int32_t again; // frames decoded after it
    };
    for (int16_t tag : {NativePcmFormat, NativeImaAdpcmFormat, NativeMsAdpcmFormat}) {
        SCOPED_TRACE(tag);
        // 8000 Hz mono: a snapshot every 16000 bytes, several segment changes in between.
        MusicCursor music(BuildSnx(EndlessTones(tag)));
        std::vector<int16_t> played;
        for (int call = 0; call < 20; ++call) {
            const std::vector<int16_t> block = music.Decode(BlockFrames);
            played.insert(played.end(), block.begin(), block.end());
        }
        ASSERT_GT(music.cursor->GetRewindableBytes(), 3 * BlockFrames * 2);
        // Rewinds from the newer snapshot, then from the older one, each followed by another
        // before the next snapshot: each must start from where the one before left the output.
        for (const Step& step :
             {Step{3000, 500}, Step{4000, 700}, Step{AllRewindable, 600}, Step{800, 2000}}) {
            const int32_t back =
                step.back == AllRewindable ? music.cursor->GetRewindableBytes() : step.back;
            SCOPED_TRACE(back);
            music.cursor->Rewind(back);
            played.resize(played.size() - size_t(back) / 2);
            const std::vector<int16_t> again = music.Decode(step.again);
            played.insert(played.end(), again.begin(), again.end());
            MusicCursor fresh(BuildSnx(EndlessTones(tag)));
            std::vector<int16_t> expected;
            while (expected.size() < played.size()) {
                const std::vector<int16_t> block = fresh.Decode(BlockFrames);
                expected.insert(expected.end(), block.begin(), block.end());
            }
            expected.resize(played.size());
            ASSERT_EQ(played, expected);
        }
    }
}

TEST(NativeDecoder, ResetStartsStateZeroAgainAndDropsQueuedRequests) {
    SnxDescription description = EndlessTones(NativeImaAdpcmFormat);
    description.rules = {{0, 0, 0, 0, 0, 0, 0, 0}};
    description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, -1, 0}};
    MusicCursor music(BuildSnx(description));
    const std::vector<int16_t> first = music.Decode(BlockFrames);
    music.cursor->SetInteractiveMusicState("action");
    music.Decode(BlockFrames);
    EXPECT_EQ(music.PlayingSegment(), 1);
    music.cursor->SetInteractiveMusicState("action");
    music.cursor->Reset();
    EXPECT_TRUE(music.cursor->HasData());
    EXPECT_EQ(music.Decode(BlockFrames), first);
    EXPECT_EQ(music.PlayingSegment(), 0);
}

TEST(NativeDecoder, CursorsOfOneFilePlayIndependentlyUntilTheirMusicEnds) {
    MusicCursor music(BuildSnx(TwoToneMusic(NativeMsAdpcmFormat)));
    DecoderNativeCursor* other = music.Another();
    other->SetInteractiveMusicState("action");
    LoadedMusic reference(BuildSnx(TwoToneMusic(NativeMsAdpcmFormat)));
    EXPECT_EQ(music.Decode(BlockFrames), FrameRange(reference.Reference(0), 100, 1124, 1));
    EXPECT_EQ(music.Decode(BlockFrames, other), FrameRange(reference.Reference(1), 300, 1324, 1));
    // State 0's one pass is 1401 frames: the second block ends it.
    EXPECT_EQ(music.Decode(BlockFrames).size(), size_t(1401 - BlockFrames));
    EXPECT_FALSE(music.cursor->HasData());
    EXPECT_EQ(music.Decode(BlockFrames).size(), 0u);
    EXPECT_TRUE(other->HasData());
    music.Destroy(other);
}

TEST(NativeDecoder, AFileThatCannotBeParsedGivesTheEmptyFormat) {
    std::vector<uint8_t> bytes = BuildSnx(TwoToneMusic(NativePcmFormat));
    bytes[0] = 'X';
    MusicCursor music(bytes);
    EXPECT_EQ(music.cursor->GetTrackParams().channels, 0);
    EXPECT_FALSE(music.cursor->HasData());
    EXPECT_EQ(music.cursor->Seek(0), -1);
    EXPECT_EQ(music.Decode(BlockFrames).size(), 0u);
    music.cursor->Rewind(100);
    music.cursor->Reset();
}
} // namespace

namespace {
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The demo's theme: exploration, then action at the exit cue, then exploration again.
TEST(NativeDecoder, TheDemoThemeSwitchesBetweenItsStates) {
    MusicCursor music(FileBytes(std::string(TARNWICK_GAMEDATA_DIR) + "/music/theme.snx"));
    ASSERT_EQ(music.cursor->GetTrackParams().channels, 2);
    // Exploration's segments are 2 s long: 63 blocks cross the first exit cue.
    const auto play = [&](int32_t blocks) {
        bool sounding = false;
        for (int32_t block = 0; block < blocks; ++block) {
            const std::vector<int16_t> out = music.Decode(BlockFrames);
            EXPECT_EQ(out.size(), size_t(2 * BlockFrames));
            for (int16_t sample : out) sounding = sounding || sample != 0;
        }
        return sounding;
    };
    EXPECT_TRUE(play(8));
    EXPECT_EQ(music.PlayingSegment(), 0);
    music.cursor->SetInteractiveMusicState("action");
    EXPECT_TRUE(play(63));
    const int32_t action = music.PlayingSegment();
    EXPECT_TRUE(action == 2 || action == 3) << action;
    music.cursor->SetInteractiveMusicState("exploration");
    EXPECT_TRUE(play(63));
    EXPECT_EQ(music.PlayingSegment(), 0);
    EXPECT_TRUE(music.cursor->HasData());
}

// The largest change between two successive samples of one channel.
int LargestStep(const std::vector<int16_t>& samples, int32_t channels, int16_t* last) {
    int largest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        int16_t& previous = last[i % size_t(channels)];
        largest = std::max(largest, std::abs(int(samples[i]) - int(previous)));
        previous = samples[i];
    }
    return largest;
}

// Played on through the playlists' own segment changes and both states' cross-fades, the
// demo's theme never steps further between two samples than its highest tone does (a sine of
// 550 Hz at 32 kHz moves by at most about 1300 a sample at full level): its cues lie on the
// tones' zero crossings and its pre-rolls and tails fade.
TEST(NativeDecoder, TheDemoThemeChangesSegmentsWithoutAClick) {
    MusicCursor music(FileBytes(std::string(TARNWICK_GAMEDATA_DIR) + "/music/theme.snx"));
    constexpr int32_t Channels = 2;
    constexpr int MaxStep = 1800;
    ASSERT_EQ(music.cursor->GetTrackParams().channels, Channels);
    // The first block starts the music from silence, which is no segment change.
    int16_t last[Channels] = {};
    music.Decode(BlockFrames);
    const std::vector<int16_t> first = music.Decode(1);
    std::copy(first.begin(), first.end(), last);
    std::vector<int32_t> segments;
    int largest = 0;
    // 8 s of exploration's two segments, then 4 s of action and 4 s of exploration again.
    const auto play = [&](int32_t blocks) {
        for (int32_t block = 0; block < blocks; ++block) {
            largest = std::max(largest, LargestStep(music.Decode(BlockFrames), Channels, last));
            if (segments.empty() || segments.back() != music.PlayingSegment())
                segments.push_back(music.PlayingSegment());
        }
    };
    play(250);
    music.cursor->SetInteractiveMusicState("action");
    play(125);
    music.cursor->SetInteractiveMusicState("exploration");
    play(125);
    EXPECT_LE(largest, MaxStep);
    EXPECT_GE(segments.size(), 8u) << "too few segment changes to tell";
}
} // namespace
