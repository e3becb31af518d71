/*
 * Builds layout records in memory, parses them and checks what GuiLevel derives from their words:
 * rectangles, touch zones, tween numbers and text anchors. Positions and sizes are stored in half
 * units, so a stored 100 becomes 50, times the screen factor given to Parse. The last tests cover
 * the wide-screen stretch and a manager that loads numbered layouts from a pack.
 */
#include "gui/GuiLevel.h"
#include "engine/core/MemoryStream.h"
#include "gui/Font.h"
#include "gui/GuiLevelManager.h"
#include "gui/TouchManager.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t ScreenFactor960 = 2;
constexpr int32_t ScreenFactor480 = 1;

class GuiLevelTest : public ::testing::Test {
protected:
    void Parse(int32_t factor) {
        // The stream reads from this buffer, so it is kept in a local that lives until Parse is
        // done.
        const std::vector<uint8_t> bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui.level"));
        ASSERT_TRUE(level.Parse(stream, factor));
    }
    // Makes a zone of 20 x 10 units at half the given position. A key of -1 marks a record that
    // has no zone.
    size_t AddZone(int16_t x, int16_t y, int16_t key) {
        const size_t r = writer.Add(GuiLevel::TouchZoneRecord, x, y);
        writer.SetWord(r, GuiLevel::WidthWord, 40);
        writer.SetWord(r, GuiLevel::HeightWord, 20);
        writer.SetWord(r, GuiLevel::ZoneKeyWord, key);
        return r;
    }
    LayoutWriter writer;
    GuiLevel level;
};

TEST_F(GuiLevelTest, FilledRectanglesAreInViewportPixels) {
    for (int32_t factor : {ScreenFactor960, ScreenFactor480}) {
        // Starts an empty layout for each factor, so the record under test is again number 0.
        // Parsing into the same level replaces the records of the previous round.
        writer = LayoutWriter();
        const size_t r = writer.Add(GuiLevel::FilledRectRecord, 100, 0);
        writer.SetWord(r, GuiLevel::WidthWord, 40);
        writer.SetWord(r, GuiLevel::HeightWord, 10);
        writer.SetWord(r, GuiLevel::RectAlphaWord, 0x80);
        writer.SetWord(r, GuiLevel::RectVisibleWord, 1);
        Parse(factor);
        const Rect rect = level.GetFilledRect(0);
        EXPECT_EQ(rect.left, 50 * factor) << factor;
        // (100 + 40) / 2 = 70, so the edges are 50 and 70 at factor 1, and 100 and 140 at factor
        // 2.
        EXPECT_EQ(rect.right, 70 * factor) << factor;
        // The record's alpha goes into the top byte over black.
        EXPECT_EQ(level.GetFilledColour(0), 0x80000000u);
        // Overwrites the position to show that RestorePositions brings back the parsed value,
        // which already includes the factor.
        level.SetWord(0, InterfaceLevel::XWord, 0);
        level.RestorePositions();
        EXPECT_EQ(level.GetWord(0, InterfaceLevel::XWord), 100 * factor);
    }
}

TEST_F(GuiLevelTest, ZonesAreRegisteredOnceAndRemovedWithFalse) {
    // The level is never handed this manager but registers its zones there, so it must exist
    // before RegisterTouchZones is called.
    TouchManager touches;
    AddZone(0, 0, 7);
    AddZone(100, 0, 8);
    AddZone(200, 0, -1); // no zone
    Parse(ScreenFactor480);
    level.RegisterTouchZones(true);
    level.RegisterTouchZones(true);
    EXPECT_EQ(touches.GetKeyZoneCount(), 2u);
    // The record at x 100 with width 40 covers 50 to 70, exactly this rectangle.
    EXPECT_NE(touches.FindKeyZone(TouchRect{50, 0, 70, 10}, 8), nullptr);
    level.RegisterTouchZones(false);
    EXPECT_EQ(touches.GetKeyZoneCount(), 0u);
}

TEST_F(GuiLevelTest, TweensAreNumberedFromTheLastRecord) {
    for (int i = 0; i < 3; ++i) {
        const size_t r = writer.Add(GuiLevel::SpriteRecordType, 0, 0);
        // Records 0 and 2 ask for a tween and record 1 does not. Parsing replaces this flag with
        // the tween's number, or with NoTween.
        writer.SetWord(r, GuiLevel::TweenWord, i == 1 ? 0 : 1);
    }
    Parse(ScreenFactor480);
    EXPECT_EQ(level.GetTweenCount(), 2);
    EXPECT_EQ(level.GetWord(2, GuiLevel::TweenWord), 0);
    EXPECT_EQ(level.GetWord(1, GuiLevel::TweenWord), GuiLevel::NoTween);
    EXPECT_EQ(level.GetWord(0, GuiLevel::TweenWord), 1);
    EXPECT_NE(level.GetTween(0), nullptr);
    // The argument is a record index, not a tween number: tween 1 exists, but it belongs to record
    // 0.
    EXPECT_EQ(level.GetTween(1), nullptr);
    EXPECT_EQ(level.GetWord(5, 0), 0); // outside the records
}

TEST_F(GuiLevelTest, TextBoxAlignmentsAnchorTheText) {
    struct Case {
        int16_t vAlign, hAlign;
        int32_t x, y, anchor;
    };
    // A box at (10, 20), 100 x 40.
    const Case cases[] = {
        {0, 0, 10, 20, 0},
        {2, 1, 60, 60, TextAnchor::Bottom | TextAnchor::HCenter},
        {1, 2, 110, 40, TextAnchor::VCenter | TextAnchor::Right},
        {7, -3, 10, 20, 0}, // others act as top and left
    };
    for (const Case& c : cases) {
        writer = LayoutWriter();
        const size_t r = writer.Add(InterfaceLevel::TextBoxRecord, 20, 40);
        writer.SetWord(r, GuiLevel::WidthWord, 200);
        writer.SetWord(r, GuiLevel::HeightWord, 80);
        writer.SetWord(r, GuiLevel::VAlignWord, c.vAlign);
        writer.SetWord(r, GuiLevel::HAlignWord, c.hAlign);
        Parse(ScreenFactor480);
        int32_t x = 0, y = 0, anchor = 0;
        // The anchor point moves with the alignment. Bottom and centre give x = 10 + 100 / 2 = 60
        // and y = 20 + 40 = 60; middle and right give x = 110 and y = 40.
        level.GetTextAnchor(0, &x, &y, &anchor);
        EXPECT_EQ(x, c.x) << c.vAlign << " " << c.hAlign;
        EXPECT_EQ(y, c.y) << c.vAlign << " " << c.hAlign;
        EXPECT_EQ(anchor, c.anchor) << c.vAlign << " " << c.hAlign;
    }
    level.DrawTextInBox(nullptr, 0, nullptr); // nothing, and no text renderer either
}

TEST(GuiLevelStretchTest, WideScreensStretchTheThirteenthRecord) {
    EXPECT_FLOAT_EQ(GuiLevel::WideStretch(1280, 720), 1.04f);
    // Turning the screen does not change the stretch.
    EXPECT_FLOAT_EQ(GuiLevel::WideStretch(720, 1280), 1.04f);
    EXPECT_FLOAT_EQ(GuiLevel::WideStretch(1024, 552), 1.06f);
    EXPECT_FLOAT_EQ(GuiLevel::WideStretch(960, 640), 1.0f);
}

TEST(GuiLevelManagerTest, AMissingNumberLeavesNoGap) {
    TempDir dir;
    DataPackWriter pack;
    LayoutWriter layout;
    layout.Add(GuiLevel::SpriteRecordType, 0, 0);
    pack.Add("gui_level1.level", layout.Build());
    // The writer keeps its first record, so the second layout has two. The record count then tells
    // which layout is which.
    layout.Add(GuiLevel::SpriteRecordType, 0, 0);
    pack.Add("gui_level3.level", layout.Build());
    ASSERT_TRUE(pack.Save(dir.File("gui")));
    GuiLevelManager layouts;
    ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
    ASSERT_EQ(layouts.GetLayoutCount(), 2);
    // Layouts are indexed by load order from 0, so index 1 holds the layout numbered 3.
    EXPECT_EQ(layouts.GetLevel(1)->GetRecordCount(), 2);
    EXPECT_EQ(layouts.GetLevel(2), nullptr);
    EXPECT_FALSE(layouts.Load(dir.File("missing").c_str()));
    // A failed load also drops the layouts loaded before it.
    EXPECT_EQ(layouts.GetLayoutCount(), 0);
}

} // namespace
