/*
 * Turns a JSON texture description into the bytes of a texture file. CompileTextureDescription
 * reads the container, the format and the bounded size, then passes them to the function for that
 * container, which looks up the format name, parses the colours and fills the structure its writer
 * builds from. Problems found here end in Fail, whose message starts with the place in the JSON;
 * that is why the helpers carry a place string and extend it with an index.
 */
#include "tools/lib/TextureDescription.h"

#include "tools/lib/AtcWriter.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/TgaWriter.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace {

constexpr size_t ShortColourDigits = 6; // RRGGBB
constexpr size_t LongColourDigits = 8;  // RRGGBBAA
constexpr uint8_t Opaque = 255;

// Being noreturn, it can end a function that returns a value without a return after it.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw std::runtime_error(where + ": " + problem);
}

// Each container passes its own table, so a format of another one is refused: "DXT1" in a PVR
// description fails with "DXT1" is no PVR format. The container text serves the message alone.
template <typename Format>
Format FormatNamed(const std::map<std::string, Format>& names, const std::string& name,
                   const std::string& container) {
    const auto found = names.find(name);
    if (found == names.end()) Fail("format", "\"" + name + "\" is no " + container + " format");
    return found->second;
}

// Accepts 1 to MaxDescribedLevels colours and keeps their order, top level first. A bad second
// entry is reported as "levels[1]".
std::vector<Rgba8> LevelColours(const Json::Value& list, const std::string& where) {
    if (!list.isArray() || list.empty()) Fail(where, "a list of level colours was expected");
    // Thirteen levels are a full chain for the largest size, 4096 halved down to 1.
    if (list.size() > Json::ArrayIndex(MaxDescribedLevels))
        Fail(where, "more than " + std::to_string(MaxDescribedLevels) + " levels");
    std::vector<Rgba8> colours;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string place = where + "[" + std::to_string(i) + "]";
        colours.push_back(ParseColourText(JsonText(list[i], place), place));
    }
    return colours;
}

std::vector<uint8_t> CompileDds(const Json::Value& source, uint32_t width, uint32_t height,
                                const std::string& format) {
    static const std::map<std::string, DxtFormat> names = {
        {"DXT1", DxtFormat::Dxt1}, {"DXT3", DxtFormat::Dxt3}, {"DXT5", DxtFormat::Dxt5}};
    DdsTexture texture;
    texture.width = width;
    texture.height = height;
    texture.format = FormatNamed(names, format, "DDS");
    texture.levelColours = LevelColours(JsonMember(source, "levels", "source"), "levels");
    if (source.isMember("stripes"))
        texture.stripeColour = ParseColourText(JsonText(source["stripes"], "stripes"), "stripes");
    return BuildDds(texture);
}

std::vector<uint8_t> CompileAtc(const Json::Value& source, uint32_t width, uint32_t height,
                                const std::string& format) {
    static const std::map<std::string, AtcFormat> names = {
        {"ATC_RGB", AtcFormat::Rgb}, {"ATC_RGBA_EXPLICIT", AtcFormat::RgbaExplicitAlpha}};
    AtcTexture texture;
    // Narrowing loses nothing, as the caller has limited both sizes to 4096.
    texture.width = uint16_t(width);
    texture.height = uint16_t(height);
    texture.format = FormatNamed(names, format, "ATC");
    // Just the number of levels reaches the writer, but the colours are still parsed, so a
    // malformed one is refused here as well.
    texture.levelCount =
        uint32_t(LevelColours(JsonMember(source, "levels", "source"), "levels").size());
    return BuildAtc(texture);
}

std::vector<uint8_t> CompilePvr(const Json::Value& source, uint32_t width, uint32_t height,
                                const std::string& format) {
    static const std::map<std::string, PvrFormat> names = {
        {"RGBA5551_LEGACY", PvrFormat::Rgba5551Legacy},
        {"RGBA4444", PvrFormat::Rgba4444},
        {"RGBA5551", PvrFormat::Rgba5551},
        {"RGBA8888", PvrFormat::Rgba8888},
        {"RGB565", PvrFormat::Rgb565},
        {"RGB888", PvrFormat::Rgb888},
        {"L8", PvrFormat::Luminance8},
        {"LA88", PvrFormat::LuminanceAlpha88},
        {"PVRTC2", PvrFormat::Pvrtc2},
        {"PVRTC4", PvrFormat::Pvrtc4},
        {"PVRTC2_LEGACY", PvrFormat::Pvrtc2Legacy},
        {"PVRTC4_LEGACY", PvrFormat::Pvrtc4Legacy},
        {"ETC1", PvrFormat::Etc1}};
    PvrTexture texture;
    texture.width = width;
    texture.height = height;
    texture.format = FormatNamed(names, format, "PVR");
    // Indexing a const Json::Value gives null for an absent member instead of adding it, and null
    // converts to false, so "alpha" may be left out.
    const Json::Value& alpha = source["alpha"];
    if (!alpha.isNull() && !alpha.isBool()) Fail("alpha", "true or false was expected");
    texture.alpha = alpha.asBool();
    // Drops whatever the structure starts with, so that it holds just the lists pushed below.
    texture.surfaces.clear();
    const Json::Value& faces = source["faces"];
    // Without "faces" the texture is one surface taken from "levels"; with it, six surfaces are
    // read and "levels" is ignored.
    if (faces.isNull()) {
        texture.surfaces.push_back(LevelColours(JsonMember(source, "levels", "source"), "levels"));
    } else {
        if (!faces.isArray() || faces.size() != PvrCubeFaces)
            Fail("faces", "six lists of level colours were expected");
        texture.cubeMap = true;
        for (Json::ArrayIndex i = 0; i < faces.size(); ++i)
            texture.surfaces.push_back(LevelColours(faces[i], "faces[" + std::to_string(i) + "]"));
    }
    // Turns the writer's std::invalid_argument into the std::runtime_error that the header
    // promises, with a place in front.
    try {
        return BuildPvr(texture);
    } catch (const std::invalid_argument& error) {
        Fail("faces", error.what());
    }
}

// An uncompressed TGA image (the ambient colour maps read them texel by texel): "texels" gives
// every texel, rows top first.
std::vector<uint8_t> CompileTga(const Json::Value& source, uint32_t width, uint32_t height,
                                const std::string& format) {
    static const std::map<std::string, uint8_t> bits = {{"RGB", 24}, {"RGBA", 32}};
    TgaImageDescription image;
    image.bitsPerTexel = FormatNamed(bits, format, "tga");
    // The shared size check lets 0 through, so it is refused here.
    if (width == 0 || height == 0) Fail("width", "a TGA image has at least one texel");
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    const Json::Value& texels = JsonMember(source, "texels", "source");
    // The product fits 32 bits: at most 4096 * 4096 = 16777216. It must match exactly, as each
    // texel needs its own colour.
    if (!texels.isArray() || texels.size() != Json::ArrayIndex(width * height))
        Fail("texels",
             "width x height = " + std::to_string(width * height) + " colours were expected");
    for (Json::ArrayIndex i = 0; i < texels.size(); ++i) {
        const std::string place = "texels[" + std::to_string(i) + "]";
        image.texels.push_back(ParseColourText(JsonText(texels[i], place), place));
    }
    return BuildTga(image);
}

} // namespace

Rgba8 ParseColourText(const std::string& text, const std::string& where) {
    // Digits after the '#'; an empty text is handled apart because size() - 1 would wrap around.
    const size_t digits = text.empty() ? 0 : text.size() - 1;
    bool valid = !text.empty() && text[0] == '#' &&
                 (digits == ShortColourDigits || digits == LongColourDigits);
    // The cast matters: isxdigit is undefined for the negative values a plain char can take.
    for (size_t i = 1; valid && i < text.size(); ++i)
        valid = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    // Past this point the text holds 6 or 8 hex digits, so stoul below cannot throw.
    if (!valid) Fail(where, "a colour \"#RRGGBB\" or \"#RRGGBBAA\" was expected");
    auto channel = [&](size_t index) {
        // Skips the '#' and takes two digits per channel: in "#203050" channel 1 is "30", which is
        // 48. Alpha is 255 when the text has six digits.
        return uint8_t(std::stoul(text.substr(1 + 2 * index, 2), nullptr, 16));
    };
    return Rgba8{channel(0), channel(1), channel(2),
                 digits == LongColourDigits ? channel(3) : Opaque};
}

std::vector<uint8_t> CompileTextureDescription(const Json::Value& source) {
    const std::string container = JsonText(JsonMember(source, "container", "source"), "container");
    const std::string format = JsonText(JsonMember(source, "format", "source"), "format");
    // The size is limited before any container sees it; the narrowing and the multiplication in
    // the functions above depend on that.
    const auto width = uint32_t(
        JsonInt(JsonMember(source, "width", "source"), "width", 0, MaxDescribedTextureSize));
    const auto height = uint32_t(
        JsonInt(JsonMember(source, "height", "source"), "height", 0, MaxDescribedTextureSize));
    if (container == "dds") return CompileDds(source, width, height, format);
    if (container == "atc") return CompileAtc(source, width, height, format);
    if (container == "pvr") return CompilePvr(source, width, height, format);
    if (container == "tga") return CompileTga(source, width, height, format);
    Fail("container", "\"dds\", \"atc\", \"pvr\" or \"tga\" was expected");
}
