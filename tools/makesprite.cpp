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

std::string Build(const Json::Value& source, const std::string& output,
                  const std::string& textureFolder) {
    const SpriteSheet sheet = CompileSpriteSheet(source);
    SaveBytesOrThrow(output, WriteSprite(sheet.sprite));
    const std::string stem = textureFolder + "/" + std::filesystem::path(output).stem().string();
    const RgbaImage& full = sheet.texture;
    const RgbaImage low = full.Halved();
    SaveBytesOrThrow(stem + ".tga", BuildPvrImage(full.Width(), full.Height(), full.Pixels()));
    SaveBytesOrThrow(stem + "_low.tga", BuildPvrImage(low.Width(), low.Height(), low.Pixels()));
    return std::to_string(sheet.sprite.modules.size()) + " modules, " +
           std::to_string(sheet.sprite.frames.size()) + " frames, " + std::to_string(full.Width()) +
           " x " + std::to_string(full.Height()) + " texels";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceFolderTool(argc, argv, "makesprite", Build);
}
