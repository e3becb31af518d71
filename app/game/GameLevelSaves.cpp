// The Game's save of the level to resume and the removal of every progress save.
#include "app/game/Game.h"

#include "engine/core/FilePath.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "platform/HostFolders.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* LastLevelKey = "last_level";
constexpr const char* AchievementsFile = "save_a";
constexpr const char* PricingCacheFile = "dynamic_pricing_cache";
constexpr const char* LevelFolderPrefix = "levels/";
constexpr const char* LevelFileSuffix = ".bquarn";

// "a04" of "levels/a04.bquarn".
std::string LevelNameOfPath(const std::string& path) {
    std::string name = path;
    if (name.rfind(LevelFolderPrefix, 0) == 0)
        name.erase(0, std::char_traits<char>::length(LevelFolderPrefix));
    const size_t suffix = name.rfind(LevelFileSuffix);
    if (suffix != std::string::npos) name.erase(suffix);
    return name;
}

} // namespace

void Game::SaveLastLevel() {
    World* world = World::GetInstance();
    if (!world) return;
    KeyValueTable table(LastLevelFile);
    KeyValue path(KeyValue::TypeString);
    path.text = std::string(LevelFolderPrefix) + world->GetLevelName() + LevelFileSuffix;
    table.SetValue(PooledString(LastLevelKey), path);
    table.Save(GetSaveFolder());
}

std::string Game::LoadLastLevel() {
    KeyValueTable table(LastLevelFile);
    if (table.Load(GetSaveFolder()) != 1 || table.GetEntryCount() == 0) {
        // Only a first start, with no file at all, removes stale progress; a damaged file is
        // no reason to lose it.
        const std::string path = table.GetPath(GetSaveFolder());
        if (!path.empty() && access(path.c_str(), F_OK) != 0) {
            DeleteAllSaves();
        } else {
            LogPrintf("Game: \"%s\" is unreadable; starting the first level\n", LastLevelFile);
        }
        return FirstLevelPath;
    }
    const KeyValue& value = table.GetValue(PooledString(LastLevelKey));
    return value.type == KeyValue::TypeString ? value.text : std::string();
}

std::string Game::ReadLastLevelName() const {
    KeyValueTable table(LastLevelFile);
    if (table.Load(GetSaveFolder()) != 1) return std::string();
    const KeyValue& value = table.GetValue(PooledString(LastLevelKey));
    return value.type == KeyValue::TypeString ? LevelNameOfPath(value.text) : std::string();
}

void Game::DeleteSaveFile(const std::string& name) {
    const std::string text = GetSaveFolder() + "/" + name;
    const PooledString path(text.c_str());
    if (FileExists(path)) {
        LogStdoutPrintf("file found!");
        DeleteFile(path);
    } else {
        LogStdoutPrintf("FILE %s NOT FOUND!\n", text.c_str());
    }
}

void Game::DeleteAllSaves() {
    std::vector<std::string> levelSaves;
    for (const char* levelPath : World::LevelPaths) {
        levelSaves.push_back(LevelSaveName(LevelNameOfPath(levelPath)));
        DeleteSaveFile(levelSaves.back());
    }
    DeleteSaveFile(CommonFile);
    DeleteSaveFile(LastLevelFile);
    DeleteSaveFile(AchievementsFile);
    DeleteSaveFile(SettingsFile);
    // The price cache lives in the game's folder on the external storage; a save folder copy
    // of older builds goes too.
    DeleteSaveFile(PricingCacheFile);
    KeyValueTable(PricingCacheFile).DeleteFile(HostSdGameFolder());
    const std::string level = GetPropertyString(PooledString("level"));
    // A level of the table is deleted above already: a second try would only log it missing.
    const std::string levelSave = LevelSaveName(LevelNameOfPath(level));
    if (!level.empty() &&
        std::find(levelSaves.begin(), levelSaves.end(), levelSave) == levelSaves.end())
        DeleteSaveFile(levelSave);
}

std::string Game::LevelSaveName(const std::string& levelName) {
    return "save_" + levelName;
}
