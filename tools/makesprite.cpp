// makesprite <description.json> <file.bsprite> <texture folder>: writes an interface sprite
// from a readable description of its modules (drawn as shapes and labels), frames and
// animations (see tools/lib/SpriteSheetDescription.h), with its textures <name>.tga (full
// resolution) and <name>_low.tga (halved) in the texture folder, as PVR RGBA 8888 files.
#include "tools/lib/JsonSource.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteSheetDescription.h"
#include "tools/lib/StreamWriter.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

std::string textureFolder;

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!SaveBytes(path, bytes)) throw std::runtime_error("cannot write " + path);
}

std::string Build(const Json::Value& source, const std::string& output) {
    const SpriteSheet sheet = CompileSpriteSheet(source);
    Save(output, WriteSprite(sheet.sprite));
    const std::string stem = textureFolder + "/" + std::filesystem::path(output).stem().string();
    const RgbaImage& full = sheet.texture;
    const RgbaImage low = full.Halved();
    Save(stem + ".tga", BuildPvrImage(full.Width(), full.Height(), full.Pixels()));
    Save(stem + "_low.tga", BuildPvrImage(low.Width(), low.Height(), low.Pixels()));
    return std::to_string(sheet.sprite.modules.size()) + " modules, " +
           std::to_string(sheet.sprite.frames.size()) + " frames, " + std::to_string(full.Width()) +
           " x " + std::to_string(full.Height()) + " texels";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: makesprite <description.json> <file.bsprite> <texture folder>\n");
        return 2;
    }
    textureFolder = argv[3];
    return RunJsonSourceTool(argc - 1, argv, "makesprite", Build);
}
