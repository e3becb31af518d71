// The native interactive-music file: its tables as loading builds them, and every shape outside
// the format refused with one log line and empty tables, the file cut at every length included.
#include "audio/NativeMusicParser.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tools/lib/SnxWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Length in frames given to the hand-written segments, so their valid positions run from 0 to
// 1999; a cue at 2000 is the first one out of range.
constexpr int32_t Frames = 2000;

// Carries the tables even when ok is false, because the refusal cases check that a failed parse
// leaves them empty.
struct ParseResult {
    bool ok = false;
    NativeMusicFile file;
};

// Runs the parser over an in-memory file. The tables are read by the tests after the stream and
// its cursor are gone, and the cursor is destroyed before the stream that created it goes out of
// scope.
ParseResult Parse(const std::vector<uint8_t>& bytes) {
    StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
    StreamMemoryBuffer stream(&params);
    StreamCursorInterface* cursor = stream.CreateCursor();
    ParseResult result;
    // An empty stream gives no cursor.
    if (!cursor) return result;
    result.ok = ParseNativeMusicFile(*cursor, result.file);
    stream.DestroyCursor(cursor);
    return result;
}

// Two states of one playlist each, two PCM segments; the pieces a case changes are hooks.
struct FileShape {
    SnxWriter::Format format{1, 2, 32000, 4, 16};
    // Offset, size and length: the two 400-byte pieces exactly cover the 800 bytes of sample data
    // Build writes. At 4 bytes a frame each piece holds 100 frames, fewer than its stated length,
    // and the file is still expected to load.
    std::vector<SnxWriter::Segment> segments{{0, 400, Frames}, {400, 400, Frames}};
    std::vector<SnxWriter::Cue> cues{{1, 100}};
    std::vector<SnxWriter::Playlist> playlists{{0, 2}, {1, 1}};
    std::vector<SnxWriter::Group> groups{{0, 0, 0, 1, 10}, {1, 1, -1, 1, 10}};
    // The leading fields are playlist, index within the playlist, group and segment; the last one
    // is the weight. The cases below append entries in this layout.
    std::vector<SnxWriter::Entry> entries{{0, 0, 0, 0}, {1, 0, 0, 1, 0, 0, 1, 1}};
    std::vector<SnxWriter::Rule> rules{{0, 6, 0, 1, 0.5f, 1, 0.5f, 0}};
    std::vector<SnxWriter::State> states{{0, "exploration"}, {1, "action"}};
    // Source state, target state and rule come first. A rule of -1 loads as NoTransitionRule, and
    // state 1 may leave out its transition to itself.
    std::vector<SnxWriter::Transition> transitions{{0, 0, 0, 0}, {0, 1, -1, 0}, {1, 0, -1, 1}};
    // Runs after the regular tables and before the sample data, so whatever it writes is added to
    // an otherwise complete file.
    std::function<void(SnxWriter&)> extra;
    uint32_t headerLength = 16;

    // Turns the current fields into file bytes, so a test changes the fields first and builds
    // afterwards. Empty cue and transition lists write no chunk at all, because a chunk with a
    // count of 0 is refused.
    std::vector<uint8_t> Build() const {
        SnxWriter writer;
        writer.AudioFormat(format).Segments(segments).Playlists(playlists);
        writer.Groups(groups).Entries(entries).Rules(rules).States(states);
        if (!cues.empty()) writer.Cues(cues);
        if (!transitions.empty()) writer.Transitions(transitions);
        if (extra) extra(writer);
        return writer.SampleData(std::vector<uint8_t>(800)).Build(headerLength);
    }
};

// Each list starts with 0 and ends with the last frame, 1999; between them stand the segment's own
// cues. Without any, entry becomes 0 and exit 1999; with one, it is the entry and only the exit is
// filled in; three are kept as they are.
TEST(NativeMusicFormat, CueListsAreCompletedToEntryExitAndLastFrame) {
    FileShape shape;
    // Points at bytes segment 0 already uses, so the sample data need not grow for a third
    // segment.
    shape.segments.push_back({0, 10, Frames});
    shape.cues = {{1, 100}, {2, 10}, {2, 20}, {2, 30}};
    const ParseResult result = Parse(shape.Build());
    ASSERT_TRUE(result.ok);
    const int32_t last = Frames - 1;
    EXPECT_EQ(result.file.cues[0], (std::vector<int32_t>{0, 0, last, last}));
    EXPECT_EQ(result.file.cues[1], (std::vector<int32_t>{0, 100, last, last}));
    EXPECT_EQ(result.file.cues[2], (std::vector<int32_t>{0, 10, 20, 30, last}));
}

TEST(NativeMusicFormat, TablesHoldStatesTransitionsRulesAndFormat) {
    FileShape shape;
    shape.format = {17, 1, 22050, 256, 4};
    // A second state with an existing name: the name must then lead to the later one, state 2,
    // while state 0 keeps its playlist.
    shape.states.push_back({1, "exploration"});
    shape.transitions = {{0, 0, 0, 0}, {0, 1, -1, 0}};
    const ParseResult result = Parse(shape.Build());
    ASSERT_TRUE(result.ok);
    const NativeMusicFile& file = result.file;
    EXPECT_EQ(file.header.format.formatTag, 17);
    // Written as 4 bits a sample, but loaded as 16, the width of the decoded samples.
    EXPECT_EQ(file.header.format.bitsPerSample, 16);
    EXPECT_EQ(file.header.format.blockSize, 256);
    EXPECT_EQ(file.stateNames.at("exploration"), 2);
    EXPECT_EQ(file.stateNames.at("action"), 1);
    EXPECT_EQ(file.statePlaylists, (std::vector<int32_t>{0, 1, 1}));
    // One row for each of the three states, although only state 0 has transitions in the file.
    ASSERT_EQ(file.transitions.size(), 3u);
    ASSERT_EQ(file.transitions[0].size(), 2u);
    EXPECT_EQ(file.transitions[0][0].rule, 0);
    EXPECT_EQ(file.transitions[0][1].rule, NoTransitionRule);
    ASSERT_EQ(file.rules.size(), 1u);
    EXPECT_EQ(file.rules[0].syncKind, 6);
    EXPECT_FLOAT_EQ(file.rules[0].fadeInEnd, 1.0f);
    EXPECT_EQ(file.playlists.Count(), 2);
    EXPECT_FALSE(file.hasAdpcmExtension);
}

TEST(NativeMusicFormat, MsAdpcmExtensionKeepsItsPairs) {
    FileShape shape;
    shape.format = {2, 1, 22050, 256, 4};
    std::vector<std::pair<int16_t, int16_t>> pairs;
    // Every pair differs and the second value is negative, so swapped, shifted or unsigned reads
    // would show: pair 6 must come back as 600 and -6.
    for (int16_t i = 0; i < 7; ++i) pairs.emplace_back(int16_t(100 * i), int16_t(-i));
    shape.extra = [&](SnxWriter& writer) { writer.MsAdpcmExtension(500, pairs); };
    const ParseResult result = Parse(shape.Build());
    ASSERT_TRUE(result.ok);
    const NativeAdpcmExtension& extension = result.file.adpcmExtension;
    EXPECT_TRUE(result.file.hasAdpcmExtension);
    // Two 16-bit fields, samples per block and pair count, take 4 bytes, and 7 pairs of 4 bytes
    // take 28.
    EXPECT_EQ(extension.payloadLength, 32);
    EXPECT_EQ(extension.samplesPerBlock, 500);
    ASSERT_EQ(extension.pairCount, 7);
    EXPECT_EQ(extension.pairs[6].c1, 600);
    EXPECT_EQ(extension.pairs[6].c2, -6);
}

TEST(NativeMusicFormat, ShortRecordsReadDefaultsAndUnknownChunksAreSkipped) {
    FileShape shape;
    // Removes the regular cue chunk, so the cut one below is the only one in the file.
    shape.cues.clear();
    shape.extra = [](SnxWriter& writer) {
        writer.Chunk("Junk", {1, 2, 3});
        // Cue records cut to 8 bytes: the position behind them reads 0.
        writer.CountedChunk("Cues", {{0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}});
    };
    const ParseResult result = Parse(shape.Build());
    ASSERT_TRUE(result.ok);
    // The two records supply an entry and an exit at 0. Had they been ignored, the exit would have
    // been filled in as 1999.
    EXPECT_EQ(result.file.cues[1], (std::vector<int32_t>{0, 0, 0, Frames - 1}));
}

// Whole files of tones in each coding, as the music tool writes them.
TEST(NativeMusicFormat, WrittenFilesOfEveryCodingLoad) {
    for (const SnxWriter::Format& format :
         {SnxWriter::Format{1, 2, 32000, 4, 16}, SnxWriter::Format{17, 1, 32000, 256, 4},
          SnxWriter::Format{2, 2, 32000, 512, 4}}) {
        SCOPED_TRACE(format.formatTag);
        SnxDescription music;
        music.format = format;
        music.tones = {{440, 1500, {100, 1200}}, {660, 900, {}}};
        music.playlists = {{0, 1}};
        music.groups = {{0, 0, 0, 1, 4}};
        music.entries = {{0, 0, 0, 0}, {0, 1, 0, 1}};
        music.states = {{0, "exploration"}};
        const ParseResult result = Parse(BuildSnx(music));
        ASSERT_TRUE(result.ok);
        ASSERT_EQ(result.file.segments.size(), 2u);
        EXPECT_EQ(result.file.cues[0], (std::vector<int32_t>{0, 100, 1200, 1499}));
        // Sample data is packed without a gap: the second segment starts where the first one ends.
        EXPECT_EQ(result.file.segments[1].dataOffset, result.file.segments[0].dataSize);
        EXPECT_EQ(result.file.hasAdpcmExtension, format.formatTag == NativeMsAdpcmFormat);
    }
}

// Each shape is outside the format: refused with one log line and empty tables.
TEST(NativeMusicFormat, HostileShapesAreRefused) {
    using Change = std::function<void(FileShape&)>;
    // Wraps a writer step as a change to a shape. It captures add by value because the parameter
    // is gone by the time the case runs.
    const auto extra = [](std::function<void(SnxWriter&)> add) {
        return [add](FileShape& s) { s.extra = add; };
    };
    const std::vector<std::pair<const char*, Change>> cases = {
        {"header length not 16", [](FileShape& s) { s.headerLength = 20; }},
        {"count of 0", extra([](SnxWriter& w) {
             w.Cues({{}}, {0u, {}});
         })},
        {"oversize records", extra([](SnxWriter& w) {
             w.Cues({{}}, {{}, 40});
         })},
        {"records not filling the chunk", extra([](SnxWriter& w) {
             // One record of 7 bytes under a count that claims 2.
             w.CountedChunk("Cues", {std::vector<uint8_t>(7)}, {2u, {}});
         })},
        {"Afmt over 12 bytes",
         extra([](SnxWriter& w) { w.Chunk("Afmt", std::vector<uint8_t>(16)); })},
        {"Msae over 256 pairs", extra([](SnxWriter& w) {
             w.MsAdpcmExtension(500, std::vector<std::pair<int16_t, int16_t>>(257));
         })},
        {"Msae count past its chunk", extra([](SnxWriter& w) {
             w.MsAdpcmExtension(500, {{1, 2}}, 9);
         })},
        {"chunk past the area", extra([](SnxWriter& w) {
             // Claims 4000 bytes but holds 2.
             w.Chunk("Junk", {1, 2}, 4000);
         })},
        {"cue of a missing segment",
         [](FileShape& s) {
             s.cues = {{5, 10}};
         }},
        {"cue past its segment",
         [](FileShape& s) {
             s.cues = {{0, Frames}};
         }},
        {"group of a missing playlist", [](FileShape& s) { s.groups.push_back({7}); }},
        {"entry of a missing group",
         [](FileShape& s) {
             s.entries.push_back({0, 1, 3, 0});
         }},
        {"entry out of order",
         [](FileShape& s) {
             // Playlist 0 has only index 0 so far, so index 5 leaves a gap; the neighbouring cases
             // use 1, the next in order.
             s.entries.push_back({0, 5, 0, 0});
         }},
        {"entry of a missing segment",
         [](FileShape& s) {
             s.entries.push_back({0, 1, 0, 9});
         }},
        {"negative weight",
         [](FileShape& s) {
             s.entries.push_back({1, 1, 0, 1, 0, 0, 1, -3});
         }},
        {"transition of a missing state", [](FileShape& s) { s.transitions.push_back({4}); }},
        {"transition of a missing rule",
         [](FileShape& s) {
             // Continues state 1's row in target order, after its transition to state 0. Rule 3
             // does not exist, as the file has only rule 0.
             s.transitions.push_back({1, 1, 3});
         }},
        {"state of a missing playlist",
         [](FileShape& s) {
             s.states.push_back({9, "lost"});
         }},
        {"no playable state",
         [](FileShape& s) {
             s.states = {{-1, "silence"}};
             // The remaining transitions name state 1, which no longer exists, and would be a
             // reason for refusal of their own.
             s.transitions.clear();
         }},
        {"segment past the file", [](FileShape& s) { s.segments[1].dataSize = 100000; }},
        {"segment of no frames", [](FileShape& s) { s.segments[1].length = 0; }},
        {"no audio format", [](FileShape& s) { s.format.formatTag = 0; }},
        {"tables twice", extra([](SnxWriter& w) { w.Rules({{}}); })},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        FileShape shape;
        change(shape);
        // Drops the lines of the previous case, so the count below covers this parse alone.
        AndroidLogClearCapture();
        const ParseResult result = Parse(shape.Build());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.file.segments.empty());
        EXPECT_TRUE(result.file.statePlaylists.empty());
        // The header must be empty as well, not just the tables.
        EXPECT_EQ(result.file.header.format.formatTag, 0);
        EXPECT_EQ(AndroidLogCapture().size(), 1u);
    }
}

TEST(NativeMusicFormat, EveryCutOfTheFileIsRefusedWithoutOverrun) {
    FileShape shape;
    std::vector<uint8_t> bytes = shape.Build();
    // The header's offsets stay the whole file's, so every cut leaves some of them pointing past
    // the end.
    ASSERT_TRUE(Parse(bytes).ok);
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly this length, so a read beyond the cut leaves the vector instead of
        // finding the rest of the file. Length 0 gives no cursor and counts as refused; the full
        // length is left out because it loads.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(length));
        EXPECT_FALSE(Parse(cut).ok) << length;
    }
}
} // namespace
