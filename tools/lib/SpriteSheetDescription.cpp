/*
 * Compiles a JSON description into a texture and the sprite data that refers to it. Modules are
 * placed first and their shapes drawn straight into the texture, then rectangles, frames and
 * animations are read. The order matters, because each stage takes its limits from earlier ones:
 * frame parts name modules, frames claim rectangles and animation steps name frames. Helper
 * functions carry the path of the current value, so that an error names its place in the source.
 */
#include "tools/lib/SpriteSheetDescription.h"

#include "tools/lib/GlyphRasteriser.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/TextureDescription.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

const char* const SpriteLabelFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

constexpr int32_t MaxSheetSize = 4096;
constexpr int32_t MaxLabelSize = 512;
// The limits below are those of the narrow fields the values end up in, and are passed as bounds
// before the casts. A bare cast of 300 to 8 bits would give 44.
constexpr int32_t MaxCount8 = std::numeric_limits<uint8_t>::max();
constexpr int32_t MaxCount16 = std::numeric_limits<uint16_t>::max();
constexpr int32_t MinS16 = std::numeric_limits<int16_t>::min();
constexpr int32_t MaxS16 = std::numeric_limits<int16_t>::max();

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// The two overloads nest to build paths such as "modules[2].shapes[0].kind".
std::string At(const std::string& where, const char* key) {
    return where + "." + key;
}

std::string At(const std::string& where, Json::ArrayIndex i) {
    return where + "[" + std::to_string(i) + "]";
}

Rgba8 Colour(const Json::Value& object, const char* key, const std::string& where,
             const Rgba8& fallback) {
    // Reading a missing key of a const object yields null, so an absent colour and an explicit
    // null both take the fallback.
    const Json::Value& value = object[key];
    if (value.isNull()) return fallback;
    return ParseColourText(JsonText(value, At(where, key)), At(where, key));
}

void DrawShape(RgbaImage& image, const Json::Value& shape, const SpriteDescription::Module& m,
               const std::string& where) {
    if (!shape.isObject()) Fail(where, "a shape object was expected");
    const std::string kind = JsonText(JsonMember(shape, "kind", where), At(where, "kind"));
    // Shape positions are relative to the module, and the size defaults to the whole module. In a
    // module at 64, an x of 2 draws from 66, and the width is still the module's unless given.
    const int32_t x = m.x + JsonIntOr(shape, "x", 0, where);
    const int32_t y = m.y + JsonIntOr(shape, "y", 0, where);
    const int32_t w = JsonIntOr(shape, "width", m.width, where);
    const int32_t h = JsonIntOr(shape, "height", m.height, where);
    const Rgba8 colour = Colour(shape, "colour", where, Rgba8{255, 255, 255, 255});
    if (kind == "rect") {
        // Without "to", the second colour equals the first.
        image.FillRect(x, y, w, h, colour, Colour(shape, "to", where, colour));
    } else if (kind == "ellipse") {
        image.FillEllipse(x, y, w, h, colour);
    } else if (kind == "label") {
        const int32_t size =
            JsonInt(JsonMember(shape, "size", where), At(where, "size"), 1, MaxLabelSize);
        // A rasteriser is made for each label, since the size belongs to the label.
        const GlyphRasteriser face(SpriteLabelFace, uint32_t(size));
        face.DrawCentred(image, JsonText(JsonMember(shape, "text", where), At(where, "text")), x, y,
                         w, h, colour);
    } else {
        Fail(At(where, "kind"), "\"rect\", \"ellipse\" or \"label\" was expected");
    }
}

void ReadModules(const Json::Value& source, SpriteSheet& sheet) {
    const Json::Value& list = JsonList(source, "modules", "sprite");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = At("modules", i);
        const Json::Value& m = list[i];
        if (!m.isObject()) Fail(where, "a module object was expected");
        // A marker is told apart by this key alone; its other keys are not read. Its numbers are
        // bounded by 16 bits and not by the texture's size.
        if (m.isMember("marker")) {
            const Json::Value& p = m["marker"];
            if (!p.isArray() || p.size() != 2) Fail(At(where, "marker"), "[x, y] was expected");
            sheet.sprite.AddMarker(uint16_t(JsonInt(p[0], At(where, "marker"), 0, MaxCount16)),
                                   uint16_t(JsonInt(p[1], At(where, "marker"), 0, MaxCount16)));
            continue;
        }
        const auto coordinate = [&](const char* key, int32_t limit) {
            return uint16_t(JsonInt(JsonMember(m, key, where), At(where, key), 0, limit));
        };
        const uint16_t x = coordinate("x", int32_t(sheet.texture.Width()));
        const uint16_t y = coordinate("y", int32_t(sheet.texture.Height()));
        // The width may only fill what is left to the right of x: in a 256-wide texture, x 200
        // allows up to 56. So x and y must be read before the sizes.
        const uint16_t w = coordinate("width", int32_t(sheet.texture.Width()) - x);
        const uint16_t h = coordinate("height", int32_t(sheet.texture.Height()) - y);
        // Added before its shapes are drawn, because they take their origin from the last module
        // in the list.
        sheet.sprite.AddModule(x, y, w, h);
        const Json::Value& shapes = JsonList(m, "shapes", where);
        for (Json::ArrayIndex s = 0; s < shapes.size(); ++s)
            DrawShape(sheet.texture, shapes[s], sheet.sprite.modules.back(),
                      At(At(where, "shapes"), s));
    }
}

void ReadRects(const Json::Value& source, SpriteDescription& sprite) {
    const Json::Value& list = JsonList(source, "rects", "sprite");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = At("rects", i);
        const Json::Value& r = list[i];
        sprite.rects.push_back(
            {int16_t(JsonInt(JsonMember(r, "x", where), At(where, "x"), MinS16, MaxS16)),
             int16_t(JsonInt(JsonMember(r, "y", where), At(where, "y"), MinS16, MaxS16)),
             uint16_t(JsonInt(JsonMember(r, "width", where), At(where, "width"), 0, MaxCount16)),
             uint16_t(
                 JsonInt(JsonMember(r, "height", where), At(where, "height"), 0, MaxCount16))});
    }
    // The flag follows the list, so an empty list counts as having no rectangles.
    sprite.withRects = !sprite.rects.empty();
}

std::vector<SpriteDescription::FrameModule>
ReadParts(const Json::Value& list, const SpriteDescription& sprite, const std::string& where) {
    std::vector<SpriteDescription::FrameModule> parts;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string place = At(where, i);
        const Json::Value& p = list[i];
        if (!p.isObject()) Fail(place, "a part object was expected");
        // The index is bounded by the modules read so far, which is why they are all read before
        // any frame.
        const int32_t module = JsonInt(JsonMember(p, "module", place), At(place, "module"), 0,
                                       int32_t(sprite.modules.size()) - 1);
        const int32_t dx = JsonIntOr(p, "dx", 0, place), dy = JsonIntOr(p, "dy", 0, place);
        // The default 0 passes through the same conversion and bounds as a given value.
        const uint8_t flags = uint8_t(JsonInt(p.get("flags", 0), At(place, "flags"), 0, MaxCount8));
        int32_t columns = 1, rows = 1;
        if (p.isMember("repeat")) {
            const Json::Value& r = p["repeat"];
            if (!r.isArray() || r.size() != 2)
                Fail(At(place, "repeat"), "[columns, rows] was expected");
            columns = JsonInt(r[0], At(place, "repeat"), 1, MaxCount8);
            rows = JsonInt(r[1], At(place, "repeat"), 1, MaxCount8);
        }
        const SpriteDescription::Module& m = sprite.modules[size_t(module)];
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column) {
                // A repeat becomes separate parts, row by row, stepping by the module's size. A 16
                // by 8 module at 10, 0 with [3, 2] lands at x 10, 26 and 42, first with y 0 and
                // then with y 8.
                const int32_t px = dx + column * m.width, py = dy + row * m.height;
                // Each copy is tested, not just the first. From dx 32000 with a 100-wide module,
                // column 7 at 32700 still fits, and column 8 at 32800 is refused.
                if (px < MinS16 || px > MaxS16 || py < MinS16 || py > MaxS16)
                    Fail(place, "a part lies outside the offset range");
                parts.push_back({uint16_t(module), int16_t(px), int16_t(py), flags});
            }
    }
    // The limit applies after repeats are expanded: a single entry repeated [15, 17] makes 255
    // parts and passes, while [16, 16] makes 256 and fails.
    if (parts.size() > size_t(MaxCount8)) Fail(where, "a frame holds at most 255 parts");
    return parts;
}

void ReadFrames(const Json::Value& source, SpriteDescription& sprite) {
    const Json::Value& list = JsonList(source, "frames", "sprite");
    // Frames claim rectangles by count, in list order. If two frames ask for 2 and 3, the first
    // takes rectangles 0 and 1 and the second takes 2 to 4. Rectangles left over at the end are
    // accepted.
    size_t rectsTaken = 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = At("frames", i);
        const Json::Value& f = list[i];
        if (!f.isObject()) Fail(where, "a frame object was expected");
        sprite.AddFrame(ReadParts(JsonList(f, "parts", where), sprite, At(where, "parts")));
        const int32_t rects = JsonIntOr(f, "rects", 0, where);
        // The sign is tested first because a negative count cast to size_t would become huge.
        if (rects < 0 || rectsTaken + size_t(rects) > sprite.rects.size())
            Fail(At(where, "rects"), "more rectangles than the sprite lists");
        rectsTaken += size_t(rects);
        // The frame was added just above, so the last one in the list is the one being read.
        sprite.frames.back().rectCount = uint8_t(rects);
    }
}

void ReadAnimations(const Json::Value& source, SpriteDescription& sprite) {
    const Json::Value& list = JsonList(source, "animations", "sprite");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = At("animations", i);
        if (!list[i].isArray()) Fail(where, "a list of anim-frames was expected");
        std::vector<SpriteDescription::AnimFrame> steps;
        for (Json::ArrayIndex s = 0; s < list[i].size(); ++s) {
            const std::string place = At(where, s);
            const Json::Value& a = list[i][s];
            if (!a.isObject()) Fail(place, "an anim-frame object was expected");
            // The frame number must name an existing frame and also fit in 8 bits: with 10 frames
            // the limit is 9, with 300 it is 255. An omitted duration is 1, and 0 is accepted.
            steps.push_back(
                {uint8_t(JsonInt(JsonMember(a, "frame", place), At(place, "frame"), 0,
                                 std::min<int32_t>(MaxCount8, int32_t(sprite.frames.size()) - 1))),
                 uint8_t(JsonInt(a.get("duration", 1), At(place, "duration"), 0, MaxCount8)),
                 int16_t(JsonInt(a.get("dx", 0), At(place, "dx"), MinS16, MaxS16)),
                 int16_t(JsonInt(a.get("dy", 0), At(place, "dy"), MinS16, MaxS16)),
                 uint8_t(JsonInt(a.get("flags", 0), At(place, "flags"), 0, MaxCount8))});
        }
        // Only the upper count is tested, so an empty list still adds an animation with no steps.
        if (steps.size() > size_t(MaxCount8)) Fail(where, "an animation holds at most 255 steps");
        sprite.AddAnimation(steps);
    }
}

} // namespace

SpriteSheet CompileSpriteSheet(const Json::Value& source) {
    if (!source.isObject()) Fail("sprite", "an object was expected");
    SpriteSheet sheet;
    const int32_t width = JsonInt(JsonMember(source, "width", "sprite"), "width", 1, MaxSheetSize);
    const int32_t height =
        JsonInt(JsonMember(source, "height", "sprite"), "height", 1, MaxSheetSize);
    // The texture gets its final size here, before the modules, whose bounds are read from it.
    sheet.texture = RgbaImage(uint32_t(width), uint32_t(height));
    ReadModules(source, sheet);
    ReadRects(source, sheet.sprite);
    ReadFrames(source, sheet.sprite);
    ReadAnimations(source, sheet.sprite);
    return sheet;
}
