/*
 * Builds a level file from input bytes and runs a World through loading it. ReadFuzzObject makes
 * the objects, WriteFuzzLevel turns them into bytes, and FuzzLevelFolder stores these and enters
 * its folder. LoadFuzzLevel has to run while that object lives, as the level path is relative.
 */
#include "tests/fuzz/FuzzLevel.h"

#include "fx/particles/ParticleTemplateReader.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"
#include "tools/lib/StreamWriter.h"
#include "world/World.h"

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The folder the target started in, opened once before the first input changes it.
int StartFolder() {
    static const int home = open(".", O_RDONLY | O_DIRECTORY);
    return home;
}

} // namespace

std::vector<uint8_t> WriteFuzzLevel(LevelDesc& level, FolderRecordDesc folder) {
    RootRecordDesc root;
    root.folder = std::move(folder);
    level.roots = {std::move(root)};
    StreamWriter out;
    WriteLevel(out, level);
    return out.Data();
}

FolderChildDesc ReadFuzzObject(LevelDesc& level, const uint8_t* data, size_t size, size_t& at,
                               int typeCount, size_t maxValues, size_t index,
                               std::vector<uint8_t>& values) {
    FolderChildDesc child;
    child.tag = 'e';
    // With typeCount 4 and maxValues 8, the bytes 5, 70, 250, 13 give type 2, id 7, x -6, y 5,
    // scale 4 and up to 4 values. The y comes from the unsigned byte, not from the signed x.
    child.typeId = data[at] % typeCount + 1;
    child.entity.id = data[at + 1] % 64 + 1;
    child.entity.name = level.strings.Index("o" + std::to_string(index));
    child.entity.position[0] = float(int8_t(data[at + 2]));
    child.entity.position[1] = float(data[at + 2] % 7);
    child.entity.scale[0] = child.entity.scale[1] = float(data[at + 3] % 5 + 1);
    // The subtraction is unsigned and would wrap with fewer than four bytes left.
    const size_t count = std::min<size_t>(data[at + 3] % (maxValues + 1), size - at - 4);
    at += 4;
    values.assign(data + at, data + at + count);
    at += count;
    return child;
}

void LoadFuzzLevel(World& world, int maxSteps) {
    world.LoadLevel(FuzzLevelPath);
    world.Init();
    // The bound ends a pass that never reports completion; the second pass runs even then.
    for (int i = 0; i < maxSteps && !world.InitLevelStep(); ++i) {
    }
    for (int i = 0; i < maxSteps && !world.FinishLevelStep(); ++i) {
    }
}

FuzzLevelFolder::FuzzLevelFolder(const std::vector<uint8_t>& levelBytes) {
    static const bool registered =
        (RegisterBuiltinObjectClasses(), InstallParticleTemplateReader(), true);
    (void)registered;
    static TempDir folder;
    // StartFolder() is tested first so that its descriptor is opened before chdir leaves the start
    // folder.
    if (StartFolder() < 0 || chdir(folder.Path().c_str()) != 0) return;
    folder.Write(FuzzLevelPath, std::string(levelBytes.begin(), levelBytes.end()));
    entered = true;
}

FuzzLevelFolder::~FuzzLevelFolder() {
    EndFuzzInput();
    // Staying in the temporary folder would turn every later corpus path into a wrong one.
    if (entered && fchdir(StartFolder()) != 0) __builtin_trap();
}
