/*
 * Feeds scripted touches to a button and to a paged list of buttons and checks the states, events,
 * faces and layout that result. Touches are pushed into a TouchManager, whose Update hands them to
 * the slots; the button's or the list's own step then reads them, and a click arrives as an event
 * in the InterfaceManager. Neither widget is handed these managers, so the fixtures create them
 * first. Time moves just through the 40 ms steps, so how long a press lasts is the number of steps
 * between its down and its up.
 */
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "sound/SoundManager.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t StepMs = 40;

class GuiButtonTest : public ::testing::Test {
protected:
    GuiButtonTest() {
        button.Setup(GuiButton::NoIcon, GuiButton::NoIcon, GuiButton::NoIcon, 0, 0, nullptr, 3, -1,
                     0, false);
        // The button covers x 100 to 150 and y 100 to 120: touches at (110, 110) hit it and those
        // at (300, 300) miss.
        button.SetGeometry(100, 100, 50, 20);
    }
    // The touches pushed since the last step reach the slots, then the press logic runs.
    void Step() {
        touches.Update();
        button.HandleTouch(0, 0, StepMs);
    }
    void Down(float x, float y) {
        touches.PushTouchDown(1, x, y);
        Step();
    }
    TouchManager touches;
    InterfaceManager menus;
    GuiButton button;
};

// A release within 80 ms counts as a click even when the finger has slipped off. The click is
// reported once, and the Clicked state lasts a single step.
TEST_F(GuiButtonTest, AQuickTapReleasedOutsideClicks) {
    Down(110, 110);
    EXPECT_EQ(button.GetState(), GuiButton::Pressed);
    touches.PushTouchMove(1, 300, 300);
    Step();
    touches.PushTouchUp(1, 300, 300);
    Step(); // 80 ms held
    EXPECT_EQ(button.GetState(), GuiButton::Clicked);
    ASSERT_EQ(menus.GetEventCount(), 1);
    EXPECT_EQ(menus.GetEvent(0), &button);
    EXPECT_EQ(menus.GetEvent(1), nullptr);
    Step();
    EXPECT_EQ(button.GetState(), GuiButton::Idle);
}

TEST_F(GuiButtonTest, ALongPressReleasedOutsideDoesNotClick) {
    Down(110, 110);
    touches.PushTouchMove(1, 300, 300);
    Step();
    touches.PushTouchMove(1, 301, 300);
    Step();
    Step(); // 120 ms, outside: back to idle
    EXPECT_EQ(button.GetState(), GuiButton::Idle);
    // The press has already been given up, so this release has nothing left to complete.
    touches.PushTouchUp(1, 301, 300);
    Step();
    Step();
    EXPECT_EQ(menus.GetEventCount(), 0);
}

TEST_F(GuiButtonTest, ADisabledIdleButtonIgnoresTouches) {
    button.SetEnabled(false);
    Down(110, 110);
    EXPECT_EQ(button.GetState(), GuiButton::Idle);
    // Lifts the ignored touch first, so that the next down is a new press and not the old finger.
    touches.PushTouchUp(1, 110, 110);
    Step();
    // Disabling during a press does not cancel it.
    button.SetEnabled(true);
    Down(120, 110);
    // Being enabled matters when a press begins; one already under way runs on to its click.
    button.SetEnabled(false);
    touches.PushTouchUp(1, 120, 110);
    Step();
    EXPECT_EQ(button.GetState(), GuiButton::Clicked);
}

TEST_F(GuiButtonTest, ACancelOrAnInactiveButtonGivesNoClick) {
    Down(110, 110);
    touches.PushTouchCancel(1, 110, 110);
    Step();
    EXPECT_EQ(button.GetState(), GuiButton::Idle);
    Step();
    Down(110, 110);
    button.SetInactive();
    touches.PushTouchUp(1, 110, 110);
    Step();
    EXPECT_EQ(button.GetState(), GuiButton::Inactive);
    // Covers both halves: neither the cancelled press nor the one cut off by SetInactive may have
    // left an event.
    EXPECT_EQ(menus.GetEventCount(), 0);
}

TEST(GuiButtonFaceTest, SelectedButtonsShowAFixedFace) {
    // The selected face is no fixed offset from the normal one: 1162 goes up by 27 and 1225 down
    // by 36 to the same 1189, 1180 goes up by 36, and 1300 has no selected face and keeps its own.
    const struct {
        int32_t face, drawn;
    } cases[] = {{1162, 1189}, {1225, 1189}, {1180, 1216}, {3, 30}, {1300, 1300}};
    for (const auto& c : cases) {
        GuiButton button;
        button.Setup(-1, -1, -1, 0, 0, nullptr, c.face, -1, 0, false);
        EXPECT_EQ(button.GetDrawnFaceBase(), c.face);
        button.MarkSelected();
        EXPECT_EQ(button.GetDrawnFaceBase(), c.drawn) << c.face;
        button.Reset();
        EXPECT_EQ(button.GetDrawnFaceBase(), c.face);
    }
}

// The face number alone picks the label's font and colour. The neighbours 1099 and 1100 differ in
// colour, 9 against 0, so the choice goes by single faces.
TEST(GuiButtonFaceTest, LabelFontsAndColours) {
    GuiButton button;
    button.Setup(-1, -1, -1, 0, 0, nullptr, 1018, -1, 0, false);
    EXPECT_EQ(button.GetLabelFont(), 3);
    button.Setup(-1, -1, -1, 0, 0, nullptr, 1126, -1, 0, false);
    EXPECT_EQ(button.GetLabelFont(), 1);
    button.Setup(-1, -1, -1, 0, 0, nullptr, 1099, -1, 0, false);
    EXPECT_EQ(button.GetLabelFont(), 2);
    EXPECT_EQ(button.GetLabelColor(), 9);
    button.Setup(-1, -1, -1, 0, 0, nullptr, 1100, -1, 0, false);
    EXPECT_EQ(button.GetLabelColor(), 0);
}

TEST(GuiButtonFaceTest, FitToContentRoundsToWholePieces) {
    GuiButton button;
    // With no label or icon the width comes to two pieces: 10 + 10 = 20, then 7.5 + 7.5 = 15.
    button.leftW = button.midW = button.rightW = 10;
    button.FitToContent();
    EXPECT_EQ(button.GetWidth(), 20);
    button.leftW = button.midW = button.rightW = 7.5f;
    button.FitToContent();
    EXPECT_EQ(button.GetWidth(), 15);
}

TEST(GuiButtonFaceTest, SetPositionSizesTheTouchBoxByWholeColumns) {
    GuiButton button;
    button.leftW = button.midW = button.rightW = 10;
    button.topH = button.midH = button.bottomH = 5;
    button.SetArea({0, 0, 75, 15});
    button.FitToContent(); // 20 wide
    button.SetPosition(10, 20, true, false);
    // 55 units of middle: five whole columns.
    EXPECT_EQ(button.GetContentWidth(), 70);
    // The side pieces leave 75 - 10 - 10 = 55 for the middle. The half column is dropped, so the
    // width is 10 + 50 + 10 = 70 and the box, starting at 10, ends at 80 instead of 85.
    EXPECT_EQ(button.GetTouchRect().right, 80);
    EXPECT_EQ(button.GetX(), 10);
}

class GuiListTest : public ::testing::Test {
protected:
    GuiListTest() {
        // Two columns by two rows make four cells a page, and a page is as wide as the list, 200
        // units.
        list.SetCellLayout(80, 40, 2, 2);
        list.SetRect({0, 0, 200, 100});
    }
    void AddButtons(int count, int32_t mode) {
        list.SetButtonMode(mode);
        for (int i = 0; i < count; ++i) {
            auto* button = new GuiButton();
            // The index goes in as the button's value, which FindItemByValue looks up.
            button->Setup(-1, -1, -1, 0, 0, nullptr, 3, -1, i, false);
            list.AddChild(button);
        }
    }
    void Step() {
        touches.Update();
        list.Update(StepMs, 0, 0);
    }
    // A swipe from 150 by `by` units (down, a move half-way, the up at the end), and the
    // steps for the pages to settle.
    void Swipe(float by) {
        touches.PushTouchDown(1, 150, 50);
        Step();
        touches.PushTouchMove(1, 150 - by / 2, 50);
        Step();
        touches.PushTouchUp(1, 150 - by, 50);
        for (int i = 0; i < 30; ++i) Step();
    }
    TouchManager touches;
    InterfaceManager menus;
    GuiList list;
};

TEST_F(GuiListTest, SevenChildrenInTwoByTwoMakeTwoPages) {
    AddButtons(7, GuiButton::PushButton);
    Step();
    EXPECT_EQ(list.GetPageCount(), 2);
    // Child 4 is the first of the second page: the same cell as child 0, one page width further
    // right.
    EXPECT_EQ(list.GetDisplay()[4]->GetX(), list.GetDisplay()[0]->GetX() + 200);
    list.ClearRuntimeChildren();
    // Exactly one full page must not open an empty second one.
    AddButtons(4, GuiButton::PushButton);
    Step();
    EXPECT_EQ(list.GetPageCount(), 1);
}

TEST_F(GuiListTest, OnlyASwipeBeyondTenUnitsTurnsAndNotTheFirst) {
    AddButtons(8, GuiButton::PushButton);
    Step();
    Swipe(20); // the first swipe only readies the list
    EXPECT_EQ(list.GetPage(), 0);
    EXPECT_EQ(list.GetSwipe(), GuiList::SwipeUndecided);
    // The limit itself does not turn the page; 11 units do.
    Swipe(10);
    EXPECT_EQ(list.GetPage(), 0);
    Swipe(11);
    EXPECT_EQ(list.GetPage(), 1);
    EXPECT_EQ(list.GetTargetOffset(), -200);
    EXPECT_EQ(menus.GetEventCount(), 0); // the swipe began on a button that slid away
}

TEST_F(GuiListTest, ScrollToItemShowsItsPageAtOnce) {
    AddButtons(8, GuiButton::PushButton);
    // No step has run since the buttons were added, so the page and offset are set by the call
    // itself and without sliding.
    list.ScrollToItem(list.GetDisplay()[4]);
    EXPECT_EQ(list.GetPage(), 1);
    EXPECT_EQ(list.GetShownOffset(), -200);
}

TEST_F(GuiListTest, SelectableButtonsStaySelected) {
    SoundManager sounds;
    PlayedSounds played(sounds);
    AddButtons(4, GuiButton::Selectable);
    Step();
    auto* first = static_cast<GuiButton*>(list.GetDisplay()[0]);
    // Read after a step, because the list places its buttons while updating.
    const TouchRect box = first->GetTouchRect();
    touches.PushTouchDown(1, box.left + 1, box.top + 1);
    Step();
    touches.PushTouchUp(1, box.left + 1, box.top + 1);
    Step();
    Step();
    EXPECT_EQ(first->GetState(), GuiButton::Selected);
    ASSERT_EQ(list.GetSelection().size(), 1u);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{GuiButton::SelectSound});
    list.Reset();
    // Reset clears the button's state, but the list marks its selection again, so the choice
    // survives.
    EXPECT_EQ(first->GetState(), GuiButton::Selected); // marked again
}

TEST_F(GuiListTest, ClearingDropsTheRuntimeChildrenOnly) {
    AddButtons(2, GuiButton::PushButton);
    list.AddItem(new GuiButton());
    auto* box = new GuiTextBox();
    list.AddTextChild(box);
    // Both buttons, the item and the text box share one display list, and clearing empties it
    // whichever call added them.
    EXPECT_EQ(list.GetDisplay().size(), 4u);
    list.ClearRuntimeChildren();
    EXPECT_TRUE(list.GetDisplay().empty());
    Step(); // nothing left to touch or lay out
}

TEST_F(GuiListTest, APushButtonListSelectsNothing) {
    AddButtons(2, GuiButton::PushButton);
    // In this mode the call is ignored, while the lookup by value still works and gives null for a
    // value no child has.
    list.SelectItem(list.GetDisplay()[0]);
    EXPECT_TRUE(list.GetSelection().empty());
    EXPECT_EQ(list.FindItemByValue(1), list.GetDisplay()[1]);
    EXPECT_EQ(list.FindItemByValue(9), nullptr);
}

} // namespace
