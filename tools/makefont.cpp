// makefont <description.json> <file.bsprite> <texture folder>: rasterises a font sprite from a
// TrueType face in both resolutions, for the glyphs of one of the library's code-point tables:
//
//   { "faces": ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"], "table": 0,
//     "size": 12, "letterSpacing": 1, "lineSpacing": 2 }
//
// Each glyph comes from the first face that has it; the summary counts the ones none has.
// "table" is the font's table kind (0 Latin, 1 Japanese, 2 Chinese, 3 Korean, 4 Cyrillic);
// "size" the low-resolution pixel size. The full-resolution sprite <name>.bsprite is drawn at
// twice the size and spacings (it is painted at half scale), the low one is <name>_low.bsprite
// beside it; their textures <name>.tga and <name>_low.tga go into the texture folder.
#include "tools/lib/FontSheet.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/StreamWriter.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t MaxTableKind = 4;
constexpr int32_t MaxPixelSize = 128;
constexpr int32_t MaxSpacing = 32;
constexpr uint32_t LowTextureWidth = 256;
constexpr int32_t FullFactor = 2;

std::string Build(const Json::Value& source, const std::string& output,
                  const std::string& textureFolder) {
    if (!source.isObject()) throw std::runtime_error("font: an object was expected");
    const Json::Value& faceList = JsonMember(source, "faces", "font");
    if (!faceList.isArray() || faceList.empty())
        throw std::runtime_error("faces: a list of TrueType files was expected");
    const FontTable table =
        GetFontTable(JsonInt(JsonMember(source, "table", "font"), "table", 0, MaxTableKind));
    const int32_t size = JsonInt(JsonMember(source, "size", "font"), "size", 1, MaxPixelSize);
    FontSheetLayout layout;
    layout.letterSpacing =
        JsonInt(source.get("letterSpacing", layout.letterSpacing), "letterSpacing", 0, MaxSpacing);
    layout.lineSpacing =
        JsonInt(source.get("lineSpacing", layout.lineSpacing), "lineSpacing", 0, MaxSpacing);

    const std::filesystem::path out(output);
    const std::string stem = out.stem().string();
    const std::string folder = out.parent_path().string();
    std::string summary = std::to_string(table.count) + " glyphs";
    for (const bool full : {true, false}) {
        const int32_t factor = full ? FullFactor : 1;
        FontSheetLayout l = layout;
        l.letterSpacing *= factor;
        l.lineSpacing *= factor;
        l.textureWidth = LowTextureWidth * uint32_t(factor);
        std::vector<std::unique_ptr<GlyphRasteriser>> faces;
        std::vector<const GlyphRasteriser*> order;
        for (Json::ArrayIndex i = 0; i < faceList.size(); ++i) {
            const std::string where = "faces[" + std::to_string(i) + "]";
            faces.push_back(std::make_unique<GlyphRasteriser>(JsonText(faceList[i], where),
                                                              uint32_t(size * factor)));
            order.push_back(faces.back().get());
        }
        const FontSheet font = BuildFontSheet(order, table, l);
        const SpriteSheet& sheet = font.sheet;
        if (full) summary += " (" + std::to_string(font.missingGlyphs) + " in no face)";
        const std::string suffix = full ? "" : "_low";
        SaveBytesOrThrow((folder.empty() ? "" : folder + "/") + stem + suffix + ".bsprite",
                         WriteSprite(sheet.sprite));
        SaveBytesOrThrow(
            textureFolder + "/" + stem + suffix + ".tga",
            BuildPvrImage(sheet.texture.Width(), sheet.texture.Height(), sheet.texture.Pixels()));
        summary += ", " + std::to_string(sheet.texture.Width()) + " x " +
                   std::to_string(sheet.texture.Height()) + " texels";
    }
    return summary;
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceFolderTool(argc, argv, "makefont", Build);
}
