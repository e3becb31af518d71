/*
 * Assembles a native music file from tagged chunks followed by one block of sample data. The chunk
 * methods serialise their records and append them through Chunk, so the file holds them in call
 * order, while SampleData is kept apart and placed last by Build. BuildSnx drives this for a whole
 * description: it synthesises and encodes each tone, collects offsets and cues, and then writes
 * the chunks. The count and length overrides alter only the stated numbers, not the bytes that
 * follow them.
 */
#include "tools/lib/SnxWriter.h"

#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/StreamWriter.h"

#include <cmath>
#include <numbers>

namespace {
// The three zero words and the sample offset that Build writes after the lead.
constexpr uint32_t HeaderBytes = 16;
// The "SnrN" tag and the length word at the start of the file.
constexpr size_t LeadBytes = 8;
// Zero bytes between the last chunk and the samples; Build both writes them and counts them in the
// offset, so the two uses must stay in step.
constexpr size_t UnreadGapBytes = 8;
constexpr size_t StateNameBytes = 28;
constexpr size_t SegmentReservedBytes = 12;
constexpr size_t RuleReservedBytes = 4;
constexpr int16_t MsAdpcmTag = 2;
constexpr int16_t ImaTag = 17;
// Peak of the sine, well inside the 16-bit range of 32767.
constexpr double ToneAmplitude = 12000;

// Serialises each record into its own byte vector instead of one stream, so that CountedChunk can
// count the records and resize them one by one.
template <typename Record, typename Write>
std::vector<std::vector<uint8_t>> Records(const std::vector<Record>& records, Write write) {
    std::vector<std::vector<uint8_t>> out;
    for (const Record& record : records) {
        StreamWriter bytes;
        write(bytes, record);
        out.push_back(bytes.Data());
    }
    return out;
}
} // namespace

SnxWriter& SnxWriter::Chunk(const std::string& tag, const std::vector<uint8_t>& payload,
                            std::optional<uint32_t> statedLength) {
    StreamWriter out;
    // Longer tags are cut to four characters; shorter ones are not padded, so callers should pass
    // exactly four to keep the 8-byte chunk head.
    const std::string name = tag.substr(0, 4);
    out.Bytes(name.data(), name.size());
    // The length covers the payload only, without the tag and this word.
    out.U32(statedLength.value_or(uint32_t(payload.size())));
    out.Bytes(payload.data(), payload.size());
    chunks.insert(chunks.end(), out.Data().begin(), out.Data().end());
    return *this;
}

SnxWriter& SnxWriter::CountedChunk(const std::string& tag,
                                   const std::vector<std::vector<uint8_t>>& records,
                                   const Counted& shape) {
    StreamWriter payload;
    payload.U32(shape.count.value_or(uint32_t(records.size())));
    // Taken by value because the resize below changes the record.
    for (std::vector<uint8_t> record : records) {
        // A forced size cuts the end off each record or pads it with zeros: a 24-byte segment
        // record at 28 gains four zero bytes.
        if (shape.recordBytes) record.resize(*shape.recordBytes);
        payload.Bytes(record.data(), record.size());
    }
    return Chunk(tag, payload.Data());
}

// Unlike the record chunks, this one has no leading count: its payload is 12 bytes of fields.
SnxWriter& SnxWriter::AudioFormat(const Format& format) {
    StreamWriter out;
    out.S16(format.formatTag);
    out.S16(format.channels);
    out.U32(format.sampleRate);
    out.S16(format.blockSize);
    out.S16(format.bitsPerSample);
    return Chunk("Afmt", out.Data());
}

SnxWriter& SnxWriter::Segments(const std::vector<Segment>& segments, const Counted& shape) {
    return CountedChunk("Segm",
                        Records(segments,
                                [](StreamWriter& out, const Segment& s) {
                                    // The offset counts from the start of the sample data, not of
                                    // the file. With the reserved bytes the record is 24 bytes
                                    // long.
                                    out.U32(s.dataOffset);
                                    out.U32(s.dataSize);
                                    out.S32(s.length);
                                    for (size_t i = 0; i < SegmentReservedBytes; ++i) out.U8(0);
                                }),
                        shape);
}

SnxWriter& SnxWriter::Cues(const std::vector<Cue>& cues, const Counted& shape) {
    return CountedChunk("Cues",
                        Records(cues,
                                [](StreamWriter& out, const Cue& c) {
                                    // The first word is always 0; only the segment index and the
                                    // position vary.
                                    out.S32(0);
                                    out.S32(c.segment);
                                    out.S32(c.position);
                                }),
                        shape);
}

SnxWriter& SnxWriter::Playlists(const std::vector<Playlist>& playlists, const Counted& shape) {
    return CountedChunk("Plst",
                        Records(playlists,
                                [](StreamWriter& out, const Playlist& p) {
                                    out.S32(p.mode);
                                    out.S32(p.loopCount);
                                }),
                        shape);
}

SnxWriter& SnxWriter::Groups(const std::vector<Group>& groups, const Counted& shape) {
    return CountedChunk("Grps",
                        Records(groups,
                                [](StreamWriter& out, const Group& g) {
                                    out.S32(g.playlist);
                                    out.S32(0); // the file order gives the index
                                    out.S32(g.kind);
                                    out.S32(g.historySize);
                                    out.S32(g.loopCount);
                                    out.S32(g.picksPerActivation);
                                }),
                        shape);
}

SnxWriter& SnxWriter::Entries(const std::vector<Entry>& entries, const Counted& shape) {
    return CountedChunk("Grpe",
                        Records(entries,
                                [](StreamWriter& out, const Entry& e) {
                                    out.S32(e.playlist);
                                    // The entry number runs through the whole playlist, as
                                    // ReadSnxDescription assigns it, rather than restarting in
                                    // each group.
                                    out.S32(e.entry);
                                    out.S32(e.group);
                                    out.S32(e.segment);
                                    out.S32(e.preRoll);
                                    out.S32(e.tail);
                                    out.S32(e.loopCount);
                                    out.S32(e.weight);
                                }),
                        shape);
}

SnxWriter& SnxWriter::Rules(const std::vector<Rule>& rules, const Counted& shape) {
    return CountedChunk("Rule",
                        Records(rules,
                                [](StreamWriter& out, const Rule& r) {
                                    out.S32(r.matchPosition);
                                    out.S32(r.syncKind);
                                    out.S32(r.preRoll);
                                    out.S32(r.tail);
                                    out.F32(r.fadeInLength);
                                    out.F32(r.fadeInEnd);
                                    out.F32(r.fadeOutLength);
                                    out.F32(r.fadeOutStart);
                                    // Eight four-byte fields and these reserved bytes make a
                                    // 36-byte record.
                                    for (size_t i = 0; i < RuleReservedBytes; ++i) out.U8(0);
                                }),
                        shape);
}

SnxWriter& SnxWriter::States(const std::vector<State>& states, const Counted& shape) {
    return CountedChunk("Stat",
                        Records(states,
                                [](StreamWriter& out, const State& s) {
                                    out.S32(s.playlist);
                                    // The name field has a fixed width of 28 bytes. Shorter names
                                    // are filled with zeros, longer ones are cut, and a name of 28
                                    // or more characters leaves no terminating zero.
                                    std::string name = s.name.substr(0, StateNameBytes);
                                    name.resize(StateNameBytes, '\0');
                                    out.Bytes(name.data(), name.size());
                                }),
                        shape);
}

SnxWriter& SnxWriter::Transitions(const std::vector<Transition>& transitions,
                                  const Counted& shape) {
    return CountedChunk("Trsn",
                        Records(transitions,
                                [](StreamWriter& out, const Transition& t) {
                                    out.S32(t.source);
                                    out.S32(t.target);
                                    out.S32(t.rule);
                                    out.S32(t.restart);
                                }),
                        shape);
}

SnxWriter& SnxWriter::MsAdpcmExtension(uint16_t samplesPerBlock,
                                       const std::vector<std::pair<int16_t, int16_t>>& pairs,
                                       std::optional<int16_t> statedCount) {
    StreamWriter out;
    out.U16(samplesPerBlock);
    // Counts pairs, not single coefficients: two pairs are stated as 2 and take 8 bytes.
    out.S16(statedCount.value_or(int16_t(pairs.size())));
    for (const auto& [first, second] : pairs) {
        out.S16(first);
        out.S16(second);
    }
    return Chunk("Msae", out.Data());
}

SnxWriter& SnxWriter::SampleData(const std::vector<uint8_t>& bytes) {
    // Replaces earlier sample data instead of adding to it, so the bytes of all segments must come
    // in one call.
    samples = bytes;
    return *this;
}

std::vector<uint8_t> SnxWriter::Build(uint32_t headerLength,
                                      std::optional<uint32_t> sampleDataOffset) const {
    // Where the samples really start, counted from the beginning of the file: 8 + 16 + chunks + 8,
    // so 32 with no chunks and 132 with 100 bytes of them. Anything new written before the samples
    // has to be added here.
    const auto offset = uint32_t(LeadBytes + HeaderBytes + chunks.size() + UnreadGapBytes);
    StreamWriter out;
    out.Bytes("SnrN", 4);
    out.U32(headerLength);
    for (int i = 0; i < 3; ++i) out.U32(0);
    // An override changes only the stated offset; the samples stay where they are.
    out.U32(sampleDataOffset.value_or(offset));
    out.Bytes(chunks.data(), chunks.size());
    for (size_t i = 0; i < UnreadGapBytes; ++i) out.U8(0);
    out.Bytes(samples.data(), samples.size());
    return out.Data();
}

std::vector<int16_t> SnxToneSamples(const SnxDescription::Tone& tone, int channels,
                                    uint32_t sampleRate) {
    std::vector<int16_t> samples;
    // One sample per channel and frame, interleaved.
    samples.reserve(size_t(tone.frames) * size_t(channels));
    // With an entry and an exit cue, the pre-roll before the entry rises from silence and the
    // tail after the exit falls back to it, so a layer that starts early or plays on past its
    // exit begins and ends without a step.
    const bool shaped = tone.cues.size() >= 2;
    const int32_t entry = shaped ? tone.cues[0] : 0;
    // Without two cues the bounds are 0 and the frame count, which no frame passes, so the gain
    // stays 1.
    const int32_t exit = shaped ? tone.cues[1] : tone.frames;
    for (int32_t frame = 0; frame < tone.frames; ++frame) {
        double gain = 1;
        // With the entry at 100, frame 50 gets 0.5 and frame 100 the full gain. An entry of 0
        // never gets here, so there is no division by zero.
        if (frame < entry) gain = double(frame) / entry;
        // The last frame gets exactly 0: with 1000 frames and the exit at 799, frame 800 has
        // 199/200 and frame 999 has 0. A frame past the exit means the exit lies before the last
        // frame, so the divisor is at least 1.
        if (frame > exit) gain = double(tone.frames - 1 - frame) / (tone.frames - 1 - exit);
        // Computed from the frame number rather than summed up, so no rounding error builds up,
        // and each tone starts again at phase 0.
        const double phase = 2 * std::numbers::pi * tone.hertz * frame / double(sampleRate);
        // Each channel is shifted by one radian from the previous one, which makes the channels
        // distinguishable.
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(
                int16_t(std::lround(gain * ToneAmplitude * std::sin(phase + channel))));
    }
    return samples;
}

std::vector<uint8_t> BuildSnx(const SnxDescription& description) {
    const SnxWriter::Format& format = description.format;
    SnxWriter writer;
    writer.AudioFormat(format);
    // Collects the coded bytes of all tones back to back; segments refer to their part by offset
    // and size.
    std::vector<uint8_t> data;
    std::vector<SnxWriter::Segment> segments;
    std::vector<SnxWriter::Cue> cues;
    for (size_t i = 0; i < description.tones.size(); ++i) {
        const SnxDescription::Tone& tone = description.tones[i];
        // Each tone is synthesised as 16-bit samples first, whatever the coding.
        const std::vector<int16_t> pcm = SnxToneSamples(tone, format.channels, format.sampleRate);
        std::vector<uint8_t> coded;
        if (format.formatTag == ImaTag) {
            coded = EncodeIma(pcm, format.channels, format.blockSize).bytes;
        } else if (format.formatTag == MsAdpcmTag) {
            coded = EncodeMsAdpcm(pcm, format.channels, format.blockSize).bytes;
        } else {
            // Tags other than the two ADPCM ones are stored as plain 16-bit samples.
            StreamWriter out;
            for (int16_t sample : pcm) out.S16(sample);
            coded = out.Data();
        }
        // Must come before the insert, while data.size() is still this tone's start: after a mono
        // pcm tone of 1000 frames the next offset is 2000. The length is the tone's own frame
        // count, whatever size the coded bytes have.
        segments.push_back({uint32_t(data.size()), uint32_t(coded.size()), tone.frames});
        data.insert(data.end(), coded.begin(), coded.end());
        // Cues of all tones share one list, so each carries its segment's index; the position
        // stays relative to that segment.
        for (int32_t cue : tone.cues) cues.push_back({int32_t(i), cue});
    }
    // Only this coding gets the extension chunk, with the block's frame count and the standard
    // coefficient pairs.
    if (format.formatTag == MsAdpcmTag) {
        std::vector<std::pair<int16_t, int16_t>> pairs;
        for (const auto& pair : StandardMsAdpcmPairs) pairs.emplace_back(pair[0], pair[1]);
        writer.MsAdpcmExtension(uint16_t(MsAdpcmFramesPerBlock(format.blockSize, format.channels)),
                                pairs);
    }
    writer.Segments(segments);
    // Cues, rules and transitions are left out entirely when empty, whereas the other record
    // chunks are written even with a count of 0.
    if (!cues.empty()) writer.Cues(cues);
    writer.Playlists(description.playlists).Groups(description.groups);
    writer.Entries(description.entries);
    if (!description.rules.empty()) writer.Rules(description.rules);
    writer.States(description.states);
    if (!description.transitions.empty()) writer.Transitions(description.transitions);
    return writer.SampleData(data).Build();
}
