/*
 * Drives the title page and the level select on the menu test bed with simulated taps, and
 * compares the levels, sounds and menu stack that result. The fixture builds both layouts and the
 * level name texts, starts the bed and opens the title page, so a test begins with that page on
 * top. Tests then tap elements by number, and the recording services keep what the menus asked of
 * the game.
 */
#include "gui/menus/TitleMenu.h"
#include "gui/GuiElement.h"
#include "gui/GuiScrollPanel.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/OptionsMenu.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

namespace {

// Title page: the start, options and delete buttons in one panel, the level select and the
// achievements in another, so that one finger on each clicks both in a step.
enum TitleElement : int32_t {
    Ranch = 2,
    Town = 3,
    Options = 4,
    DeleteSaves = 5,
    LevelSelect = 8,
    Achievements = 9,
    // A button with text 5, to which the title page ties no level and no menu.
    Unknown = 10,
};

// Level select: buttons for text ids 48 to 58, elements 2 to 12.
constexpr int32_t LevelButtonElement(int32_t textId) {
    // Elements 0 and 1 are the panel and its group, so text 49 gives element 3 and text 57 gives
    // element 11.
    return textId - 48 + 2;
}

class TitleMenuTest : public ::testing::Test {
protected:
    TitleMenuTest() {
        MenuLayout& title = bed.layouts[TitleMenu::LevelIndex];
        title.Panel(0, 0, 200, 300);
        title.Group();
        // The order of these calls fixes the element numbers: panel 0, group 1, then buttons 2 to
        // 5. It must match TitleElement.
        for (int16_t text : {20, 655, 22, 654}) title.Button(text);
        title.Panel(240, 0, 200, 300);
        title.Group();
        for (int16_t text : {19, 683, 5}) title.Button(text);
        MenuLayout& select = bed.layouts[LevelSelectMenu::LevelIndex];
        select.Panel(100, 0, 120, 300);
        select.Group();
        for (int16_t text = 48; text <= 58; ++text) select.Button(text);
        select.Panel(300, 0, 120, 300);
        select.Group();
        // Element 15, a second button with text 50 in a panel of its own, so that it can be
        // clicked in the same step as one from the long list.
        select.Button(50);
        // Text 60 becomes "a04" and text 68 "a012". A level button finds its name 11 texts further
        // on: 49 leads to 60, 57 to 68.
        for (int32_t id = 60; id <= 68; ++id)
            bed.texts.SetText(0, uint16_t(id), "a0" + std::to_string(id - 56));
        // Layouts and texts have to be in place before the start.
        bed.Start();
        Open(TitleMenu::Id);
    }
    void Open(int32_t id) {
        bed.menus->RequestPush(id);
        // The first step starts the push and the second ends it; sounds made on the way are
        // dropped so that a test sees just its own.
        bed.Step();
        bed.Step();
        bed.TakeSounds();
    }
    GuiElement* Title(int32_t element) { return bed.Element(TitleMenu::Id, element); }
    GuiElement* Select(int32_t element) { return bed.Element(LevelSelectMenu::Id, element); }

    MenuTestBed bed;
};

TEST_F(TitleMenuTest, ButtonsStartLevelsAndOpenMenusWithTheSelectSound) {
    bed.Tap(Title(Town));
    bed.Tap({Title(Ranch), Title(LevelSelect)});
    EXPECT_EQ(bed.services->levels, (std::vector<std::string>{"a06", "a04"}));
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>(3, Menu::SelectSound));
    EXPECT_EQ(bed.menus->GetTopMenuId(), LevelSelectMenu::Id);
    EXPECT_TRUE(bed.services->tracked.empty());
}

TEST_F(TitleMenuTest, OfTwoRequestsInAStepTheLastRuns) {
    bed.Tap({Title(Options), Title(Achievements)});
    // A stack of two shows that the options menu was replaced as the pending request, not pushed
    // underneath.
    EXPECT_EQ(bed.menus->GetTopMenuId(), 20);
    EXPECT_EQ(bed.menus->GetStackSize(), 2);
    // The options button still reports its choice.
    EXPECT_EQ(bed.services->tracked, (std::vector<RecordingServices::Tracked>{
                                         {2696, TitleMenu::OptionsTrackingValue, 0}}));
}

TEST_F(TitleMenuTest, DeletingTheSavesHoldsTheCoveringPushForOneStep) {
    // The options push starts in the step of its click; the covered title is updated on, and
    // its delete click in the next step keeps the push from ending.
    bed.Press({Title(Options)});
    bed.Step();
    bed.Lift({Title(Options)});
    // Pressed in the step that lifts the options finger, so that this click completes one step
    // later, while the push is still running.
    bed.Press({Title(DeleteSaves)});
    bed.Step();
    ASSERT_EQ(bed.menus->GetTopMenuId(), OptionsMenu::Id);
    ASSERT_EQ(bed.menus->GetTransition(), InterfaceManager::PushRunning);
    bed.Lift({Title(DeleteSaves)});
    bed.Step();
    EXPECT_EQ(bed.services->saveDeletions, 1);
    EXPECT_FALSE(Title(DeleteSaves)->IsVisible());
    EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::PushRunning);
    // A step without a delete click lets the push end.
    bed.Step();
    EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::NoTransition);

    // Hidden while covered and revealed; shown again once the page is reset.
    Menu& title = bed.Get<TitleMenu>();
    title.SetState(Menu::Active);
    EXPECT_FALSE(Title(DeleteSaves)->IsVisible());
    title.SetState(Menu::Returning);
    EXPECT_TRUE(Title(DeleteSaves)->IsVisible());
}

TEST_F(TitleMenuTest, EnteringAndReturningResetThePageTheOtherStatesLeaveIt) {
    auto& panel = *dynamic_cast<GuiScrollPanel*>(Title(0));
    Menu& title = bed.Get<TitleMenu>();
    for (int32_t state = Menu::Entering; state <= Menu::Hidden; ++state) {
        // Moves the base away from 0, so that a base of 0 after SetState can come from nothing but
        // the reset.
        panel.ScrollToStart();
        ASSERT_NE(panel.GetBase(), 0);
        title.SetState(state);
        const bool reset = state == Menu::Entering || state == Menu::Returning;
        EXPECT_EQ(panel.GetBase() == 0, reset) << state;
    }
}

TEST_F(TitleMenuTest, AnUnknownButtonOnlySounds) {
    bed.Tap(Title(Unknown));
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{Menu::SelectSound});
    EXPECT_EQ(bed.menus->GetTopMenuId(), TitleMenu::Id);
    EXPECT_TRUE(bed.services->levels.empty());
}

TEST_F(TitleMenuTest, LevelButtonsStartTheLevelsTheirTextsName) {
    Open(LevelSelectMenu::Id);
    bed.Tap(Select(LevelButtonElement(49)));
    bed.Tap({Select(LevelButtonElement(57)), Select(13 + 2)});
    // 48 and 58 lie outside the level buttons.
    bed.Tap(Select(LevelButtonElement(48)));
    bed.Tap(Select(LevelButtonElement(58)));
    // Within the double tap element 11 comes before element 15, hence "a012" before "a05".
    EXPECT_EQ(bed.services->levels, (std::vector<std::string>{"a04", "a012", "a05"}));
    EXPECT_TRUE(bed.TakeSounds().empty());
    EXPECT_EQ(bed.menus->GetTopMenuId(), LevelSelectMenu::Id);
}

TEST_F(TitleMenuTest, TheBackCornerWinsOverAButtonOfTheSameStep) {
    Open(LevelSelectMenu::Id);
    bed.Press({Select(LevelButtonElement(49))});
    bed.touches.PushTouchDown(99, 80, 40); // the corner's far edge counts
    bed.Step();
    // Both fingers lift before the same step, so the button's click and the corner's compete
    // there; the empty level list shows which one lost.
    bed.Lift({Select(LevelButtonElement(49))});
    bed.touches.PushTouchUp(99, 80, 40);
    bed.Step();
    EXPECT_TRUE(bed.services->levels.empty());
    EXPECT_EQ(bed.menus->GetPending(), InterfaceManager::CommandDone);
    EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::PopRunning);
}

TEST_F(TitleMenuTest, NeitherMenuReadsTheBackRequest) {
    bed.services->backRequest = true;
    bed.Step();
    Open(LevelSelectMenu::Id);
    bed.Step();
    // The request outlasts steps of both menus, and the stack of two shows that neither closed.
    EXPECT_TRUE(bed.services->backRequest);
    EXPECT_EQ(bed.menus->GetStackSize(), 2);
}

} // namespace
