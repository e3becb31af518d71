/*
 * Serialises quest state into the byte blocks of a save. ProgressRecord forms the head of
 * LinkerRecord, Records puts a count before the linker records, and QuestBlock and HiddenBlock
 * both build on Records, so a change to one layout reaches every block above it. Each builder
 * fills its own StreamWriter and returns the bytes, which can then be cut, extended or wrapped by
 * SaveFile.
 */
#include "tools/lib/QuestSaveWriter.h"

#include "tools/lib/StreamWriter.h"

namespace {

// The low half goes first: 0x0000000100000002 is written as 2, then 1.
void U64(StreamWriter& out, uint64_t value) {
    out.U32(uint32_t(value));
    out.U32(uint32_t(value >> 32));
}

} // namespace

// Three S32 fields (12), two 64-bit masks (16) and four one-byte flags (4) give the 32 bytes;
// field order is part of the format.
std::vector<uint8_t> QuestSaveWriter::ProgressRecord(const QuestLinkerRecordValues& v) {
    StreamWriter out;
    out.S32(v.state);
    out.S32(v.level);
    U64(out, v.completedLevels);
    U64(out, v.unlockedLevels);
    out.U8(v.offered ? 1 : 0);
    out.S32(v.completions);
    out.U8(v.isNew ? 1 : 0);
    out.U8(v.completionsInitialized ? 1 : 0);
    out.U8(v.allLevelsDone ? 1 : 0);
    return out.Data();
}

std::vector<uint8_t> QuestSaveWriter::LinkerRecord(const QuestLinkerRecordValues& v) {
    StreamWriter out;
    const std::vector<uint8_t> progress = ProgressRecord(v);
    out.Bytes(progress.data(), progress.size());
    out.S32(v.nextAvailableTime);
    out.S32(v.numLevels);
    out.S32(v.progressTotal);
    out.S32(v.progressDone);
    // No count precedes the ends, so a reader has to know how many to expect; two of them make a
    // 56-byte record.
    for (int32_t end : v.cooldownEnds) out.S32(end);
    return out.Data();
}

std::vector<uint8_t> QuestSaveWriter::Records() const {
    StreamWriter out;
    // An override changes only this number. The records that follow are still the ones added.
    out.U32(linkerCount.value_or(uint32_t(linkers.size())));
    for (const QuestLinkerRecordValues& values : linkers) {
        const std::vector<uint8_t> record = LinkerRecord(values);
        out.Bytes(record.data(), record.size());
    }
    return out.Data();
}

std::vector<uint8_t> QuestSaveWriter::QuestBlock() const {
    StreamWriter out;
    const std::vector<uint8_t> records = Records();
    out.Bytes(records.data(), records.size());
    out.U32(stepCount.value_or(uint32_t(stepNames.size())));
    for (const std::string& name : stepNames) out.String(name);
    return out.Data();
}

std::vector<uint8_t> QuestSaveWriter::HiddenBlock() const {
    return Records();
}

std::vector<uint8_t> QuestSaveWriter::HiddenStateBlock() const {
    StreamWriter out;
    out.U32(stateCount.value_or(uint32_t(states.size())));
    for (const State& state : states) {
        out.String(state.name);
        out.U8(state.flags);
    }
    return out.Data();
}

KeyValueFileWriter QuestSaveWriter::SaveFile(const std::vector<uint8_t>& data, int32_t version) {
    KeyValueFileWriter file;
    file.Int("save_version", version);
    file.Blob("data", data);
    return file;
}

std::vector<uint8_t> QuestSaveWriter::Cut(std::vector<uint8_t> bytes, size_t size) {
    // The check matters because resize would otherwise pad a shorter vector with zeros.
    if (bytes.size() > size) bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> QuestSaveWriter::Append(std::vector<uint8_t> bytes,
                                             const std::vector<uint8_t>& extra) {
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    return bytes;
}
