// makesave <save.json> <file>: writes a save file of the private data folder, a key-value
// table scrambled as the game writes its saves.
//
//   { "last_level": "levels/title.bquarn", "save_version": 105 }
//
// A whole number becomes an int entry, text a string entry. A source of the one key
// "achievements" writes the achievements file instead: its unlocked achievements by number, and
// statistics of zero.
//
//   { "achievements": { "unlocked": [0, 2] } }
#include "engine/core/SaveFileSettings.h"
#include "tools/lib/AchievementsFileWriter.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/KeyValueFileWriter.h"

#include <stdexcept>

namespace {

std::string BuildAchievements(const Json::Value& source, const std::string& output) {
    const Json::Value& unlocked = JsonMember(source, "unlocked", "achievements");
    if (!unlocked.isArray())
        throw std::runtime_error(
            "achievements.unlocked: a list of achievement numbers was expected");
    AchievementsFile file;
    for (Json::ArrayIndex i = 0; i < unlocked.size(); ++i) {
        const int32_t n = JsonInt(unlocked[i], "achievements.unlocked[" + std::to_string(i) + "]",
                                  0, AchievementsFile::AchievementCount - 1);
        file.unlocked[size_t(n)] = 1;
    }
    if (!file.Save(output, DefaultSaveScrambleByte))
        throw std::runtime_error("cannot write " + output);
    return std::to_string(unlocked.size()) + " unlocked achievements";
}

std::string Build(const Json::Value& source, const std::string& output) {
    if (!source.isObject() || source.empty())
        throw std::runtime_error("source: an object of save entries was expected");
    if (source.size() == 1 && source.isMember("achievements"))
        return BuildAchievements(source["achievements"], output);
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
