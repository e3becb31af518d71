/*
 * Checks the extras hub, opened over the pause menu, by touch, by back key and by the key route.
 * The fixture lays out three buttons with distinct faces, clears the static key selection, opens
 * both menus and empties the records, so each test sees only its own sounds and tracking events.
 * Touch goes through the bed's taps, while keys go through MenuKeys::Route or OnKey and take
 * effect over the following steps.
 */
#include "gui/menus/ExtrasMenu.h"
#include "gui/GuiButton.h"
#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/CreditsMenu.h"
#include "gui/menus/HelpMenu.h"
#include "gui/menus/MenuKeys.h"
#include "gui/menus/PauseMenu.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

namespace {

// The three screens' buttons in one panel, the back button in another.
enum ExtrasElement : int32_t { AchievementsButton = 12, Credits = 15, Help = 18, Back = 21 };
// Two different values, so that GetCurrentBase tells which face a button shows; the key tests find
// the selected button that way.
constexpr int16_t Face = 1, PressedFace = 2;

class ExtrasMenuTest : public ::testing::Test {
protected:
    ExtrasMenuTest() {
        MenuLayout& extras = bed.layouts[ExtrasMenu::LevelIndex];
        extras.Panel(0, 0, 200, 320);
        extras.Group();
        for (auto [element, text] :
             {std::pair{AchievementsButton, 683}, {Credits, 45}, {Help, 44}}) {
            extras.SkipTo(size_t(element));
            const size_t button = extras.Button(int16_t(text));
            extras.writer.SetWord(button, "face", Face);
            extras.writer.SetWord(button, "pressedFace", PressedFace);
        }
        // Help is element 18, so this panel is 19, its group 20 and the back button 21, as the
        // enum has it.
        extras.Panel(240, 0, 200, 320);
        extras.Group();
        extras.Button(607);
        bed.Start();
        // The selection and its flags are static and outlive the menu, so a test before may have
        // left them set. They are cleared before the menu is pushed.
        ExtrasMenu::keySelection = ExtrasMenu::previousSelection = ExtrasMenu::NoSelection;
        ExtrasMenu::keyMoved = ExtrasMenu::confirmRequest = false;
        bed.menus->RequestPush(PauseMenu::Id);
        bed.Step();
        bed.menus->RequestPush(ExtrasMenu::Id);
        bed.Step();
        bed.Step();
        bed.TakeSounds();
        bed.services->tracked.clear();
    }
    GuiElement* Element(int32_t n) { return bed.Element(ExtrasMenu::Id, n); }
    // Dereferences without a check, so it is meant only for numbers that hold a button in the
    // layout above.
    GuiButton& Button(int32_t n) { return *static_cast<GuiButton*>(Element(n)); }

    MenuTestBed bed;
};

TEST_F(ExtrasMenuTest, EachScreenOpensWithOneTrackingEvent) {
    struct Case {
        int32_t element, menu, tracking;
    } cases[] = {
        {AchievementsButton, AchievementsMenu::Id, 13724},
        {Credits, CreditsMenu::Id, 13725},
        {Help, HelpMenu::Id, 19465},
    };
    for (const Case& c : cases) {
        // Cleared in each pass, so the comparison below allows exactly one event per opening.
        bed.services->tracked.clear();
        bed.Tap(Element(c.element));
        bed.Step();
        EXPECT_EQ(bed.menus->GetTopMenuId(), c.menu);
        EXPECT_EQ(bed.services->tracked,
                  (std::vector<RecordingServices::Tracked>{{2696, c.tracking, 0}}));
        bed.menus->RequestPop();
        bed.Step();
        bed.Step();
    }
}

TEST_F(ExtrasMenuTest, TheBackKeyHidesTheBannerAndPopsEvenAfterAClick) {
    EXPECT_TRUE(bed.services->adBanner); // shown while the hub is open
    // The click and the back request fall into the same step. The request wins: the achievements
    // don't open and no tracking event is sent.
    bed.Press({Element(AchievementsButton)});
    bed.Step();
    bed.Lift({Element(AchievementsButton)});
    bed.services->backRequest = true;
    bed.Step();
    EXPECT_FALSE(bed.services->adBanner); // until the hub below shows it again
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);
    EXPECT_TRUE(bed.services->tracked.empty());
    const std::vector<std::string> sounds = bed.TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_ui_back"), sounds.end());
}

TEST_F(ExtrasMenuTest, KeysStopAtTheEndsAndConfirmClicksTheSelection) {
    bed.services->inputMode = 1;
    bed.Step();
    // The first step in key mode turns the missing selection into the first button, which then
    // shows its pressed face.
    EXPECT_EQ(ExtrasMenu::keySelection, 0);
    EXPECT_EQ(Button(AchievementsButton).GetCurrentBase(), PressedFace);
    MenuKeys::Route(ExtrasMenu::Id, 87); // up from the first stays
    EXPECT_EQ(ExtrasMenu::keySelection, 0);
    // From 0 the three keys give 1, 2 and 2 again: the selection stops at the last button and
    // doesn't wrap round.
    for (int32_t i = 0; i < 3; ++i) MenuKeys::Route(ExtrasMenu::Id, 83);
    EXPECT_EQ(ExtrasMenu::keySelection, 2);
    bed.Step();
    EXPECT_EQ(Button(AchievementsButton).GetCurrentBase(), Face);
    EXPECT_EQ(Button(Help).GetCurrentBase(), PressedFace);

    MenuKeys::Route(ExtrasMenu::Id, 304);
    bed.Step();
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), HelpMenu::Id);
    // The same event as for a touch on this button, and once only.
    EXPECT_EQ(bed.services->tracked, (std::vector<RecordingServices::Tracked>{{2696, 19465, 0}}));
}

TEST_F(ExtrasMenuTest, ConfirmWithoutASelectedButtonDoesNothing) {
    // Touch mode: the selection is none, so a confirm is dropped.
    ExtrasMenu::keySelection = ExtrasMenu::TouchSelection;
    ExtrasMenu::OnKey(0);
    bed.Step();
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), ExtrasMenu::Id);
    EXPECT_FALSE(ExtrasMenu::confirmRequest);
    EXPECT_EQ(ExtrasMenu::keySelection, ExtrasMenu::NoSelection);
    ExtrasMenu::OnKey(0);
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), ExtrasMenu::Id);
    EXPECT_TRUE(bed.services->tracked.empty());
}

TEST_F(ExtrasMenuTest, TouchingAButtonInKeyModeMovesTheSelection) {
    bed.services->inputMode = 1;
    bed.Step();
    bed.Press({Element(Credits)});
    bed.Step();
    // Credits is the second button, index 1. The press alone moves the selection; the lift comes
    // after the check.
    EXPECT_EQ(ExtrasMenu::keySelection, 1);
    bed.Lift({Element(Credits)});
}

} // namespace
