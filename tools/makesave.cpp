// makesave <save.json> <file>: writes a save file of the private data folder, a key-value
// table scrambled as the game writes its saves.
//
//   { "last_level": "levels/title.bquarn", "save_version": 105 }
//
// A whole number becomes an int entry, text a string entry.
#include "engine/core/SaveFileSettings.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/KeyValueFileWriter.h"

#include <stdexcept>

namespace {

std::string Build(const Json::Value& source, const std::string& output) {
    if (!source.isObject() || source.empty())
        throw std::runtime_error("source: an object of save entries was expected");
    KeyValueFileWriter writer;
    for (const std::string& key : source.getMemberNames()) {
        const Json::Value& value = source[key];
        if (value.isString())
            writer.String(key, value.asString());
        else
            writer.Int(key, JsonInt(value, key));
    }
    if (!writer.SaveFile(output, DefaultSaveScrambleByte))
        throw std::runtime_error("cannot write " + output);
    return std::to_string(source.size()) + " entries";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makesave", Build);
}
