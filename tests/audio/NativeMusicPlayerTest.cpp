// The interactive-music player over a two-state file of two tones, in each coding: entry cues,
// loops, tails meeting pre-rolls, switches at once and at the exit cue, the flush of a third
// sound and the end of a playlist. The output is held against each segment decoded on its own.
#include "audio/NativeMixAccumulator.h"
#include "tests/audio/NativeMusicFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Runs a whole music player on a small generated file and compares its output with reference
// decodings of the two segments. A test adapts the description from TwoTones, loads it through the
// fixture, picks a state with SetState and pulls blocks with Decode, which moves the music on.
// Expected output is cut from the references by frame number, so the cue positions decide most of
// the figures below. Between blocks the player's state shows how many layers are sounding.
constexpr int32_t Block = 1024;
constexpr int32_t ManyPicks = 1000;
constexpr int32_t Endless = -1;

// The expectations rest on these figures: tone A has 3000 frames with cues at 100 and 1500, tone B
// has cues at 300 and 2000. The frame at the exit cue still belongs to the pass, so A gives 1501 -
// 100 = 1401 frames and B gives 2001 - 300 = 1701.
SnxDescription TwoTones(int16_t tag) {
    return TwoToneMusic(tag);
}

// Decodes whole blocks until the music ends or frames frames have come.
std::vector<int16_t> DecodeAll(LoadedMusic& music, int32_t frames) {
    // The size counts samples, which equals frames because the tones are mono. The limit is tested
    // between blocks, so the result can run past it by part of a block.
    std::vector<int16_t> all;
    while (int32_t(all.size()) < frames) {
        const std::vector<int16_t> block = music.Decode(Block);
        if (block.empty()) break;
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

std::vector<int16_t> Concat(std::initializer_list<std::vector<int16_t>> parts) {
    std::vector<int16_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class NativeMusicPlayer : public testing::TestWithParam<int16_t> {
protected:
    // Runs after a failed ASSERT too, and after the test body's locals are gone, so the player no
    // longer exists when the accumulator is released.
    void TearDown() override { ReleaseNativeMixAccumulator(); }

    std::unique_ptr<LoadedMusic> Load(const SnxDescription& description) {
        auto music = std::make_unique<LoadedMusic>(BuildSnx(description));
        EXPECT_TRUE(music->parsed);
        EXPECT_TRUE(music->player);
        return music;
    }
};

TEST_P(NativeMusicPlayer, FirstEntryStartsAtItsEntryCueAtFullLevelInOneLayer) {
    auto music = Load(TwoTones(GetParam()));
    const std::vector<int16_t> a = music->Reference(0);
    music->player->SetState(0);
    EXPECT_EQ(music->Decode(Block), FrameRange(a, 100, 100 + Block, 1));
    EXPECT_EQ(music->player->GetState().activeLayers, 1);
    EXPECT_TRUE(music->player->IsPlaying());
}

// The pre-roll is heard before the first pass only. Without it the output is 3 * 1401 = 4203
// frames, with it 1501 + 2 * 1401 = 4303. Both lie below the limit of 10000, so DecodeAll returns
// because the music has ended.
TEST_P(NativeMusicPlayer, RepeatedPassesStartAtTheEntryCueAndThePlaylistEndStopsTheMusic) {
    for (int32_t preRoll : {0, 1}) {
        SnxDescription description = TwoTones(GetParam());
        description.entries[0] = {0, 0, 0, 0, preRoll, 0, 3, 0};
        auto music = Load(description);
        const std::vector<int16_t> a = music->Reference(0);
        music->player->SetState(0);
        const std::vector<int16_t> pass = FrameRange(a, 100, 1501, 1);
        const std::vector<int16_t> first = FrameRange(a, preRoll ? 0 : 100, 1501, 1);
        EXPECT_EQ(DecodeAll(*music, 10000), Concat({first, pass, pass})) << preRoll;
        EXPECT_FALSE(music->player->IsPlaying());
        EXPECT_EQ(music->Decode(Block).size(), 0u);
    }
}

TEST_P(NativeMusicPlayer, TailAndPreRollMeetAtTheExitCueInTwoLayers) {
    SnxDescription description = TwoTones(GetParam());
    description.entries = {{0, 0, 0, 0, 0, 1, 1, 0}, {0, 1, 0, 1, 1, 0, 1, 0}};
    auto music = Load(description);
    const std::vector<int16_t> a = music->Reference(0);
    const std::vector<int16_t> b = music->Reference(1);
    music->player->SetState(0);
    // This block covers output frames 0 to 1023 and B comes in at 1100, so one layer sounds after
    // it and two after the next.
    std::vector<int16_t> out = music->Decode(Block);
    EXPECT_EQ(music->player->GetState().activeLayers, 1);
    const std::vector<int16_t> second = music->Decode(Block);
    EXPECT_EQ(music->player->GetState().activeLayers, 2);
    out.insert(out.end(), second.begin(), second.end());
    const std::vector<int16_t> rest = DecodeAll(*music, 10000);
    out.insert(out.end(), rest.begin(), rest.end());
    // A from its entry cue to its last frame; B from its first frame, its entry cue (300) on
    // A's exit cue (1500, output frame 1400), to its exit cue.
    const int32_t bStart = 1400 - 300;
    // The 32-bit sums are compared unclipped, so the two tones together have to stay within 16
    // bits. A's tail is over after 2900 frames, while B runs on to output frame 1100 + 2000, which
    // makes 3101 frames.
    std::vector<int32_t> expected(size_t(bStart + 2001), 0);
    for (int32_t i = 0; i < 2900; ++i) expected[size_t(i)] += a[size_t(i + 100)];
    for (int32_t i = 0; i <= 2000; ++i) expected[size_t(bStart + i)] += b[size_t(i)];
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "frame " << i;
    EXPECT_FALSE(music->player->IsPlaying());
}

TEST_P(NativeMusicPlayer, ImmediateRuleWithoutFadesSwitchesWithinOneBlock) {
    SnxDescription description = TwoTones(GetParam());
    description.rules = {{0, 0, 0, 0, 0, 0, 0, 0}};
    description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}};
    auto music = Load(description);
    music->player->SetState(0);
    music->Decode(Block);
    music->player->SetState(1);
    // The change takes effect at the first frame of the next block: nothing of A is left in it.
    EXPECT_EQ(music->Decode(Block), FrameRange(music->Reference(1), 300, 300 + Block, 1));
    EXPECT_EQ(music->player->GetState().activeLayers, 1);
}

// A rule that asks for the old segment's tail plays it with a fade-out over it, or without one
// at full level to its last frame.
TEST_P(NativeMusicPlayer, ExitCueRuleWaitsForTheExitCueThenPlaysTheTail) {
    struct Case {
        float fadeOut;
        int32_t fadeFrames; // 0: no fade, the tail at full level
    };
    // At 8000 Hz a fade of 0.1 seconds lasts 800 frames, so it ends inside A's tail of 1500
    // frames.
    for (const Case& c : {Case{0.1f, 800}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.fadeOut);
        SnxDescription description = TwoTones(GetParam());
        description.rules = {{0, 6, 0, 1, 0, 0, c.fadeOut, 0}};
        description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}};
        auto music = Load(description);
        const std::vector<int16_t> a = music->Reference(0);
        const std::vector<int16_t> b = music->Reference(1);
        music->player->SetState(0);
        music->Decode(Block);
        music->player->SetState(1);
        // B enters at frame 376 of this block. The fade would end at 376 + 800 = 1176 and the full
        // tail later still, so two layers are sounding when the block is done.
        std::vector<int16_t> out = music->Decode(Block);
        EXPECT_EQ(music->player->GetState().activeLayers, 2);
        const std::vector<int16_t> rest = DecodeAll(*music, 3 * Block);
        out.insert(out.end(), rest.begin(), rest.end());
        // Nothing changes up to A's exit cue (frame 1500, here output frame 376).
        const int32_t exit = 1500 - (100 + Block);
        EXPECT_EQ(FrameRange(out, 0, exit, 1), FrameRange(a, 100 + Block, 1500, 1));
        // B plays from its entry cue to its exit cue, and its playlist ends.
        ASSERT_EQ(out.size(), size_t(exit + 2001 - 300));
        // Taking B out of the mix leaves what the tail added. Without a fade that must match A's
        // samples. With one, only an upper bound is tested: half of A's sample at i = 400 and
        // nothing from i = 800 on, with a slack of 2.
        for (int32_t i = 0; i < 1500; ++i) {
            const int32_t residual = out[size_t(exit + i)] - b[size_t(300 + i)];
            const int32_t tail = a[size_t(1500 + i)];
            if (c.fadeFrames == 0) {
                ASSERT_LE(std::abs(residual - tail), 2) << i;
            } else {
                const double level = i < c.fadeFrames ? 1.0 - double(i) / c.fadeFrames : 0.0;
                ASSERT_LE(std::abs(residual), std::abs(tail) * level + 2) << i;
            }
        }
        EXPECT_EQ(music->player->GetState().activeLayers, 0);
        EXPECT_FALSE(music->player->IsPlaying());
    }
}

TEST_P(NativeMusicPlayer, AThirdChangeFlushesTheOldestSoundWithinOneBlock) {
    SnxDescription description = TwoTones(GetParam());
    description.groups = {{0, 0, 0, Endless, ManyPicks}, {1, 0, 0, Endless, ManyPicks}};
    description.rules = {{0, 0, 0, 1, 0, 0, 1.0f, 0}};
    description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    auto music = Load(description);
    music->player->SetState(0);
    music->Decode(Block);
    music->player->SetState(1);
    EXPECT_EQ(music->player->GetState().activeLayers, 2);
    music->player->SetState(0);
    // Held by reference, so the checks after Decode read the updated state. The first A has moved
    // from outgoing to flush and B from main to outgoing, before any further block is decoded.
    const NativePlayerState& state = music->player->GetState();
    EXPECT_EQ(state.activeLayers, 3);
    EXPECT_EQ(state.flush.segment, 0);
    EXPECT_EQ(state.outgoing.segment, 1);
    EXPECT_EQ(state.main.segment, 0);
    EXPECT_EQ(music->Decode(Block).size(), size_t(Block));
    EXPECT_EQ(state.activeLayers, 2);
    EXPECT_EQ(state.flush.state, LayerIdle);
}

TEST_P(NativeMusicPlayer, ChangesInARowKeepOneDecodingSlotPerSoundingLayer) {
    SnxDescription description = TwoTones(GetParam());
    description.groups = {{0, 0, 0, Endless, ManyPicks}, {1, 0, 0, Endless, ManyPicks}};
    description.rules = {{0, 0, 0, 1, 0, 0, 0.5f, 0}};
    description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, -1, 0}};
    auto music = Load(description);
    // PCM layers hold no decoding slot and have a negative index, so for that coding no slot may
    // be marked as in use.
    const bool slots = GetParam() != NativePcmFormat;
    music->player->SetState(0);
    int32_t most = 0;
    // The second change of a pair comes while the first one's half-second fade, 4000 frames or
    // about four blocks, still runs, which brings in the third layer.
    for (int32_t change = 0; change < 24; ++change) {
        SCOPED_TRACE(change);
        // Two changes, then blocks without one, so that layers come and go.
        if (change % 4 < 2) music->player->SetState(1 - music->player->GetState().currentState);
        most = std::max(most, music->player->GetState().activeLayers);
        ASSERT_EQ(music->Decode(Block).size(), size_t(Block));
        const NativePlayerState& state = music->player->GetState();
        std::vector<int32_t> held;
        for (const PlaybackLayer* layer : {&state.flush, &state.outgoing, &state.main}) {
            if (!layer->IsSounding()) continue;
            EXPECT_EQ(layer->slot >= 0, slots);
            if (layer->slot >= 0) held.push_back(layer->slot);
        }
        // Sorting puts equal indices side by side, so adjacent_find detects two layers sharing a
        // slot. The count then shows that no finished layer has left its slot marked.
        std::sort(held.begin(), held.end());
        EXPECT_EQ(std::adjacent_find(held.begin(), held.end()), held.end());
        EXPECT_EQ(std::count(state.slotInUse.begin(), state.slotInUse.end(), true),
                  std::ptrdiff_t(held.size()));
    }
    EXPECT_EQ(most, 3);
}

TEST_P(NativeMusicPlayer, AChangeWithoutRulePlaysTheRemainingPassesOut) {
    SnxDescription description = TwoTones(GetParam());
    description.entries[0] = {0, 0, 0, 0, 0, 0, 2, 0};
    auto music = Load(description);
    const std::vector<int16_t> pass = FrameRange(music->Reference(0), 100, 1501, 1);
    music->player->SetState(0);
    std::vector<int16_t> out = music->Decode(Block);
    // The request comes at output frame 1024, inside A's first pass. A still completes both
    // passes, 2 * 1401 frames, and B follows without an overlap.
    music->player->SetState(1);
    const std::vector<int16_t> rest = DecodeAll(*music, 10000);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(out, Concat({pass, pass, FrameRange(music->Reference(1), 300, 2001, 1)}));
    EXPECT_FALSE(music->player->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Codings, NativeMusicPlayer,
                         testing::Values(NativePcmFormat, NativeImaAdpcmFormat,
                                         NativeMsAdpcmFormat),
                         [](const testing::TestParamInfo<int16_t>& info) {
                             // Test names must be unique within the suite, so another coding needs
                             // a case of its own; the default label already stands for MS-ADPCM.
                             switch (info.param) {
                             case NativePcmFormat:
                                 return "Pcm";
                             case NativeImaAdpcmFormat:
                                 return "Ima";
                             default:
                                 return "MsAdpcm";
                             }
                         });
} // namespace
