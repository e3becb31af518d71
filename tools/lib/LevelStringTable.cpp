/*
 * Interns texts by linear search and only appends on a miss, so an index already stored in a
 * record stays right while the table grows.
 */
#include "tools/lib/LevelStringTable.h"

#include "world/LevelScene.h"

int32_t LevelStringTable::Index(std::string_view text) {
    for (size_t i = 0; i < strings.size(); ++i) {
        if (strings[i] == text) return int32_t(i);
    }
    strings.emplace_back(text);
    return int32_t(strings.size() - 1);
}

void LevelStringTable::FillScene(LevelScene& scene) const {
    scene.strings.clear();
    scene.strings.reserve(strings.size());
    for (const std::string& text : strings) scene.strings.emplace_back(text.c_str());
}
