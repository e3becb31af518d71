/*
 * Runs the pause menu's options page on the test bed's menu stack, pushed over the pause menu, and
 * checks what it writes to the recording services. The fixture lays out the page's elements by
 * number, and those numbers are the link between the layout and the tests. A test sets a slider's
 * value, taps or drags, then steps the bed, and the page reacts during that step. The settings
 * have to be in the services before the page is pushed, because its widgets are filled from them
 * on entry.
 */
#include "gui/menus/PauseOptionsMenu.h"
#include "engine/core/TextTable.h"
#include "gui/GuiButton.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSprite.h"
#include "gui/menus/PauseMenu.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

namespace {

using Tracked = RecordingServices::Tracked;

class PauseOptionsMenuTest : public ::testing::Test {
protected:
    PauseOptionsMenuTest() {
        MenuLayout& options = bed.layouts[PauseOptionsMenu::LevelIndex];
        options.Panel(0, 0, 200, 320);
        options.Group();
        options.Button(607);                                 // 2
        options.Button(PauseOptionsMenu::FloatingStickText); // 3
        options.Button(PauseOptionsMenu::EquipmentText);     // 4
        options.Button(PauseOptionsMenu::StayText);          // 5
        options.SkipTo(6);
        options.Panel(0, 200, 200, 100); // the switches and sliders
        // A switch is a slider with a track sprite right after it, such as 9 and 10, while 17, 29
        // and 41 are plain sliders with no track.
        for (int32_t n : {9, 10, 17, 21, 22, 29, 33, 34, 41, 45, 46, 53, 54}) {
            options.SkipTo(size_t(n));
            const bool track = n == 10 || n == 22 || n == 34 || n == 46 || n == 54;
            track ? options.Sprite(0) : options.Slider();
        }
        options.SkipTo(61);
        options.Panel(240, 0, 200, 320);
        options.Group(); // 63 on: a flag button and its flag sprite for each language
        // Ten buttons, four elements apart, with the flag one after its button. The places don't
        // follow the language numbers throughout: the tests below use button 67 for language 0 and
        // button 75 for language 3.
        for (int32_t button = 63; button <= 99; button += 4) {
            options.SkipTo(size_t(button));
            options.Button(int16_t(800 + button));
            options.Sprite(0);
        }
        options.SkipTo(103);
        options.Panel(240, 250, 200, 60);
        options.Group();
        options.Button(5);
        options.Button(5); // 106: the Facebook page
        for (int32_t l = 0; l < 10; ++l) bed.texts.SetText(l, 765, "offline");
        bed.Start();
        // Set before the push, with music on at 80 and effects off at 0, so that entry shows one
        // coupled pair in each state.
        bed.services->play = {0.5f, true, true, false};
        bed.services->musicVolume = 80;
        bed.services->soundVolume = 0;
        bed.menus->RequestPush(PauseMenu::Id);
        bed.Step();
        bed.menus->RequestPush(PauseOptionsMenu::Id);
        bed.Step();
        // One more step after the push has been carried out; the sounds and events of the opening
        // are then dropped, so that a test can compare whole lists.
        bed.Step();
        bed.TakeSounds();
        bed.services->tracked.clear();
    }
    GuiElement* Element(int32_t n) { return bed.Element(PauseOptionsMenu::Id, n); }
    // n has to be an element laid out as a slider, since the cast gives null for another class and
    // the result is dereferenced.
    GuiSlider& Slider(int32_t n) { return *dynamic_cast<GuiSlider*>(Element(n)); }
    // Drags a switch's knob from where it is by dx, and lets it go.
    void Drag(int32_t n, int32_t dx) {
        GuiSlider& slider = Slider(n);
        slider.SetGeometry(20, 250, 100, 20);
        // Puts the same value in again after the change of geometry, before the knob's place is
        // read. The touches at y 255 fall inside the box, which spans 250 to 270.
        slider.SetValue(slider.value);
        const auto x = static_cast<int32_t>(slider.GetKnobX());
        bed.touches.PushTouchDown(90, x, 255);
        bed.Step();
        bed.touches.PushTouchMove(90, x + dx, 255);
        bed.Step();
        bed.touches.PushTouchUp(90, x + dx, 255);
        bed.Step();
    }

    MenuTestBed bed;
};

TEST_F(PauseOptionsMenuTest, EntrySetsTheWidgetsFromTheSettings) {
    EXPECT_FLOAT_EQ(Slider(17).value, 80);
    EXPECT_FLOAT_EQ(Slider(9).value, 100);
    EXPECT_FLOAT_EQ(Slider(29).value, 0);
    EXPECT_FLOAT_EQ(Slider(21).value, 0);
    EXPECT_FLOAT_EQ(Slider(41).value, 50);
    EXPECT_FLOAT_EQ(Slider(33).value, 100);
    EXPECT_FLOAT_EQ(Slider(45).value, 100);
    EXPECT_FLOAT_EQ(Slider(53).value, 100); // the fixed stick
    // Language 0's flag is the current one.
    EXPECT_EQ(dynamic_cast<GuiSprite*>(Element(68))->frame, 134);
    EXPECT_EQ(dynamic_cast<GuiSprite*>(Element(64))->frame, 123);
}

TEST_F(PauseOptionsMenuTest, ASwitchCouplesItsSliderAndTheVolume) {
    Slider(9).value = 0; // the music switch off
    bed.Step();
    EXPECT_FLOAT_EQ(Slider(17).value, 0);
    EXPECT_EQ(bed.services->musicVolume, 0);

    // 80 is neither end of the switch. It counts as on, and the switch itself is then moved to
    // 100.
    Slider(21).value = 80; // the effects switch on: the slider goes to full
    bed.Step();
    EXPECT_FLOAT_EQ(Slider(29).value, 100);
    EXPECT_EQ(bed.services->soundVolume, 100);
    EXPECT_FLOAT_EQ(Slider(21).value, 100);
}

TEST_F(PauseOptionsMenuTest, TheAimSliderSetsStrengthAndSwitch) {
    // The slider runs to 100 and the strength to 1, so 37 gives 0.37; a value above 0 also leaves
    // the aim assist on.
    Slider(41).value = 37;
    bed.Step();
    EXPECT_FLOAT_EQ(bed.services->play.aimAssistStrength, 0.37f);
    EXPECT_TRUE(bed.services->play.aimAssist);
    Slider(33).value = 0; // the switch off takes the slider to 0
    bed.Step();
    EXPECT_FLOAT_EQ(bed.services->play.aimAssistStrength, 0);
    EXPECT_FALSE(bed.services->play.aimAssist);
}

TEST_F(PauseOptionsMenuTest, ReleasedSwitchesSetNotificationsAndTheStick) {
    Drag(45, -60);
    EXPECT_FALSE(bed.services->play.notifications);
    // The whole list is compared, so a second event sent while the knob was still moving would
    // fail here.
    EXPECT_EQ(bed.services->tracked, (std::vector<Tracked>{{13717, 16420, 16417}}));
    Drag(45, 80);
    EXPECT_TRUE(bed.services->play.notifications);
    EXPECT_EQ(bed.services->tracked.back(), (Tracked{13717, 16419, 16417}));

    // This switch works the other way round: 100 means the fixed stick, so dragging it down turns
    // the floating one on.
    Drag(53, -80);
    EXPECT_TRUE(bed.services->play.floatingStick);
}

TEST_F(PauseOptionsMenuTest, TheFollowPagesNeedTheNetwork) {
    bed.Tap(Element(106));
    EXPECT_EQ(bed.services->facebookOpens, 1);
    EXPECT_EQ(bed.services->tracked, (std::vector<Tracked>{{2696, 13721, 0}}));
    bed.services->online = false;
    bed.services->tracked.clear();
    bed.Step();
    bed.Tap(Element(106));
    // Still 1 from the online tap: offline, the toast takes the place of both the page and the
    // tracking event.
    EXPECT_EQ(bed.services->facebookOpens, 1);
    EXPECT_EQ(bed.services->toasts, std::vector<int32_t>{765});
    EXPECT_TRUE(bed.services->tracked.empty());
}

TEST_F(PauseOptionsMenuTest, AFlagSwitchesTheLanguageOnceAndTheCurrentOneDoesNothing) {
    bed.Tap(Element(67)); // language 0, the current one
    EXPECT_TRUE(bed.services->hudLayouts.empty());
    bed.Tap(Element(75)); // language 3
    EXPECT_EQ(bed.textTable->GetLanguage(), 3);
    EXPECT_EQ(bed.services->storedLanguage, 3);
    // A single entry shows that the HUD layout was applied once for the change.
    EXPECT_EQ(bed.services->hudLayouts, std::vector<int32_t>{3});
    EXPECT_EQ(dynamic_cast<GuiSprite*>(Element(76))->frame, 136);
    // A flag's marked frame is ten above its plain one: this flag showed 134 while language 0 was
    // current.
    EXPECT_EQ(dynamic_cast<GuiSprite*>(Element(68))->frame, 124);
}

TEST_F(PauseOptionsMenuTest, LeavingSavesTheSettings) {
    bed.Tap(Element(2));
    bed.Step();
    EXPECT_EQ(bed.services->settingsSaves, 1);
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);

    bed.menus->RequestPush(PauseOptionsMenu::Id);
    bed.Step();
    bed.Step();
    // The second way out, the back key, has to save just as the button did, so the count goes from
    // 1 to 2.
    bed.services->backRequest = true;
    bed.Step();
    bed.Step();
    EXPECT_EQ(bed.services->settingsSaves, 2);
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);
}

TEST_F(PauseOptionsMenuTest, TheStickButtonChoosesTheFloatingStick) {
    bed.Tap(Element(3));
    EXPECT_TRUE(bed.services->play.floatingStick);
    // The label names the choice the next tap would make, so it offers the fixed stick once the
    // floating one is set.
    EXPECT_EQ(static_cast<GuiButton*>(Element(3))->GetTextId(), PauseOptionsMenu::FixedStickText);
}

} // namespace

namespace {

// Without a renderer or sprites the screens over the hub still draw: the switches are drawn
// only by their clipped pass, so the page's own pass leaves them out.
TEST_F(PauseOptionsMenuTest, DrawingLeavesTheSwitchesToTheClippedPass) {
    bed.menus->Draw();
    // Read after the draw, so this is the state in which the page leaves its switches.
    EXPECT_FALSE(Element(9)->IsVisible());
    EXPECT_FALSE(Element(10)->IsVisible());
    EXPECT_GT(bed.services->sceneDraws, 0); // the hub below draws the game
    Drag(9, -60);                           // a hidden switch still takes its finger
    EXPECT_EQ(bed.services->musicVolume, 0);
}

} // namespace
