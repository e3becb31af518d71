#include "engine/core/MemoryStream.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/SpritePaintLog.h"
#include "gui/TouchManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t StepMs = 40;
constexpr int32_t FacesEntry = 2; // the faces of base 3

// A page whose only panel stands away from the screen's origin, at (100, 60) - (300, 160), with
// a list of 80 x 40 cells, two across and two down, holding run-time push buttons.
class GuiListDrawTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(FacesEntry, ButtonFaces());
        LoadBank(FacesEntry);
        const size_t panel = writer.Add(InterfaceLevel::ScrollPanelRecord, 200, 120);
        writer.SetWord(panel, 5, 400);
        writer.SetWord(panel, 6, 200);
        const size_t list = writer.Add(InterfaceLevel::ListRecord, 0, 0);
        writer.SetWord(list, 5, 160);
        writer.SetWord(list, 6, 80);
        writer.SetWord(list, 7, 2);
        writer.SetWord(list, 8, 2);
        const std::vector<uint8_t> bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("list.level"));
        ASSERT_TRUE(level.Parse(stream));
        page.BuildFromLevel(&level);
        for (int32_t value = 0; value < 2; ++value)
            buttons.push_back(page.AddButtonEx(GuiPage::LastPanel, GuiButton::NoIcon,
                                               GuiButton::NoIcon, GuiButton::NoIcon, 0, 0, nullptr,
                                               3, -1, value, false));
        ASSERT_NE(buttons.back(), nullptr);
        bed.renderer->BeginFrame();
    }
    void TearDown() override {
        if (bed.IsValid()) bed.renderer->EndFrame();
        SpriteBankBed::TearDown();
    }
    // The paints of one draw of the page at the screen's origin.
    std::vector<SpritePaint> Draw() {
        std::vector<SpritePaint> log;
        SetSpritePaintLog(&log);
        page.Draw(0, 0);
        SetSpritePaintLog(nullptr);
        return log;
    }
    void Step() {
        touches.Update();
        page.Update(StepMs, 0, 0);
    }

    LayoutWriter writer;
    InterfaceLevel level;
    TouchManager touches;
    InterfaceManager menus;
    GuiPage page;
    std::vector<GuiButton*> buttons;
};

TEST_F(GuiListDrawTest, CellsAreDrawnWhereTheyAreTouched) {
    const TouchRect box = buttons[1]->GetTouchRect();
    ASSERT_GT(box.left, 100 + 80); // the second cell, inside the panel
    ASSERT_GE(box.top, 60);
    std::vector<SpritePaint> paints = Draw();
    ASSERT_FALSE(paints.empty());
    // The face's left column starts at the touch box's corner; every paint lies in the list.
    float left = 1e9f, top = 1e9f;
    for (const SpritePaint& paint : paints) {
        if (paint.x >= box.left - 1) left = std::min(left, paint.x);
        top = std::min(top, paint.y);
        EXPECT_LT(paint.x, 300) << "drawn past the panel";
        EXPECT_LT(paint.y, 160) << "drawn below the panel";
        ASSERT_TRUE(paint.clipped);
        EXPECT_FLOAT_EQ(paint.clip[0], 100);
        EXPECT_FLOAT_EQ(paint.clip[1], 60);
    }
    EXPECT_FLOAT_EQ(left, box.left);
    EXPECT_FLOAT_EQ(top, box.top);

    // A tap at the drawn place clicks that button.
    const float x = left + 2, y = top + 2;
    touches.PushTouchDown(1, x, y);
    Step();
    touches.PushTouchUp(1, x, y);
    Step();
    ASSERT_EQ(menus.GetEventCount(), 1);
    EXPECT_EQ(menus.GetEvent(0), buttons[1]);

    // A page offset (a card that is a cell of an outer list) moves the drawing of the cells and
    // the list's clip with them, so that the cells stay inside it.
    page.SetGeometry(10, 20, 0, 0);
    page.Update(0, 0, 0);
    paints = Draw();
    ASSERT_FALSE(paints.empty());
    float shiftedTop = 1e9f;
    for (const SpritePaint& paint : paints) {
        shiftedTop = std::min(shiftedTop, paint.y);
        ASSERT_TRUE(paint.clipped);
        EXPECT_FLOAT_EQ(paint.clip[0], 110);
        EXPECT_FLOAT_EQ(paint.clip[1], 80);
        EXPECT_GE(paint.x, paint.clip[0]) << "drawn left of the clip";
        EXPECT_GE(paint.y, paint.clip[1]) << "drawn above the clip";
    }
    EXPECT_FLOAT_EQ(shiftedTop, box.top + 20);
}

TEST_F(GuiListDrawTest, ATextBoxSitsInItsCell) {
    // A run-time text box after the two buttons takes the next row's first cell, in screen units,
    // as the buttons do: drawn at the page's offset it lands inside the list's clip.
    GuiElement* box =
        page.AddTextBox(GuiPage::LastPanel, "text", 0, 0, 0, -1, false, 0, false, false, false);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->GetX(), buttons[0]->GetX());
    EXPECT_GT(box->GetY(), buttons[0]->GetTouchRect().bottom);
    EXPECT_LT(box->GetY() + 40, 160);
}

} // namespace
