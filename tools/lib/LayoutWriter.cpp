/*
 * Collects records in memory and turns them into a layout file of 16-bit words on Build. Add gives
 * a record as many zero words as its type has names, and SetWord fills them by number or by a name
 * that WordIndex resolves. Word numbers count from the start of a record, so a record's own words
 * begin at HeaderWords and sit at number minus 5 in its vector.
 */
#include "tools/lib/LayoutWriter.h"

#include "tools/lib/StreamWriter.h"

#include <charconv>

namespace {

const std::vector<std::string_view> NoNames;
// By record type: 0 sprite, 1 scroll panel, 3 button, 6 text box, 7 list.
const std::vector<std::string_view> SpriteNames{"sprite", "frame", "anim"};
const std::vector<std::string_view> PanelNames{"width", "height", "drag"};
const std::vector<std::string_view> ButtonNames{
    "icon", "iconPressed", "iconDisabled", "kept", "text", "face", "iconSprite", "pressedFace"};
const std::vector<std::string_view> TextBoxNames{"font", "vAlign", "hAlign",  "text",
                                                 "face", "colour", "marquee", "fixedHeight"};
const std::vector<std::string_view> ListNames{"cellWidth",  "cellHeight", "columns", "rows",
                                              "buttonMode", "onePage",    "dotsX",   "dotsY",
                                              "clipWiden",  "centre"};

} // namespace

const std::vector<std::string_view>& LayoutWriter::WordNames(int16_t type) {
    switch (type) {
    case 0:
        return SpriteNames;
    case 1:
        return PanelNames;
    case 3:
        return ButtonNames;
    case 6:
        return TextBoxNames;
    case 7:
        return ListNames;
    default:
        return NoNames;
    }
}

// A listed name is tried before the "w" form. For type 1, "drag" is at index 2 and gives word 5 +
// 2 = 7; "w7" gives 7 for any type.
int32_t LayoutWriter::WordIndex(int16_t type, std::string_view name) {
    const std::vector<std::string_view>& names = WordNames(type);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return HeaderWords + static_cast<int32_t>(i);
    if (name.size() > 1 && name[0] == 'w') {
        int32_t word = 0;
        const char* end = name.data() + name.size();
        const auto [last, error] = std::from_chars(name.data() + 1, end, word);
        // The number has to fill the rest of the name and lie past the header: "w7x" stops before
        // the end and "w4" is too small, so both give NoWord.
        if (error == std::errc() && last == end && word >= HeaderWords) return word;
    }
    return NoWord;
}

size_t LayoutWriter::Add(int16_t type, int16_t x, int16_t y) {
    Record record;
    record.type = type;
    record.x = x;
    record.y = y;
    record.words.resize(WordNames(type).size());
    records.push_back(std::move(record));
    return records.size() - 1;
}

void LayoutWriter::SetWord(size_t record, int32_t word, int16_t value) {
    std::vector<int16_t>& words = records[record].words;
    const size_t at = static_cast<size_t>(word - HeaderWords);
    // For word 9 on a new record of type 1 with its 3 words, at is 4 and the record grows to 5,
    // leaving word 8 at 0.
    if (words.size() <= at) words.resize(at + 1);
    words[at] = value;
}

bool LayoutWriter::SetWord(size_t record, std::string_view name, int16_t value) {
    const int32_t word = WordIndex(records[record].type, name);
    if (word == NoWord) return false;
    SetWord(record, word, value);
    return true;
}

void LayoutWriter::LieAboutCount(size_t record, int16_t count) {
    records[record].countLies = true;
    records[record].count = count;
}

std::vector<uint8_t> LayoutWriter::Build() const {
    StreamWriter out;
    for (const Record& record : records) {
        out.S16(record.type);
        out.S16(0);
        out.S16(record.x);
        out.S16(record.y);
        // A false count changes this field only; all the record's words still follow it.
        out.S16(record.countLies ? record.count : static_cast<int16_t>(record.words.size()));
        for (int16_t word : record.words) out.S16(word);
    }
    if (trailingByte) out.U8(0xA5);
    return out.Data();
}

bool LayoutWriter::Save(const std::string& path) const {
    return SaveBytes(path, Build());
}
