#pragma once
// One layout file: a flat list of records of signed 16-bit words, one record per element.
// A record is w0 type, w1 unused, w2 x and w3 y in half units, w4 n, then n words of its own.
// The store keeps a working copy that elements read (and HUD layouts change) and the copy as
// loaded, which RestoreAll copies back.
#include <cstdint>
#include <vector>

class Stream;

class InterfaceLevel {
public:
    virtual ~InterfaceLevel() = default;
    static constexpr int32_t HeaderWords = 5;
    static constexpr int32_t TypeWord = 0;
    static constexpr int32_t XWord = 2;
    static constexpr int32_t YWord = 3;
    static constexpr int32_t CountWord = 4;
    // Record types the interface layouts use.
    enum : int16_t {
        SpriteRecord = 0,
        ScrollPanelRecord = 1,
        GroupRecord = 2,
        ButtonRecord = 3,
        SkippedRecord = 4,
        MapViewRecord = 5,
        TextBoxRecord = 6,
        ListRecord = 7,
        PuzzleBoardRecord = 8,
        SliderRecord = 9,
    };
    // A sprite record's frame and animation words: with an animation (w7 >= 0) the frame starts
    // at 0.
    static constexpr int32_t SpriteFrameWord = 6;
    static constexpr int32_t SpriteAnimWord = 7;

    // Reads a whole layout; an odd last byte is ignored. A record whose word count is negative
    // or runs past the end stops the parse with a log line: the whole records before it stay,
    // and the result is false.
    bool Parse(Stream& stream);
    void RestoreAll();

    int32_t GetRecordCount() const { return static_cast<int32_t>(starts.size()); }
    // Words of a record (5 + n), 0 for a record index out of range.
    int32_t GetRecordSize(int32_t record) const;
    // A word of the working copy; 0 outside the record (or for a record out of range).
    int16_t GetWord(int32_t record, int32_t word) const;
    int16_t GetPristineWord(int32_t record, int32_t word) const;
    // Changes a word of the working copy; nothing outside the record.
    void SetWord(int32_t record, int32_t word, int16_t value);
    // The x and y words in virtual units (half units times 0.5).
    float GetX(int32_t record) const { return GetWord(record, XWord) * 0.5f; }
    float GetY(int32_t record) const { return GetWord(record, YWord) * 0.5f; }
    int16_t GetType(int32_t record) const { return GetWord(record, TypeWord); }

protected:
    // Changes a word of the copy as loaded; nothing outside the record.
    void SetPristineWord(int32_t record, int32_t word, int16_t value);

private:
    // The offset of a word in either copy, or -1 outside the record.
    int64_t WordAt(int32_t record, int32_t word) const;

    // Both copies hold the records back to back; starts[i] is record i's first word.
    std::vector<int16_t> current;
    std::vector<int16_t> pristine;
    std::vector<uint32_t> starts;
};
