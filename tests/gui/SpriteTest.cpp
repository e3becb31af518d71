/*
 * Builds sprite files in memory with SpriteDescription and WriteSprite, loads them through
 * Sprite::Load and checks the tables, the painting and the refusal of inconsistent files. Painting
 * is observed through a subclass that overrides the module paints, so the frame, reference, mirror
 * and scale arithmetic of the base class runs without a renderer. Tests paint, read the recorded
 * list and clear it before the next paint, since it accumulates.
 */
#include "gui/Sprite.h"

#include "engine/core/MemoryStream.h"
#include "platform/AndroidLog.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SpritePaintFlag;

namespace {

// Records each module paint instead of queuing quads.
class RecordingSprite : public Sprite {
public:
    struct Paint {
        int32_t module;
        float x, y;
        uint32_t flags;
    };
    std::vector<Paint> paints;
    int32_t begins = 0;

    // Integer coordinates are widened to float so that both paint paths land in one list and can
    // be compared alike.
    void PaintModule(int32_t module, int32_t x, int32_t y, uint32_t flags) override {
        paints.push_back({module, float(x), float(y), flags});
    }
    void PaintModuleF(int32_t module, float x, float y, uint32_t flags) override {
        paints.push_back({module, x, y, flags});
    }
    void BeginPaint() override { ++begins; }
    void Flush() override {}
    // hasScale drops back to false only when all three factors are exactly 1, which is how a test
    // returns to unscaled painting.
    void SetScale(float x, float y, float z) override {
        scale[0] = x;
        scale[1] = y;
        scale[2] = z;
        hasScale = x != 1 || y != 1 || z != 1;
    }
};

// The stream lives only for this call, while the tests go on using the sprite afterwards. The name
// given to it is what the failure tests look for in the log.
bool LoadInto(Sprite& sprite, const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("test.bsprite"));
    stream.Open();
    const bool loaded = sprite.Load(stream);
    stream.Close();
    return loaded;
}

using FM = SpriteDescription::FrameModule;
using AF = SpriteDescription::AnimFrame;

} // namespace

TEST(SpriteTest, LoadsEveryTableWithMarkersAndRectangles) {
    SpriteDescription d;
    d.withRects = true;
    d.AddModule(4, 8, 20, 10);
    d.AddMarker(1, 2);
    d.AddFrame({{1, 7, 9, 0}, {1, -3, 4, 0}}); // two markers
    // With the 20 x 10 module at (300, 0) and (0, 5), the frame's bounds run to 300 + 20 = 320 on
    // the right and 5 + 10 = 15 at the bottom.
    d.AddFrame({{0, 300, 0, 0}, {0, 0, 5, 0}});
    d.frames[0].rectCount = 1;
    d.frames[1].rectCount = 2;
    // Frame 0 owns the first rectangle and frame 1 the other two, so rectangle 0 of frame 1 is
    // {-5, -6, 7, 8}.
    d.rects = {{1, 2, 3, 4}, {-5, -6, 7, 8}, {9, 10, 11, 12}};
    // The top two flag bits extend the 8-bit frame index: 0x40 shifted left by 2 gives 0x100.
    d.AddAnimation({{5, 3, 0, 0, 0x40}});
    // 262 frames so that the extended index 5 | 0x100 = 261 exists.
    while (d.frames.size() < 262) d.AddFrame({{0, 0, 0, 0}});

    RecordingSprite sprite;
    ASSERT_TRUE(LoadInto(sprite, WriteSprite(d)));
    EXPECT_EQ(sprite.GetModuleCount(), 2);
    EXPECT_EQ(sprite.GetModule(0)->fwidth, 20.0f);
    EXPECT_EQ(sprite.GetModule(1)->width, 0u);

    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(sprite.GetFrameMarkerCount(0), 2);
    EXPECT_EQ(sprite.GetFrameMarkerCount(1), 0);
    ASSERT_EQ(sprite.GetFrameMarker(0, 1, &x, &y), 1);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(sprite.GetFrameMarker(0, 2, &x, &y), 0);

    // Rectangles follow the running sum of the earlier frames' counts.
    EXPECT_EQ(sprite.GetFrameRectCount(1), 2);
    ASSERT_EQ(sprite.GetFrameRectEx(1, 0, &x, &y, &w, &h), 1);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(sprite.GetFrameRectEx(1, 2, &x, &y, &w, &h), 0);
    EXPECT_EQ(sprite.GetFrameRectEx(5000, 0, &x, &y, &w, &h), 0);

    // Markers are never painted; a frame spans both of its far-apart modules.
    sprite.PaintFrame(0, 0, 0, 0);
    EXPECT_TRUE(sprite.paints.empty());
    SpriteRect r;
    sprite.GetFrameRect(&r, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 15);

    // This getter returns the stored byte, 5, without the extension from the flags.
    EXPECT_EQ(sprite.GetAnimFrameIndex(0, 0), 5);
    EXPECT_EQ(sprite.GetAnimFrameTime(0, 0), 3);
    sprite.PaintAnimFrame(0, 0, 0, 0, 0);
    ASSERT_EQ(sprite.paints.size(), 1u); // frame 261's one module
    EXPECT_EQ(sprite.paints[0].module, 0);
}

TEST(SpriteTest, FileWithoutRectangleFlagHasNoRectangles) {
    SpriteDescription d;
    d.AddModule(0, 0, 1, 1);
    d.AddFrame({{0, 0, 0, 0}});
    RecordingSprite sprite;
    ASSERT_TRUE(LoadInto(sprite, WriteSprite(d)));
    EXPECT_EQ(sprite.GetFrameRectCount(0), 0);
    EXPECT_EQ(sprite.GetFrameCount(), 1);
}

TEST(SpriteTest, PaintFlagsPlaceMirrorAndCentreModules) {
    SpriteDescription d;
    d.AddModule(0, 0, 20, 8);
    d.AddFrame({{0, 10, 4, 0}});
    d.AddFrame({{0, 10, 4, 0x01}});                             // mirrors its own module
    d.AddFrame({{0, 5, 6, SpriteDescription::FrameReference}}); // frame 0 at (5, 6)
    RecordingSprite sprite;
    ASSERT_TRUE(LoadInto(sprite, WriteSprite(d)));

    // Frame 0 unflagged lands at 100 + 10 and 50 + 4. Centred drops the frame-module offset and
    // hands the flag on to the module. Through the reference the offsets add up, 100 + 5 + 10 =
    // 115 and 50 + 6 + 4 = 60; with FlipY they are subtracted along with the module's height, 50 -
    // 6 - 4 - 8 = 32.
    struct Case {
        int32_t frame;
        uint32_t flags;
        float x, y;
        uint32_t moduleFlags;
    } cases[] = {
        {0, 0, 110, 54, 0},
        {0, FlipX, 70, 54, FlipX}, // left edge at 100 - 10 - 20
        {0, Centred, 100, 50, Centred},
        {1, 0, 110, 54, FlipX},
        {1, FlipX, 70, 54, 0}, // the two mirrors cancel; the offset is still mirrored
        {2, 0, 115, 60, 0},
        {2, FlipY, 115, 32, FlipY},
    };
    for (const Case& c : cases) {
        sprite.paints.clear();
        sprite.PaintFrameF(c.frame, 100, 50, c.flags);
        ASSERT_EQ(sprite.paints.size(), 1u) << c.frame << " " << c.flags;
        EXPECT_EQ(sprite.paints[0].x, c.x) << c.frame << " " << c.flags;
        EXPECT_EQ(sprite.paints[0].y, c.y) << c.frame << " " << c.flags;
        EXPECT_EQ(sprite.paints[0].flags, c.moduleFlags) << c.frame << " " << c.flags;
    }

    // Scale multiplies the offsets; back at (1, 1, 1) they are whole again.
    sprite.SetScale(0.5f, 0.5f, 1);
    sprite.paints.clear();
    sprite.PaintFrameF(0, 100, 50, 0);
    EXPECT_EQ(sprite.paints[0].x, 105);
    sprite.SetScale(1, 1, 1);
    sprite.paints.clear();
    sprite.PaintFrame(0, 100, 50, 0);
    EXPECT_EQ(sprite.paints[0].x, 110);

    // Indices outside their tables paint and measure nothing.
    sprite.paints.clear();
    // Frames 0 to 2 exist, so 3 is the first index past the end. Frame 0 has a single
    // frame-module, and the sprite has no animations.
    sprite.PaintFrame(3, 0, 0, 0);
    sprite.PaintFrame(-1, 0, 0, 0);
    sprite.PaintFModule(0, 1, 0, 0, 0);
    sprite.PaintAnimFrame(0, 0, 0, 0, 0);
    EXPECT_TRUE(sprite.paints.empty());
    // Starting from ones shows that a bad frame index clears the rectangle instead of leaving it
    // as it was.
    SpriteRect r{1, 1, 1, 1};
    sprite.GetFrameRect(&r, 99, 0, 0, 0, 0, 0);
    EXPECT_EQ(r.right, 0);
}

TEST(SpriteTest, LyingFilesFailWithALogLineAndLeaveTheSpriteEmpty) {
    // A consistent file with one entry in each table; every case below spoils one thing about it,
    // so the log text can be tied to that one check.
    auto base = [] {
        SpriteDescription d;
        d.AddModule(0, 0, 4, 4);
        d.AddFrame({{0, 0, 0, 0}});
        d.AddAnimation({{0, 1, 0, 0, 0}});
        return d;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* log;
    };
    std::vector<Case> cases;
    {
        SpriteCountLies lies;
        // The header claims 60000 modules while the data holds one, so reading has to stop at the
        // end of the stream.
        lies.modules = 60000;
        cases.push_back({"module count past the data", WriteSprite(base(), lies), "ends early"});
    }
    {
        SpriteCountLies lies;
        lies.animations = 2;
        cases.push_back({"animation count past the data", WriteSprite(base(), lies), "ends early"});
    }
    {
        std::vector<uint8_t> bytes = WriteSprite(base());
        bytes.resize(bytes.size() / 2);
        cases.push_back({"truncated", bytes, "ends early"});
    }
    {
        SpriteDescription d = base();
        d.frameModules[0].module = 7;
        cases.push_back({"module index outside", WriteSprite(d), "module 7 outside"});
    }
    {
        SpriteDescription d = base();
        // The frame claims three frame-modules, but the table holds one.
        d.frames[0].count = 3;
        cases.push_back({"frame-modules past the table", WriteSprite(d), "frame-modules past"});
    }
    {
        SpriteDescription d = base();
        // 0xC0 shifted left by 2 is 0x300, so stored index 0 becomes frame 768.
        d.animFrames[0].flags = 0xC0; // frame 768
        cases.push_back({"anim-frame frame outside", WriteSprite(d), "frame 768 outside"});
    }
    {
        SpriteDescription d = base();
        // Starting at 1 with one anim-frame would end at 2, past a table of one.
        d.animations[0].first = 1;
        cases.push_back({"anim-frames past the table", WriteSprite(d), "anim-frames past"});
    }
    {
        SpriteDescription d = base();
        d.withRects = true;
        // The rectangle table itself stays empty.
        d.frames[0].rectCount = 1;
        cases.push_back({"rectangles past the table", WriteSprite(d), "rectangles past"});
    }
    {
        SpriteDescription d = base();
        // The base already has frame 0, so the added frame gets index 1, the one it names.
        d.AddFrame({{1, 0, 0, SpriteDescription::FrameReference}}); // refers to itself
        cases.push_back({"frame cycle", WriteSprite(d), "cycle"});
    }
    {
        // Frame k + 1 refers to frame k: 34 frames make a chain of 33 references.
        SpriteDescription d = base();
        for (uint16_t k = 0; k < 33; ++k)
            d.AddFrame({{k, 0, 0, SpriteDescription::FrameReference}});
        cases.push_back({"chain of 33", WriteSprite(d), "deeper than 32"});
    }
    for (const Case& c : cases) {
        RecordingSprite sprite;
        // Without this, a line logged by an earlier case, such as the repeated "ends early", could
        // satisfy the checks of a later one.
        AndroidLogClearCapture();
        EXPECT_FALSE(LoadInto(sprite, c.bytes)) << c.name;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", c.log)) << c.name;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "test.bsprite")) << c.name;
        // A refused file must leave no frames behind, so that painting frame 0 finds nothing.
        EXPECT_EQ(sprite.GetFrameCount(), 0) << c.name;
        sprite.PaintFrame(0, 0, 0, 0);
        EXPECT_TRUE(sprite.paints.empty()) << c.name;
    }

    // A chain of exactly 32 references loads and paints its one module.
    SpriteDescription d = base();
    // Each reference shifts x by 1, so frame 32 paints the module of frame 0 at x = 32. Together
    // with the refused chain of 33 this pins the limit from both sides.
    for (uint16_t k = 0; k < 32; ++k) d.AddFrame({{k, 1, 0, SpriteDescription::FrameReference}});
    RecordingSprite sprite;
    ASSERT_TRUE(LoadInto(sprite, WriteSprite(d)));
    sprite.PaintFrame(32, 0, 0, 0);
    ASSERT_EQ(sprite.paints.size(), 1u);
    EXPECT_EQ(sprite.paints[0].x, 32);
}
