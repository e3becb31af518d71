#pragma once
// Writes native interactive-music files (.snx) chunk by chunk: the standard chunks from their
// records, and any chunk, count, record size or header length a hostile fixture needs.
#include "audio/NativeMusicRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SnxWriter {
public:
    // The records as the reader keeps them; the writer fills the fields it does not read with 0.
    using Format = NativeAudioFormat;
    using Segment = SegmentInfo;
    using Playlist = PlaylistRecord;
    using Group = PlaylistGroupRecord;
    using Entry = PlaylistEntryRecord;
    using Rule = TransitionRule;
    struct Cue {
        int32_t segment = 0;
        int32_t position = 0;
    };
    struct State {
        int32_t playlist = 0;
        std::string name;
    };
    struct Transition {
        int32_t source = 0;
        int32_t target = 0;
        int32_t rule = -1;
        int32_t restart = 0;
    };
    // How a counted chunk lies about itself.
    struct Counted {
        std::optional<uint32_t> count;
        // Each record cut or padded with zeros to this size.
        std::optional<size_t> recordBytes;
    };

    // Any chunk; its length field says statedLength when given.
    SnxWriter& Chunk(const std::string& tag, const std::vector<uint8_t>& payload,
                     std::optional<uint32_t> statedLength = std::nullopt);
    // A counted chunk of the given records.
    SnxWriter& CountedChunk(const std::string& tag,
                            const std::vector<std::vector<uint8_t>>& records,
                            const Counted& shape = {});

    SnxWriter& AudioFormat(const Format& format);
    SnxWriter& Segments(const std::vector<Segment>& segments, const Counted& shape = {});
    SnxWriter& Cues(const std::vector<Cue>& cues, const Counted& shape = {});
    SnxWriter& Playlists(const std::vector<Playlist>& playlists, const Counted& shape = {});
    SnxWriter& Groups(const std::vector<Group>& groups, const Counted& shape = {});
    SnxWriter& Entries(const std::vector<Entry>& entries, const Counted& shape = {});
    SnxWriter& Rules(const std::vector<Rule>& rules, const Counted& shape = {});
    SnxWriter& States(const std::vector<State>& states, const Counted& shape = {});
    SnxWriter& Transitions(const std::vector<Transition>& transitions, const Counted& shape = {});
    // The pair count field says statedCount when given.
    SnxWriter& MsAdpcmExtension(uint16_t samplesPerBlock,
                                const std::vector<std::pair<int16_t, int16_t>>& pairs,
                                std::optional<int16_t> statedCount = std::nullopt);
    SnxWriter& SampleData(const std::vector<uint8_t>& bytes);

    // "SnrN", the header length (16 unless given), the header with the sample data offset
    // (true unless given), the chunks, 8 unread bytes and the sample data.
    std::vector<uint8_t> Build(uint32_t headerLength = 16,
                               std::optional<uint32_t> sampleDataOffset = std::nullopt) const;

private:
    std::vector<uint8_t> chunks;
    std::vector<uint8_t> samples;
};

// A whole file of tones: each segment a sine of its own pitch in the format's coding, the
// segments' data laid end to end.
struct SnxDescription {
    SnxWriter::Format format;
    struct Tone {
        double hertz = 440;
        int32_t frames = 0;
        std::vector<int32_t> cues;
    };
    std::vector<Tone> tones;
    std::vector<SnxWriter::Playlist> playlists;
    std::vector<SnxWriter::Group> groups;
    std::vector<SnxWriter::Entry> entries;
    std::vector<SnxWriter::Rule> rules;
    std::vector<SnxWriter::State> states;
    std::vector<SnxWriter::Transition> transitions;
};

// The interleaved 16-bit frames a tone's segment holds before coding: with two cues or more,
// rising from silence to the first (the entry) and falling to silence after the second (the
// exit), so that cues on the tone's rising zero crossings make a segment change seamless.
std::vector<int16_t> SnxToneSamples(const SnxDescription::Tone& tone, int channels,
                                    uint32_t sampleRate);
std::vector<uint8_t> BuildSnx(const SnxDescription& description);
