#pragma once
// Builds layout files: records of 16-bit words (type, unused, x and y in half units, the word
// count n, then n words of the record's own). Words may be given by name (the names of each
// record type are in WordNames) or by number. The word count may be made to lie and an odd
// byte may trail, so that tests and fuzz seeds reach the reader's refusals.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LayoutWriter {
public:
    static constexpr int32_t HeaderWords = 5;
    static constexpr int32_t NoWord = -1;

    struct Record {
        int16_t type = 0;
        int16_t x = 0, y = 0;
        // w5 onwards.
        std::vector<int16_t> words;
        // Written in place of the true count when set.
        bool countLies = false;
        int16_t count = 0;
    };

    // The names of a type's own words, w5 first; empty for a type without names.
    static const std::vector<std::string_view>& WordNames(int16_t type);
    // The word number (5 or more) of a name of that type, or "w<number>" for any type;
    // NoWord when neither.
    static int32_t WordIndex(int16_t type, std::string_view name);

    // Appends a record with as many words as its type names (all 0); returns its index.
    size_t Add(int16_t type, int16_t x, int16_t y);
    // Sets a word of a record by number (5 or more; the record grows to hold it) or by name;
    // false for an unknown name.
    void SetWord(size_t record, int32_t word, int16_t value);
    bool SetWord(size_t record, std::string_view name, int16_t value);
    void LieAboutCount(size_t record, int16_t count);
    void SetTrailingByte(bool on) { trailingByte = on; }

    Record& Get(size_t record) { return records[record]; }
    size_t Count() const { return records.size(); }
    std::vector<uint8_t> Build() const;
    bool Save(const std::string& path) const;

private:
    std::vector<Record> records;
    bool trailingByte = false;
};
