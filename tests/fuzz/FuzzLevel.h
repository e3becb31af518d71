#pragma once
// What the level targets share: the level they build written as a level file, and a folder of
// the target's own holding it as the working folder while the World loads it, since the World
// opens levels by their path under the working folder.
#include "tools/lib/LevelWriter.h"

#include <cstdint>
#include <vector>

// Where the World finds the written level, relative to the working folder.
constexpr const char* FuzzLevelPath = "levels/fuzz.bquarn";

class World;

// The loading passes' bound, in steps, unless a target gives its own.
constexpr int FuzzLoadingSteps = 200;

// The level at FuzzLevelPath loaded into the world in the loading state's order, each pass
// run for at most maxSteps steps.
void LoadFuzzLevel(World& world, int maxSteps = FuzzLoadingSteps);

// The level with the folder as its only root, as a level file's bytes.
std::vector<uint8_t> WriteFuzzLevel(LevelDesc& level, FolderRecordDesc folder);

// The object at data[at] of a level target's input, named "o<index>": a type byte (type =
// byte % typeCount + 1), an id byte (1 to 64), an x byte (x, and y = x % 7), a count byte (the
// scale 1 to 5), then count % (maxValues + 1) value bytes, cut to the bytes left, into values;
// at moves past them. The caller tests that four header bytes are left.
FolderChildDesc ReadFuzzObject(LevelDesc& level, const uint8_t* data, size_t size, size_t& at,
                               int typeCount, size_t maxValues, size_t index,
                               std::vector<uint8_t>& values);

// Writes the level at FuzzLevelPath in the target's folder (the same for every input) and makes
// that the working folder; the built-in object classes are registered once. The destructor
// ends the input and goes back to the folder the target started in, which libFuzzer's relative
// corpus paths need.
class FuzzLevelFolder {
public:
    explicit FuzzLevelFolder(const std::vector<uint8_t>& levelBytes);
    ~FuzzLevelFolder();
    FuzzLevelFolder(const FuzzLevelFolder&) = delete;
    FuzzLevelFolder& operator=(const FuzzLevelFolder&) = delete;

    // False when the folder could not be entered: the input is skipped.
    bool Entered() const { return entered; }

private:
    bool entered = false;
};
