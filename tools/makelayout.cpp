// makelayout <layouts.json> <pack>: writes a data pack of layout files, one per entry of
// "files", each a list of records.
//
//   { "files": { "interface_level1.level": [
//       { "type": "list", "x": 40, "y": 60, "words": { "cellWidth": 160, "columns": 2 } },
//       { "type": "button", "x": 0, "y": 0, "words": { "text": 12, "face": 1162 } } ] } }
//
// x, y and every size are half units, as the files keep them. A type is a name (sprite, panel,
// group, button, skipped, mapView, textBox, list, puzzle, slider) or a number; words are named
// by the type's names or as "w<number>" (5 or more). "repeat": N writes the record N times (1 to
// 1000), so that a long run of skipped records stays one line.
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/LayoutWriter.h"

#include <cstdint>
#include <stdexcept>

namespace {

constexpr int32_t MaxRepeat = 1000;

constexpr const char* TypeNames[] = {"sprite",  "panel",   "group", "button", "skipped",
                                     "mapView", "textBox", "list",  "puzzle", "slider"};

int16_t TypeOf(const Json::Value& type, const std::string& where) {
    if (type.isString()) {
        for (size_t i = 0; i < std::size(TypeNames); ++i)
            if (type.asString() == TypeNames[i]) return static_cast<int16_t>(i);
        throw std::runtime_error(where + ": unknown record type \"" + type.asString() + "\"");
    }
    return static_cast<int16_t>(JsonInt(type, where, INT16_MIN, INT16_MAX));
}

std::vector<uint8_t> BuildLayout(const Json::Value& records, const std::string& where) {
    if (!records.isArray()) throw std::runtime_error(where + ": a list of records was expected");
    LayoutWriter writer;
    for (Json::ArrayIndex i = 0; i < records.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const Json::Value& record = records[i];
        const int16_t type = TypeOf(JsonMember(record, "type", at), at + ".type");
        const auto x = static_cast<int16_t>(JsonIntOr(record, "x", 0, at + ".x"));
        const auto y = static_cast<int16_t>(JsonIntOr(record, "y", 0, at + ".y"));
        const Json::Value& count = record["repeat"];
        const int32_t repeat = count.isNull() ? 1 : JsonInt(count, at + ".repeat", 1, MaxRepeat);
        const Json::Value& words = record["words"];
        if (!words.isNull() && !words.isObject())
            throw std::runtime_error(at + ".words: an object was expected");
        for (int32_t copy = 0; copy < repeat; ++copy) {
            const size_t index = writer.Add(type, x, y);
            if (words.isNull()) continue;
            for (const std::string& name : words.getMemberNames()) {
                const std::string wordAt = at + ".words." + name;
                const auto value =
                    static_cast<int16_t>(JsonInt(words[name], wordAt, INT16_MIN, INT16_MAX));
                if (!writer.SetWord(index, name, value))
                    throw std::runtime_error(wordAt + ": no such word for this record type");
            }
        }
    }
    return writer.Build();
}

std::string Build(const Json::Value& source, const std::string& output) {
    const Json::Value& files = JsonMember(source, "files", "source");
    if (!files.isObject() || files.empty())
        throw std::runtime_error("files: an object of layout files was expected");
    DataPackWriter pack;
    for (const std::string& name : files.getMemberNames())
        pack.Add(name, BuildLayout(files[name], "files." + name));
    if (!pack.Save(output)) throw std::runtime_error("cannot write " + output);
    return std::to_string(pack.EntryCount()) + " layouts";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makelayout", Build);
}
