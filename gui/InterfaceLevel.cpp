#include "gui/InterfaceLevel.h"

#include "engine/core/DataReader.h"

bool InterfaceLevel::Parse(Stream& stream) {
    current.clear();
    pristine.clear();
    DataReader reader(stream);
    const uint32_t wordCount = reader.Size() / 2;
    std::vector<uint8_t> bytes(size_t{wordCount} * 2);
    if (wordCount > 0 && !reader.Bytes(bytes.data(), wordCount * 2)) return false;
    auto wordAt = [&bytes](uint32_t index) {
        return static_cast<int16_t>(bytes[index * 2] | bytes[index * 2 + 1] << 8);
    };
    bool whole = true;
    uint32_t index = 0;
    while (index < wordCount) {
        const uint32_t left = wordCount - index;
        if (left < HeaderWords) {
            whole = reader.Fail("%s: layout record %zu cut short (%u of 5 header words)",
                                reader.GetName().c_str(), pristine.size(), left);
            break;
        }
        const int32_t n = wordAt(index + CountWord);
        if (n < 0 || static_cast<uint32_t>(n) > left - HeaderWords) {
            whole = reader.Fail("%s: layout record %zu has %d words where %u are left",
                                reader.GetName().c_str(), pristine.size(), n, left - HeaderWords);
            break;
        }
        Record record(HeaderWords + n);
        for (size_t i = 0; i < record.size(); ++i) record[i] = wordAt(index + i);
        if (record[TypeWord] == SpriteRecord && n > SpriteAnimWord - HeaderWords &&
            record[SpriteAnimWord] >= 0)
            record[SpriteFrameWord] = 0;
        pristine.push_back(std::move(record));
        index += HeaderWords + n;
    }
    current = pristine;
    return whole;
}

void InterfaceLevel::RestoreAll() {
    for (size_t i = pristine.size(); i-- > 0;) current[i] = pristine[i];
}

int32_t InterfaceLevel::GetRecordSize(int32_t record) const {
    if (record < 0 || record >= GetRecordCount()) return 0;
    return static_cast<int32_t>(current[record].size());
}

int16_t InterfaceLevel::WordOf(const std::vector<Record>& copy, int32_t record, int32_t word) {
    if (record < 0 || static_cast<size_t>(record) >= copy.size()) return 0;
    const Record& words = copy[record];
    if (word < 0 || static_cast<size_t>(word) >= words.size()) return 0;
    return words[word];
}

int16_t InterfaceLevel::GetWord(int32_t record, int32_t word) const {
    return WordOf(current, record, word);
}

int16_t InterfaceLevel::GetPristineWord(int32_t record, int32_t word) const {
    return WordOf(pristine, record, word);
}

void InterfaceLevel::SetWord(int32_t record, int32_t word, int16_t value) {
    if (record < 0 || record >= GetRecordCount()) return;
    Record& words = current[record];
    if (word >= 0 && static_cast<size_t>(word) < words.size()) words[word] = value;
}
