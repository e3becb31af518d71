/*
 * Reads an interface layout as a run of 16-bit words and cuts it into records of a five-word
 * header plus the number of words the header names. Parse keeps the words in pristine and the
 * position of each record in starts, then copies them to current, which the game changes and
 * RestoreAll resets. Record and word numbers are checked in WordAt, which the getters and setters
 * share.
 */
#include "gui/InterfaceLevel.h"

#include "engine/core/DataReader.h"

bool InterfaceLevel::Parse(Stream& stream) {
    current.clear();
    pristine.clear();
    starts.clear();
    DataReader reader(stream);
    const uint32_t wordCount = reader.Size() / 2;
    std::vector<uint8_t> bytes(size_t{wordCount} * 2);
    // A failed read leaves the layout empty, with no records.
    if (wordCount > 0 && !reader.Bytes(bytes.data(), wordCount * 2)) return false;
    pristine.resize(wordCount);
    // Low byte first on any host: bytes 0x34 0x12 give 0x1234.
    for (uint32_t i = 0; i < wordCount; ++i)
        pristine[i] = static_cast<int16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
    bool whole = true;
    uint32_t index = 0;
    while (index < wordCount) {
        const uint32_t left = wordCount - index;
        if (left < HeaderWords) {
            whole = reader.Fail("%s: layout record %zu cut short (%u of 5 header words)",
                                reader.GetName().c_str(), starts.size(), left);
            break;
        }
        const int32_t n = pristine[index + CountWord];
        // The negative test must come first, as the cast would make a huge count of it. With 12
        // words left, n may be 7 at most.
        if (n < 0 || static_cast<uint32_t>(n) > left - HeaderWords) {
            whole = reader.Fail("%s: layout record %zu has %d words where %u are left",
                                reader.GetName().c_str(), starts.size(), n, left - HeaderWords);
            break;
        }
        // A sprite that names an animation (or animation 0) starts at frame 0.
        if (pristine[index + TypeWord] == SpriteRecord && n > SpriteAnimWord - HeaderWords &&
            pristine[index + SpriteAnimWord] >= 0)
            pristine[index + SpriteFrameWord] = 0;
        starts.push_back(index);
        index += HeaderWords + n;
    }
    // Only whole records are kept.
    pristine.resize(index);
    current = pristine;
    return whole;
}

void InterfaceLevel::RestoreAll() {
    current = pristine;
}

int32_t InterfaceLevel::GetRecordSize(int32_t record) const {
    if (record < 0 || record >= GetRecordCount()) return 0;
    // The last record has no successor, so it ends with the words. The size includes the header.
    const size_t end = record + 1 < GetRecordCount() ? starts[record + 1] : pristine.size();
    return static_cast<int32_t>(end - starts[record]);
}

int64_t InterfaceLevel::WordAt(int32_t record, int32_t word) const {
    // A bad record number has size 0, so this one test also guards the starts lookup below.
    if (word < 0 || word >= GetRecordSize(record)) return -1;
    return int64_t{starts[record]} + word;
}

int16_t InterfaceLevel::GetWord(int32_t record, int32_t word) const {
    const int64_t at = WordAt(record, word);
    return at < 0 ? 0 : current[at];
}

int16_t InterfaceLevel::GetPristineWord(int32_t record, int32_t word) const {
    const int64_t at = WordAt(record, word);
    return at < 0 ? 0 : pristine[at];
}

void InterfaceLevel::SetWord(int32_t record, int32_t word, int16_t value) {
    const int64_t at = WordAt(record, word);
    if (at >= 0) current[at] = value;
}

// Changes what RestoreAll brings back; current keeps its old word until then.
void InterfaceLevel::SetPristineWord(int32_t record, int32_t word, int16_t value) {
    const int64_t at = WordAt(record, word);
    if (at >= 0) pristine[at] = value;
}
