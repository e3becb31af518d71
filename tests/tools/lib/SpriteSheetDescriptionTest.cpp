/*
 * Compiles JSON sprite sheets into a texture and a sprite description, then checks both: drawn
 * pixels on one side, and modules, frames and animations on the other. Parts with a repeat are
 * expanded into single frame modules, so counts and offsets are worked out from the module sizes.
 * Refused descriptions have to name the place of the mistake, and the last test follows a halved
 * image into a PVR file.
 */
#include "tools/lib/SpriteSheetDescription.h"

#include "tools/lib/JsonSource.h"
#include "tools/lib/PvrWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Errors of parsing and of compiling both reach the caller as exceptions.
SpriteSheet Compile(const std::string& text) {
    return CompileSpriteSheet(ParseJsonSource(text));
}

} // namespace

TEST(SpriteSheetDescription, DrawsShapesIntoTheirModulesAndExpandsRepeatedParts) {
    const SpriteSheet sheet = Compile(R"({"width": 64, "height": 32,
        "modules": [
          {"x": 0, "y": 0, "width": 16, "height": 16,
           "shapes": [{"kind": "rect", "colour": "#FF0000", "to": "#0000FF"}]},
          {"x": 32, "y": 0, "width": 32, "height": 32,
           "shapes": [{"kind": "ellipse", "colour": "#00FF00"},
                      {"kind": "label", "text": "W", "size": 24, "colour": "#FFFFFF"}]},
          {"marker": [3, 4]}],
        "rects": [{"x": -5, "y": -6, "width": 7, "height": 8}],
        "frames": [{"parts": [{"module": 0, "dx": 2, "dy": 1, "repeat": [3, 2]},
                              {"module": 1, "flags": 1}], "rects": 1}],
        "animations": [[{"frame": 0, "duration": 3}, {"frame": 0}]]})");
    const RgbaImage& t = sheet.texture;
    // The rectangle gives no size and fills its module. Its colour runs from "colour" in the first
    // corner to "to" in the opposite one.
    EXPECT_EQ(t.At(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(t.At(15, 15), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(t.At(20, 5).a, 0); // between the modules nothing is drawn
    EXPECT_EQ(t.At(32, 0).a, 0); // the ellipse leaves the module's corners
    // The ellipse is centred on (48, 16), so this pixel lies well inside, half-way to its left
    // edge.
    EXPECT_GT(t.At(40, 16).g, 0);
    int white = 0; // the label's glyph, over the ellipse's middle
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 32; x < 64; ++x) white += t.At(x, y) == Rgba8{255, 255, 255, 255};
    // Only pure white pixels count, and a low bound is enough to show that a glyph was drawn,
    // whatever its exact shape.
    EXPECT_GT(white, 10);

    const SpriteDescription& s = sheet.sprite;
    ASSERT_EQ(s.modules.size(), 3u);
    EXPECT_EQ(s.modules[2].type, SpriteDescription::MarkerType);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0].count, 7); // a 3 x 2 grid and one part
    EXPECT_EQ(s.frames[0].rectCount, 1);
    EXPECT_TRUE(s.withRects);
    // Index 5 is the last of the 3 x 2 grid, column 2 and row 1. Copies are one module size of 16
    // apart, which puts it at (34, 17).
    EXPECT_EQ(s.frameModules[5].dx, 2 + 2 * 16);
    EXPECT_EQ(s.frameModules[5].dy, 1 + 16);
    EXPECT_EQ(s.frameModules[6].flags, 1);
    ASSERT_EQ(s.animFrames.size(), 2u);
    EXPECT_EQ(s.animFrames[0].duration, 3);
    // The second animation frame gives no duration and gets 1.
    EXPECT_EQ(s.animFrames[1].duration, 1);
}

TEST(SpriteSheetDescription, RefusesDescriptionsNamingThePlace) {
    const struct {
        const char* text;
        const char* place;
    } cases[] = {
        {R"({"height": 4})", "width"},
        {R"({"width": 8, "height": 8, "modules": [{"x": 4, "y": 0, "width": 5, "height": 1}]})",
         "modules[0].width"},
        {R"({"width": 8, "height": 8, "modules": [{"x": 0, "y": 0, "width": 1, "height": 1,
             "shapes": [{"kind": "star"}]}]})",
         "modules[0].shapes[0].kind"},
        {R"({"width": 8, "height": 8, "modules": [{"x": 0, "y": 0, "width": 1, "height": 1}],
             "frames": [{"parts": [{"module": 1}]}]})",
         "frames[0].parts[0].module"},
        {R"({"width": 8, "height": 8, "frames": [{"parts": [], "rects": 1}]})", "frames[0].rects"},
        {R"({"width": 8, "height": 8, "modules": [{"x": 0, "y": 0, "width": 1, "height": 1}],
             "frames": [{"parts": [{"module": 0, "repeat": [16, 16]}]}]})",
         "frames[0].parts"},
        {R"({"width": 8, "height": 8, "animations": [[{"frame": 0}]]})", "animations[0][0].frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Compile(c.text);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.place), std::string::npos) << error.what();
        }
    }
}

// Halving averages blocks of 2 x 2 pixels and drops the odd third column. Two of the four pixels
// are coloured, so 200 becomes 100, and alpha 255 becomes 127, rounded down from 127.5.
TEST(SpriteSheetDescription, TheLowTextureIsTheFullOneHalved) {
    RgbaImage full(3, 2, Rgba8{0, 0, 0, 0});
    full.FillRect(0, 0, 1, 2, Rgba8{200, 100, 0, 255}, Rgba8{200, 100, 0, 255});
    const RgbaImage low = full.Halved();
    ASSERT_EQ(low.Width(), 1u);
    ASSERT_EQ(low.Height(), 1u);
    EXPECT_EQ(low.At(0, 0), (Rgba8{100, 50, 0, 127}));

    const std::vector<uint8_t> pvr = BuildPvrImage(low.Width(), low.Height(), low.Pixels());
    ASSERT_EQ(pvr.size(), PvrHeaderBytes + 4);
    EXPECT_EQ(pvr[PvrHeaderBytes], 100);
    EXPECT_EQ(pvr[PvrHeaderBytes + 3], 127);
    // One pixel cannot fill a 2 x 2 image, so the size mismatch is refused.
    EXPECT_THROW(BuildPvrImage(2, 2, low.Pixels()), std::invalid_argument);
}
