/*
 * Builds pages from layouts written in memory and checks which element each record becomes, which
 * container it joins, and how a scroll panel tells a tap from a drag. A test adds records, calls
 * Build, may add run-time buttons, then pushes touches and steps. Elements are looked up by record
 * index, so a record that builds nothing leaves a null at its place. Menu events show whether a
 * touch ended as a click.
 */
#include "gui/GuiPage.h"
#include "engine/core/MemoryStream.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/GuiList.h"
#include "gui/GuiPageKinds.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiSlider.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t StepMs = 40;
constexpr int32_t PanelWidthWord = 5;
constexpr int32_t PanelHeightWord = 6;
constexpr int32_t PanelScrollableWord = 7;

class GuiPageTest : public ::testing::Test {
protected:
    // A panel over (0, 0) - (200, 100), in half units.
    size_t AddPanel(bool scrollable) {
        const size_t panel = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
        writer.SetWord(panel, PanelWidthWord, 400);
        writer.SetWord(panel, PanelHeightWord, 200);
        writer.SetWord(panel, PanelScrollableWord, scrollable ? 1 : 0);
        return panel;
    }
    void Build() {
        const std::vector<uint8_t> bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("page.level"));
        ASSERT_TRUE(level.Parse(stream));
        // The page is built from a pointer to the level, so the level is declared before the page
        // and outlives it.
        page.BuildFromLevel(&level);
    }
    // A run-time button of that height in the page's last list or group.
    GuiButton* AddButton(float height) {
        GuiButton* button =
            page.AddButtonEx(GuiPage::LastPanel, GuiButton::NoIcon, GuiButton::NoIcon,
                             GuiButton::NoIcon, 0, 0, nullptr, 3, -1, 0, false);
        button->SetGeometry(0, 0, 100, height);
        button->midH = height;
        // Lays the page out again with the new height, without time passing, so that the next
        // touch meets the button at its final place.
        page.Update(0, 0, 0);
        return button;
    }
    void Step() {
        touches.Update();
        page.Update(StepMs, 0, 0);
    }
    // Only valid after Build with at least one panel in the layout.
    GuiScrollPanel& Panel() { return *page.GetContainer(0); }

    LayoutWriter writer;
    InterfaceLevel level;
    TouchManager touches;
    InterfaceManager menus;
    GuiPage page;
};

TEST_F(GuiPageTest, ElementsGoToTheLatestContainerByRecordIndex) {
    AddPanel(false);
    writer.Add(InterfaceLevel::ListRecord, 0, 0);
    for (int i = 0; i < 3; ++i) writer.Add(InterfaceLevel::ButtonRecord, 0, 0);
    // Takes record index 5 but builds no element; the slider after it still answers to index 6.
    writer.Add(InterfaceLevel::SkippedRecord, 0, 0);
    writer.Add(InterfaceLevel::SliderRecord, 0, 0);
    Build();
    ASSERT_EQ(page.GetContainerCount(), 1);
    EXPECT_EQ(page.GetElement(0), page.GetContainer(0));
    ASSERT_NE(page.GetElement(1), nullptr);
    EXPECT_EQ(page.GetElement(1)->GetType(), GuiElement::ListType);
    for (int i = 2; i < 5; ++i) {
        ASSERT_NE(page.GetElement(i), nullptr);
        EXPECT_EQ(page.GetElement(i)->GetType(), GuiElement::ButtonType);
        EXPECT_EQ(page.GetElement(i)->GetParent(), page.GetElement(1));
    }
    EXPECT_EQ(page.GetElement(5), nullptr);
    EXPECT_NE(page.GetElement(6), nullptr);
    EXPECT_EQ(page.GetElement(7), nullptr);
    EXPECT_EQ(page.GetElement(-1), nullptr);
    EXPECT_NE(page.GetSelectionList(1), nullptr);
    // Record 2 is a button, so it has no selection list even though it lies inside one.
    EXPECT_EQ(page.GetSelectionList(2), nullptr);
    GuiButton* added = AddButton(20);
    // LastPanel led to the list of record 1, the latest container that holds buttons.
    EXPECT_EQ(added->GetParent(), page.GetElement(1));
}

// A higher layer's element kind: a slider standing in for the map view.
GuiElement* MakeStandIn(const InterfaceLevel* layout, int32_t record) {
    return new GuiSlider(layout, record);
}

TEST_F(GuiPageTest, NamedKindsAreBuiltIntoTheirPanelAndUnnamedOnesLikeUnknownTypes) {
    AddPanel(false);
    writer.Add(InterfaceLevel::MapViewRecord, 0, 0);
    writer.Add(InterfaceLevel::PuzzleBoardRecord, 0, 0); // named by nothing
    writer.Add(77, 0, 0);
    GuiPageKinds::Set(InterfaceLevel::MapViewRecord, MakeStandIn);
    GuiPageKinds::Set(77, MakeStandIn); // out of the layouts' range: ignored
    Build();
    // The table of kinds is shared by all pages, so the entry is removed before any check can end
    // the test early. Elements that are already built stay.
    GuiPageKinds::Set(InterfaceLevel::MapViewRecord, nullptr);
    EXPECT_EQ(GuiPageKinds::Find(77), nullptr);
    ASSERT_NE(page.GetElement(1), nullptr);
    EXPECT_NE(dynamic_cast<GuiSlider*>(page.GetElement(1)), nullptr);
    EXPECT_EQ(page.GetElement(2), nullptr);
    EXPECT_EQ(page.GetElement(3), nullptr);
    EXPECT_EQ(page.GetElementCount(), 2);
    // Forgotten again: a second build has no element there.
    page.BuildFromLevel(&level);
    EXPECT_EQ(page.GetElement(1), nullptr);
}

TEST_F(GuiPageTest, RecordsWithoutAContainerAreSkipped) {
    writer.Add(InterfaceLevel::ButtonRecord, 0, 0); // before every panel
    AddPanel(false);
    writer.Add(InterfaceLevel::TextBoxRecord, 0, 0); // before every list and group
    writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
    writer.Add(77, 0, 0);
    Build();
    EXPECT_EQ(page.GetElement(0), nullptr);
    EXPECT_EQ(page.GetElement(2), nullptr);
    // A sprite needs only a panel, whereas the text box before it also needs a list or group.
    EXPECT_NE(page.GetElement(3), nullptr);
    EXPECT_EQ(page.GetElement(4), nullptr);
    EXPECT_EQ(page.AddButtonEx(GuiPage::LastPanel, GuiButton::NoIcon, GuiButton::NoIcon,
                               GuiButton::NoIcon, 0, 0, "x", 3, -1, 0, false),
              nullptr);
    // A group can only be added to a panel, and record 3 is not one.
    EXPECT_EQ(page.AddGroup(3, false, GuiGroup::Column, 0), nullptr); // a sprite
}

TEST_F(GuiPageTest, TheOffsetMovesOnlyTheDrawing) {
    AddPanel(false);
    writer.Add(InterfaceLevel::GroupRecord, 0, 0);
    Build();
    GuiButton* button = AddButton(20);
    page.SetGeometry(10, 20, 0, 0);
    page.Update(0, 0, 0);
    EXPECT_FLOAT_EQ(page.GetX(), 10);
    EXPECT_FLOAT_EQ(page.GetY(), 20);
    // The button stays at 0 for touches although the page is now drawn 20 units lower.
    EXPECT_FLOAT_EQ(button->GetTouchRect().top, 0);
}

// A scrollable panel with one group of a header and five buttons: 20 + 8 + 5 x 20 = 128 units.
class GuiScrollPanelTest : public GuiPageTest {
protected:
    void SetUp() override {
        AddPanel(true);
        writer.Add(InterfaceLevel::GroupRecord, 0, 0);
        Build();
        // The first button becomes the header. The 128 units of content exceed the panel's height
        // of 100, so there is something to scroll.
        for (int i = 0; i < 6; ++i) AddButton(20);
    }
};

TEST_F(GuiScrollPanelTest, ATapClicks) {
    touches.PushTouchDown(1, 10, 10);
    Step();
    touches.PushTouchUp(1, 10, 10);
    Step();
    // The finger did not move between down and up, so the release counts as one click.
    EXPECT_EQ(menus.GetEventCount(), 1);
}

TEST_F(GuiScrollPanelTest, ASixUnitDragScrollsAndDoesNotClick) {
    touches.PushTouchDown(1, 10, 10);
    Step();
    touches.PushTouchMove(1, 10, 4);
    Step();
    // 10 - 4 = 6 units is enough to turn the press into a drag.
    EXPECT_EQ(Panel().GetDragState(), GuiScrollPanel::Dragging);
    touches.PushTouchMove(1, 10, 0);
    Step();
    // The six units that started the drag are taken off again: of the 10 units moved, 4 count,
    // times the gain, and the sign is negative for upward.
    EXPECT_FLOAT_EQ(Panel().GetTarget(), (0 - 10 + 6) * GuiScrollPanel::DragGain);
    // Has to be read before the finger lifts, because the release moves this value into the base
    // and sets it back to zero.
    const float eased = Panel().GetEased();
    touches.PushTouchUp(1, 10, 0);
    Step();
    EXPECT_EQ(menus.GetEventCount(), 0);
    EXPECT_FLOAT_EQ(Panel().GetBase(), eased); // where the finger left it
    EXPECT_LT(Panel().GetBase(), 0);
    EXPECT_FLOAT_EQ(Panel().GetTarget(), 0);
    EXPECT_FLOAT_EQ(Panel().GetEased(), 0);
}

TEST_F(GuiScrollPanelTest, DraggingDownAtTheTopMovesNothing) {
    touches.PushTouchDown(1, 10, 10);
    Step();
    touches.PushTouchMove(1, 10, 20);
    Step();
    // Well past the drag distance, so the zero target comes from the limit at the top and not from
    // too short a move.
    touches.PushTouchMove(1, 10, 90);
    Step();
    EXPECT_FLOAT_EQ(Panel().GetTarget(), 0);
    EXPECT_FLOAT_EQ(Panel().GetEased(), 0);
}

TEST_F(GuiScrollPanelTest, AutoScrollRunsOutBelowTheContent) {
    ASSERT_FLOAT_EQ(Panel().GetContentHeight(), 128);
    int32_t steps = 0;
    // AutoScroll returns false while content is left. Each call of 1000 ms moves the base by -30,
    // so four calls reach -120; the fifth would pass the end, so it stops at -128 and returns
    // true.
    while (!Panel().AutoScroll(1000)) {
        ++steps;
        ASSERT_FLOAT_EQ(Panel().GetBase(), -30.0f * steps);
    }
    EXPECT_EQ(steps, 4); // -120 is still above -128
    EXPECT_FLOAT_EQ(Panel().GetBase(), -128);
}

} // namespace
