#pragma once
// The string table of a level being written: each distinct text gets the next index, which the
// record writers store for every name and label. A scene can be given the same table, so that
// records written with it read back without a whole level file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LevelScene;
class StreamWriter;

class LevelStringTable {
public:
    // The index of the text, added at the end when it is new (texts compare exactly).
    int32_t Index(std::string_view text);
    const std::vector<std::string>& Strings() const { return strings; }
    // Replaces the scene's string table with these texts, in order.
    void FillScene(LevelScene& scene) const;

private:
    std::vector<std::string> strings;
};
