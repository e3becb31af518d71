/*
 * Parses a native music stream in one pass: ReadFile checks the lead and header, loads the chunk
 * area into memory and hands it to NativeMusicReader. The reader walks the tagged chunks and
 * passes counted records to handlers that fill the file's tables; CheckReferences then tests the
 * indices that can be judged only once the walk is over. Errors travel up as string literals, null
 * meaning success, to ParseNativeMusicFile, which logs them and clears the tables. Chunk order
 * matters in places: cues need their segments first, and transitions need the states.
 */
#include "audio/NativeMusicParser.h"

#include "audio/SonraBytes.h"
#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>

namespace {
constexpr char Magic[4] = {'S', 'n', 'r', 'N'};
constexpr int32_t LeadBytes = 8;
// Counted from the start of the 16 header bytes, not of the file.
constexpr uint32_t SampleDataOffsetField = 12;
// The chunk area ends 8 unread bytes before the sample data.
constexpr int64_t AreaOverhead = LeadBytes + NativeHeaderBytes + 8;
constexpr uint32_t ChunkHeadBytes = 8;
constexpr uint32_t CountBytes = 4;
constexpr uint32_t FormatBytes = 12;
constexpr uint32_t ExtensionFixedBytes = 4;
constexpr uint32_t PairBytes = 4;
constexpr size_t StateNameOffset = 4;
// The width of a rule, the widest kind. Counted copies up to a kind's recordBytes into a
// RecordBuffer, so a wider kind needs this raised with it.
constexpr size_t LargestRecord = 36;

// The tag has a fifth byte for its NUL, so that it compares with a std::string. recordBytes is the
// largest record accepted, not the only size. Kinds are told apart by address, so pass the
// constants below and never a copy.
struct CountedKind {
    char tag[5];
    size_t recordBytes;
};
constexpr CountedKind Segments{"Segm", 24};
constexpr CountedKind Cues{"Cues", 12};
constexpr CountedKind Playlists{"Plst", 8};
constexpr CountedKind Groups{"Grps", 24};
constexpr CountedKind Entries{"Grpe", 32};
constexpr CountedKind Rules{"Rule", 36};
constexpr CountedKind States{"Stat", 32};
constexpr CountedKind Transitions{"Trsn", 16};

// A record's full-size buffer: the fields a short record leaves out keep these values.
using RecordBuffer = std::array<uint8_t, LargestRecord>;

// Lowest byte first: 1 is stored as 1, 0, 0, 0.
void PutI32(RecordBuffer& buffer, size_t offset, int32_t value) {
    const auto bits = uint32_t(value);
    for (size_t i = 0; i < 4; ++i) buffer[offset + i] = uint8_t(bits >> (8 * i));
}

int32_t I32(const uint8_t* p) {
    return int32_t(SonraU32(p));
}

float F32(const uint8_t* p) {
    const uint32_t bits = SonraU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The bytes not set here are zero. A playlist record of 4 bytes, for example, holds only the mode
// and then reads a loop count of 1 from offset 4.
RecordBuffer DefaultsFor(const CountedKind& kind) {
    RecordBuffer buffer{};
    if (&kind == &Cues) {
        PutI32(buffer, 0, -1);
        PutI32(buffer, 4, -1);
    } else if (&kind == &Playlists) {
        PutI32(buffer, 4, 1);
    } else if (&kind == &Transitions) {
        PutI32(buffer, 8, NoTransitionRule);
    } else if (&kind == &States) {
        PutI32(buffer, 0, -1);
    }
    return buffer;
}

// Serves one parse: WalkChunks first, then CheckReferences. It writes straight into the caller's
// file, so a refusal leaves the tables half filled until ParseNativeMusicFile clears them.
class NativeMusicReader {
public:
    NativeMusicReader(NativeMusicFile& file, int64_t sampleBytes)
        : file(file), sampleBytes(sampleBytes) {}

    // Null on success, else why the chunks were refused.
    const char* WalkChunks(const uint8_t* area, uint32_t size);
    const char* CheckReferences() const;

private:
    using RecordHandler = std::function<const char*(const uint8_t*)>;
    const char* Chunk(const uint8_t* tag, const uint8_t* payload, uint32_t length);
    const char* Counted(const CountedKind& kind, const uint8_t* payload, uint32_t length,
                        const RecordHandler& handler);
    const char* Format(const uint8_t* tag, const uint8_t* payload, uint32_t length);
    const char* Extension(const uint8_t* payload, uint32_t length);
    const char* Segment(const uint8_t* record);
    const char* Cue(const uint8_t* record);
    const char* Entry(const uint8_t* record);
    const char* State(const uint8_t* record);
    const char* Transition(const uint8_t* record);

    NativeMusicFile& file;
    // Bytes from the sample data's offset to the end of the file, the limit for segment data.
    const int64_t sampleBytes;
    // Tags of the chunks met so far that may occur only once.
    std::set<std::string> seen;
    // Segment numbers named by the entries, kept until CheckReferences because the segment chunk
    // may follow the entries.
    std::vector<int32_t> entrySegments;
    // Place of the current record in its chunk, set by Counted before it calls the handler; a
    // playlist takes its number from it.
    int32_t recordIndex = 0;
};

// Chunks follow one another without padding, and the last must end exactly at size. Position never
// passes size, so the subtractions below cannot wrap.
const char* NativeMusicReader::WalkChunks(const uint8_t* area, uint32_t size) {
    uint32_t position = 0;
    while (position < size) {
        if (size - position < ChunkHeadBytes) return "a chunk head runs past the chunk area";
        const uint8_t* tag = area + position;
        const uint32_t length = SonraU32(area + position + 4);
        position += ChunkHeadBytes;
        // Compared by subtraction because position + length could wrap in 32 bits: 8 + 0xFFFFFFFF
        // would be 7 and pass.
        if (length > size - position) return "a chunk runs past the chunk area";
        if (const char* error = Chunk(tag, area + position, length)) return error;
        position += length;
    }
    return nullptr;
}

const char* NativeMusicReader::Chunk(const uint8_t* tag, const uint8_t* payload, uint32_t length) {
    // The tag has no NUL behind it in the area, hence the explicit length.
    const std::string name(reinterpret_cast<const char*>(tag), 4);
    // Cues, groups and entries may come in several chunks; the tables only once.
    const bool known = name == "Afmt" || name == "Msae" || name == Segments.tag ||
                       name == Playlists.tag || name == Rules.tag || name == States.tag ||
                       name == Transitions.tag;
    if (known && !seen.insert(name).second) return "a chunk occurs twice";
    if (name == "Afmt") return Format(tag, payload, length);
    if (name == "Msae") return Extension(payload, length);
    if (name == Segments.tag)
        return Counted(Segments, payload, length, [this](const uint8_t* r) { return Segment(r); });
    if (name == Cues.tag)
        return Counted(Cues, payload, length, [this](const uint8_t* r) { return Cue(r); });
    if (name == Playlists.tag)
        return Counted(Playlists, payload, length, [this](const uint8_t* r) {
            // A playlist record carries no number of its own; its order in the chunk is its
            // number.
            file.playlists.CreatePlaylist(recordIndex, PlaylistRecord{I32(r), I32(r + 4)});
            return file.playlists.IsOk() ? nullptr : "a playlist cannot be created";
        });
    if (name == Groups.tag)
        return Counted(Groups, payload, length, [this](const uint8_t* r) {
            // The four bytes at offset 4 are not read.
            file.playlists.AddGroup(
                PlaylistGroupRecord{I32(r), I32(r + 8), I32(r + 12), I32(r + 16), I32(r + 20)});
            return file.playlists.IsOk() ? nullptr : "a group names no playlist";
        });
    if (name == Entries.tag)
        return Counted(Entries, payload, length, [this](const uint8_t* r) { return Entry(r); });
    if (name == Rules.tag)
        return Counted(Rules, payload, length, [this](const uint8_t* r) {
            // Reads 32 bytes; the last four of a full 36-byte record are ignored.
            file.rules.push_back(TransitionRule{I32(r), I32(r + 4), I32(r + 8), I32(r + 12),
                                                F32(r + 16), F32(r + 20), F32(r + 24),
                                                F32(r + 28)});
            return nullptr;
        });
    if (name == States.tag)
        return Counted(States, payload, length, [this](const uint8_t* r) { return State(r); });
    if (name == Transitions.tag)
        return Counted(Transitions, payload, length,
                       [this](const uint8_t* r) { return Transition(r); });
    return nullptr; // another tag is skipped
}

// N records of (length - 4) / N bytes each, which must fill the payload exactly and not exceed
// the record's size; shorter records read the kind's defaults behind them.
const char* NativeMusicReader::Counted(const CountedKind& kind, const uint8_t* payload,
                                       uint32_t length, const RecordHandler& handler) {
    if (length < CountBytes) return "a counted chunk has no count";
    const uint32_t count = SonraU32(payload);
    if (count == 0) return "a counted chunk has no records";
    // The record size is not stored but derived: a cue chunk of 52 bytes with 4 records gives 48 /
    // 4 = 12.
    const uint32_t recordBytes = (length - CountBytes) / count;
    // The division gives 0 when the count exceeds the bytes present. From here on count is at most
    // length - 4, which bounds the allocations below.
    if (recordBytes == 0) return "a counted chunk's records are empty";
    if (recordBytes > kind.recordBytes) return "a record is larger than its kind";
    // Catches the remainder the division dropped: length 53 with 4 records also gives 12, but 4 +
    // 48 is not 53. The product is taken in 64 bits so it cannot wrap.
    if (CountBytes + uint64_t(count) * recordBytes != length)
        return "a counted chunk's records do not fill it";
    if (&kind == &Segments) {
        file.segments.reserve(count);
        file.cues.reserve(count);
    } else if (&kind == &Playlists) {
        file.playlists.Allocate(int32_t(count));
    } else if (&kind == &States) {
        file.statePlaylists.reserve(count);
    } else if (&kind == &Transitions) {
        // One empty list for each state read so far. With no state chunk before this one there are
        // no lists, and Transition refuses the first record.
        file.transitions.assign(file.statePlaylists.size(), {});
    }
    // One buffer serves the whole chunk: its records are equally long, so the bytes behind
    // recordBytes keep their defaults from record to record.
    RecordBuffer buffer = DefaultsFor(kind);
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(buffer.data(), payload + CountBytes + size_t(i) * recordBytes, recordBytes);
        recordIndex = int32_t(i);
        if (const char* error = handler(buffer.data())) return error;
    }
    return nullptr;
}

// A short record is filled up with zeros, and so is not refused here; CheckReferences refuses a
// zero channel count, rate or block size.
const char* NativeMusicReader::Format(const uint8_t* tag, const uint8_t* payload, uint32_t length) {
    if (length > FormatBytes) return "the audio format record is too long";
    uint8_t record[FormatBytes] = {};
    std::memcpy(record, payload, length);
    NativeFileHeader& header = file.header;
    std::memcpy(header.formatChunkTag, tag, 4);
    header.formatChunkLength = length;
    header.format.formatTag = SonraS16(record);
    header.format.channels = SonraS16(record + 2);
    header.format.sampleRate = SonraU32(record + 4);
    header.format.blockSize = SonraS16(record + 8);
    // Every coding decodes to 16-bit samples.
    header.format.bitsPerSample = 16;
    return nullptr;
}

const char* NativeMusicReader::Extension(const uint8_t* payload, uint32_t length) {
    if (length < ExtensionFixedBytes) return "the MS-ADPCM extension is too short";
    NativeAdpcmExtension& extension = file.adpcmExtension;
    extension.payloadLength = uint16_t(length);
    extension.samplesPerBlock = SonraU16(payload);
    extension.pairCount = SonraS16(payload + 2);
    // Must come before the size check, where a negative count would turn into a huge unsigned one.
    if (extension.pairCount < 0 || extension.pairCount > MsAdpcmMaxCoefficientPairs)
        return "the MS-ADPCM extension has too many pairs";
    // Two pairs, for example, need a chunk of exactly 4 + 2 * 4 = 12 bytes.
    if (ExtensionFixedBytes + uint32_t(extension.pairCount) * PairBytes != length)
        return "the MS-ADPCM pairs do not fill their chunk";
    for (int16_t i = 0; i < extension.pairCount; ++i) {
        const uint8_t* pair = payload + ExtensionFixedBytes + size_t(i) * PairBytes;
        extension.pairs.push_back({SonraS16(pair), SonraS16(pair + 2)});
    }
    // Set last, so it is true only when the pairs were read completely.
    file.hasAdpcmExtension = true;
    return nullptr;
}

const char* NativeMusicReader::Segment(const uint8_t* record) {
    const SegmentInfo segment{SonraU32(record), SonraU32(record + 4), I32(record + 8)};
    // Later code relies on at least one frame: CompleteSegmentCues takes length - 1 as the last
    // frame.
    if (segment.length <= 0) return "a segment has no frames";
    // Added in 64 bits; in 32 bits an offset of 0xFFFFFFF0 with a size of 0x20 would wrap to 0x10
    // and pass.
    if (int64_t(segment.dataOffset) + segment.dataSize > sampleBytes)
        return "a segment's data runs past the file";
    file.segments.push_back(segment);
    // Pushed together with the segment so that both tables share one index. The 0 is the start
    // cue.
    file.cues.push_back({0});
    return nullptr;
}

// Positions are appended in file order, so a segment's first cue record becomes its entry cue, the
// second its exit cue. The record's first four bytes are not read.
const char* NativeMusicReader::Cue(const uint8_t* record) {
    const int32_t segment = I32(record + 4);
    const int32_t position = I32(record + 8);
    if (segment < 0 || size_t(segment) >= file.segments.size()) return "a cue names no segment";
    if (position < 0 || position >= file.segments[size_t(segment)].length)
        return "a cue lies outside its segment";
    file.cues[size_t(segment)].push_back(position);
    return nullptr;
}

const char* NativeMusicReader::Entry(const uint8_t* record) {
    const PlaylistEntryRecord entry{I32(record),      I32(record + 4),  I32(record + 8),
                                    I32(record + 12), I32(record + 16), I32(record + 20),
                                    I32(record + 24), I32(record + 28)};
    file.playlists.AddEntry(entry);
    if (!file.playlists.IsOk()) return "an entry names no playlist or group, or is out of order";
    // The segment number is only noted here; -1 and the upper bound are dealt with in
    // CheckReferences.
    entrySegments.push_back(entry.segment);
    return nullptr;
}

const char* NativeMusicReader::State(const uint8_t* record) {
    const char* name = reinterpret_cast<const char*>(record + StateNameOffset);
    const size_t room = States.recordBytes - StateNameOffset;
    // The record is the full-size buffer, so 28 name bytes can be read even when the file's record
    // is shorter; the zeros behind a short one end the name. Only a name filling all 28 bytes is
    // refused.
    const size_t length = strnlen(name, room);
    if (length == room) return "a state name is not terminated";
    const auto index = int32_t(file.statePlaylists.size());
    file.statePlaylists.push_back(I32(record));
    // A name given twice maps to the later state.
    file.stateNames[std::string(name, length)] = index;
    return nullptr;
}

// The target state is not read from the record: it is the place in the source's list, so the third
// record naming source 0 leads to target 2.
const char* NativeMusicReader::Transition(const uint8_t* record) {
    const int32_t source = I32(record);
    if (source < 0 || size_t(source) >= file.transitions.size())
        return "a transition names no source state";
    file.transitions[size_t(source)].push_back(
        MusicStateTransition{I32(record + 8), I32(record + 12)});
    return nullptr;
}

// Runs after the walk because states, entries and transitions may come before the tables they
// point into. It also finds chunks that never came: without a format chunk the tag is still 0 and
// is refused.
const char* NativeMusicReader::CheckReferences() const {
    const int16_t tag = file.header.format.formatTag;
    if (tag != NativePcmFormat && tag != NativeMsAdpcmFormat && tag != NativeImaAdpcmFormat)
        return "the audio format is missing or unknown";
    if (file.header.format.channels <= 0 || file.header.format.sampleRate == 0 ||
        file.header.format.blockSize <= 0)
        return "the audio format is empty";
    const int32_t playlistCount = file.playlists.Count();
    bool playable = false;
    for (int32_t playlist : file.statePlaylists) {
        // -1 is a state without a playlist, which is allowed as long as some other state has one.
        if (playlist < -1 || playlist >= playlistCount) return "a state names no playlist";
        playable = playable || playlist >= 0;
    }
    if (!playable) return "no state has a playlist";
    // -1 stands for no segment and passes.
    for (int32_t segment : entrySegments)
        if (segment < -1 || segment >= int32_t(file.segments.size()))
            return "an entry names no segment";
    for (const auto& targets : file.transitions)
        for (const MusicStateTransition& transition : targets)
            if (transition.rule < NoTransitionRule || transition.rule >= int32_t(file.rules.size()))
                return "a transition names no rule";
    return nullptr;
}

const char* ReadFile(StreamCursorInterface& cursor, NativeMusicFile& file) {
    if (cursor.Tell() != 0 && cursor.Seek(0, SeekStart) != 0) return "the file cannot be read";
    uint8_t lead[LeadBytes];
    if (cursor.Read(lead, LeadBytes) != LeadBytes || std::memcmp(lead, Magic, 4) != 0)
        return "the file does not start with its magic";
    NativeFileHeader& header = file.header;
    std::memcpy(header.magic, lead, 4);
    header.headerLength = SonraU32(lead + 4);
    if (header.headerLength != NativeHeaderBytes) return "the header length is not 16";
    if (cursor.Read(header.header, NativeHeaderBytes) != int32_t(NativeHeaderBytes))
        return "the header is cut short";
    header.sampleDataOffset = SonraU32(header.header + SampleDataOffsetField);
    // Without a stream the size is 0, so a sample data offset above 0 is refused next and an
    // offset of 0 fails the area check.
    const int64_t fileSize = cursor.GetStream() ? cursor.GetStream()->GetSize() : 0;
    if (int64_t(header.sampleDataOffset) > fileSize) return "the sample data lies past the file";
    // The overhead is 8 + 16 + 8 = 32 bytes: a sample data offset of 100 leaves 68 bytes of
    // chunks, from byte 24 up to byte 92. An offset of 32 or less leaves none.
    const int64_t areaSize = int64_t(header.sampleDataOffset) - AreaOverhead;
    if (areaSize <= 0) return "the file has no chunks";
    // The offset was checked against the file size above, so a false offset cannot ask for more
    // memory than the file is long.
    std::vector<uint8_t> area(static_cast<size_t>(areaSize));
    if (cursor.Read(area.data(), int32_t(areaSize)) != int32_t(areaSize))
        return "the chunk area is cut short";
    NativeMusicReader reader(file, fileSize - header.sampleDataOffset);
    if (const char* error = reader.WalkChunks(area.data(), uint32_t(areaSize))) return error;
    return reader.CheckReferences();
}
} // namespace

// Lists grow from the start cue alone: with 100 frames, {0} becomes {0, 0, 99, 99}, {0, 10}
// becomes {0, 10, 99, 99} and {0, 10, 50} becomes {0, 10, 50, 99}. Run it once per file, since
// another run appends the last frame again.
void CompleteSegmentCues(NativeMusicFile& file) {
    for (size_t i = 0; i < file.segments.size() && i < file.cues.size(); ++i) {
        std::vector<int32_t>& cues = file.cues[i];
        const int32_t last = file.segments[i].length - 1;
        if (cues.size() == 1) cues.push_back(0);
        while (cues.size() < 3) cues.push_back(last);
        cues.push_back(last);
    }
}

bool ParseNativeMusicFile(StreamCursorInterface& cursor, NativeMusicFile& file) {
    // The handlers append to the tables, so contents from an earlier load must go first.
    file = NativeMusicFile{};
    if (const char* error = ReadFile(cursor, file)) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag, "Native music file refused: %s\n",
                            error);
        // Drops what was read before the refusal, so the caller sees empty tables rather than
        // partly checked ones.
        file = NativeMusicFile{};
        return false;
    }
    CompleteSegmentCues(file);
    return true;
}
