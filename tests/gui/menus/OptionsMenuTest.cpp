/*
 * Drives the options and language menus through hand-made layouts and reads the outcome from
 * recording services. The fixture writes the layouts and texts, starts the bed and pushes the
 * options menu, which the language tests replace with the language menu. A tap on a flag loads
 * that language's texts and moves the mark, while only a confirm stores the choice and saves the
 * settings. Two tests without the fixture check that buttons already built take the new texts
 * after a language change.
 */
#include "gui/menus/OptionsMenu.h"
#include "engine/core/TextTable.h"
#include "game/quests/AchievementManager.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSprite.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/TitleMenu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/support/InstalledGameScreens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Element numbers of the two confirm buttons. The first follows its panel and group, 0 and 1. The
// flags' loop leaves off at 47, so the last panel is 47, its group 48 and its button 49.
constexpr int32_t ConfirmFirst = 2;
constexpr int32_t ConfirmLast = 49;

class OptionsMenuTest : public ::testing::Test {
protected:
    // The layouts and texts must be complete before the bed starts, and the push takes effect only
    // in the step after the request.
    OptionsMenuTest() {
        MenuLayout& options = bed.layouts[OptionsMenu::LevelIndex];
        options.Panel(0, 0, 200, 300);
        options.Group();
        for (int16_t text : {607, 31, 111, 5}) options.Button(text); // elements 2 to 5
        // Skipping keeps the sliders on the numbers that the menu looks them up by, 15 and 19.
        options.SkipTo(14);
        options.Panel(240, 0, 200, 100);
        options.Slider(); // 15
        options.SkipTo(19);
        options.Slider();

        // A confirm button before the flags' panel and one after it, each in a panel of its
        // own so that a finger on a flag and one on a confirm click in the same step.
        MenuLayout& language = bed.layouts[LanguageMenu::LevelIndex];
        language.Panel(240, 0, 200, 100);
        language.Group();
        language.Button(LanguageMenu::ConfirmText);
        language.Panel(0, 0, 200, 320);
        language.Group();
        language.SkipTo(7);
        // Ten flag buttons, 7, 11 and so on up to 43, each with its flag sprite on the number
        // right after it. They do not stand in the order of the languages: element 19 is language
        // 3, but 31 is language 4.
        for (int32_t button = 7; button <= 43; button += 4) {
            language.Button(int16_t(700 + button));
            language.Sprite(0);
            language.SkipTo(size_t(button) + 4);
        }
        language.SkipTo(45);
        language.Panel(240, 160, 200, 100);
        language.Group();
        language.Button(LanguageMenu::ConfirmText);
        // Each language has its own confirm text, so the text read back tells which language is
        // loaded.
        for (int32_t l = 0; l < 10; ++l)
            bed.texts.SetText(l, LanguageMenu::ConfirmText, "ok " + std::to_string(l));
        bed.Start();
        bed.menus->RequestPush(OptionsMenu::Id);
        bed.Step();
    }
    GuiElement* Options(int32_t n) { return bed.Element(OptionsMenu::Id, n); }
    GuiElement* Language(int32_t n) { return bed.Element(LanguageMenu::Id, n); }
    // The cast is dereferenced unchecked, so n must be the number of a slider.
    GuiSlider& Slider(int32_t n) { return *dynamic_cast<GuiSlider*>(Options(n)); }
    // The first step carries out the replacement. Without the second the buttons would have no
    // places for a tap.
    void OpenLanguages() {
        bed.menus->RequestReplace(LanguageMenu::Id);
        bed.Step();
        bed.Step(); // lays the page out
    }

    MenuTestBed bed;
};

// The rows run on from one another and the changes add up. From 100, a value of 100.9 is still 100
// and sets nothing. Then 64.2 sets the music to 64, and 64.99 leaves it there while 7.0 sets the
// sound, which makes two changes.
TEST_F(OptionsMenuTest, OnlyAWholePercentOfASliderSetsAVolume) {
    struct Case {
        float music, sound;
        int32_t musicVolume, soundVolume, changes;
    } cases[] = {
        {100.9f, 100.0f, 100, 100, 0}, // under one percent: nothing
        {64.2f, 100.5f, 64, 100, 1},
        {64.99f, 7.0f, 64, 7, 2},
        {NAN, 7.5f, 64, 7, 2}, // a value no percent holds is ignored
    };
    for (const Case& c : cases) {
        Slider(OptionsMenu::MusicSliderElement).value = c.music;
        Slider(OptionsMenu::SoundSliderElement).value = c.sound;
        bed.Step();
        EXPECT_EQ(bed.services->musicVolume, c.musicVolume) << c.music;
        EXPECT_EQ(bed.services->soundVolume, c.soundVolume) << c.sound;
        EXPECT_EQ(bed.services->volumeChanges, c.changes) << c.music;
    }
}

TEST_F(OptionsMenuTest, ButtonsAndTheBackKey) {
    // Both sliders are put on the volume already in force, so that no step of this test counts as
    // a volume change.
    Slider(OptionsMenu::MusicSliderElement).value = 100;
    Slider(OptionsMenu::SoundSliderElement).value = 100;
    bed.Step();
    bed.TakeSounds();
    bed.Tap(Options(4)); // delete the saves
    EXPECT_EQ(bed.services->saveDeletions, 1);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{Menu::SelectSound});
    bed.Tap(Options(3));
    EXPECT_EQ(bed.menus->GetTopMenuId(), LanguageMenu::Id);
    bed.menus->DoCloseAll();

    // The back key and the button on element 2 must start the same closing. The menu is pushed
    // anew for each, since the round before closed it.
    for (bool backKey : {true, false}) {
        bed.menus->RequestPush(OptionsMenu::Id);
        bed.Step();
        bed.Step();
        if (backKey) {
            bed.services->backRequest = true;
            bed.Step();
        } else {
            bed.Tap(Options(2));
        }
        // The options menu uses up the back request, unlike the language menu, which leaves it
        // set.
        EXPECT_FALSE(bed.services->backRequest);
        // Looked at while the closing still runs, before DoCloseAll ends it.
        EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::PopRunning) << backKey;
        bed.menus->DoCloseAll();
    }
    EXPECT_EQ(bed.services->volumeChanges, 0);
}

TEST_F(OptionsMenuTest, AFlagSwitchesTheTextsAtOnceAndMarksItsFlag) {
    OpenLanguages();
    // The tap alone loads the texts and has the HUD laid out again for language 3, with no
    // confirm.
    bed.Tap(Language(19)); // language 3
    const LanguageMenu& menu = bed.Get<LanguageMenu>();
    EXPECT_EQ(menu.GetChosenLanguage(), 3);
    EXPECT_EQ(bed.textTable->GetLanguage(), 3);
    EXPECT_STREQ(Menu::Text(LanguageMenu::ConfirmText), "ok 3");
    EXPECT_EQ(bed.services->hudLayouts, std::vector<int32_t>{3});
    // All the flags are checked, not just the tapped one, so a mark left on another flag would
    // show.
    for (int32_t language = 0; language < LanguageMenu::LanguageCount; ++language) {
        const auto* flag =
            dynamic_cast<GuiSprite*>(Language(LanguageMenu::ButtonElements[size_t(language)] + 1));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->frame, LanguageMenu::FlagFrame(language, language == 3));
    }
    // The table's frames: language 0 on 124, language 1 chosen on 141, language 2 on 123.
    EXPECT_EQ(LanguageMenu::FlagFrame(0, false), 124);
    EXPECT_EQ(LanguageMenu::FlagFrame(1, true), 141);
    EXPECT_EQ(LanguageMenu::FlagFrame(2, false), 123);
    EXPECT_EQ(LanguageMenu::FlagFrame(9, true), 142);
    // Nothing is stored before the confirm.
    EXPECT_EQ(bed.services->storedLanguage, -1);
    EXPECT_EQ(bed.services->settingsSaves, 0);
}

// What a flag does to the other menus: a button in a list (the demo's pages) shows the new
// language's text, not the freed text of the old one.
TEST(LanguageSwitchTest, ButtonsInAListTakeTheNewLanguagesTexts) {
    MenuTestBed bed;
    MenuLayout& title = bed.layouts[TitleMenu::LevelIndex];
    title.Panel(0, 0, 480, 320);
    title.List(200, 40);
    title.Button(TitleMenu::OptionsText);
    for (int32_t l = 0; l < 2; ++l)
        bed.texts.SetText(l, TitleMenu::OptionsText, "options " + std::to_string(l));
    bed.Start(0);
    // This pointer is kept across the language change, so the same button must take the new label
    // without being built again.
    const auto* button = dynamic_cast<GuiButton*>(bed.Element(TitleMenu::Id, 2));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetLabel(), "options 0");
    // The new table has to be loaded before the refresh, because the refresh takes its labels from
    // it.
    ASSERT_TRUE(bed.textTable->Load(1));
    bed.menus->RefreshAllTexts();
    EXPECT_STREQ(button->GetLabel(), "options 1");
}

// The achievement notice is no menu of the stack: the language change refreshes its rows too.
TEST(LanguageSwitchTest, TheAchievementNoticeTakesTheNewLanguagesTexts) {
    MenuTestBed bed;
    MenuLayout& notice = bed.layouts[AchievementManager::PopupLayout];
    notice.Panel(0, 0, 480, 320);
    notice.Group();
    notice.Button(AchievementManager::CloseButtonText);
    for (int32_t l = 0; l < 2; ++l)
        bed.texts.SetText(l, AchievementManager::CloseButtonText, "close " + std::to_string(l));
    bed.Start(0);
    // Declared before the manager, so it is there when the manager is built and is destroyed after
    // it.
    test_support::InstalledGameScreens screens;
    AchievementManager achievements;
    ASSERT_NE(achievements.GetPage(), nullptr);
    const auto* button = dynamic_cast<const GuiButton*>(achievements.GetPage()->GetElement(2));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetLabel(), "close 0");
    // ReloadTexts does both the loading and the refreshing, which the test above does in two
    // calls.
    LanguageMenu::ReloadTexts(1);
    EXPECT_STREQ(button->GetLabel(), "close 1");
}

// Clicks of one step are handled in element order: confirm 2, then the flags, then confirm 49. So
// 31 with 49 stores language 4, while 2 with 31 stores the earlier choice and the flag is not
// reached.
TEST_F(OptionsMenuTest, TheConfirmStoresTheLanguageChosenBeforeItInTheStep) {
    struct Case {
        std::vector<int32_t> elements;
        int32_t stored, textLanguage;
    } cases[] = {
        {{ConfirmLast}, 0, 0},      // no flag since the start: language 0
        {{ConfirmFirst, 31}, 0, 0}, // the confirm ends the update before the flag
        {{31, ConfirmLast}, 4, 4},  // the flag first
        {{ConfirmFirst, 11}, 4, 4}, // the last choice is kept
    };
    int32_t confirms = 0;
    for (const Case& c : cases) {
        // The menu is opened again for each row, but the chosen language carries over, which is
        // why the last row still stores 4.
        OpenLanguages();
        std::vector<GuiElement*> taps;
        for (int32_t n : c.elements) taps.push_back(Language(n));
        // All fingers go into one Tap, so that their clicks fall in the same step.
        bed.Tap(taps);
        ++confirms;
        EXPECT_EQ(bed.services->storedLanguage, c.stored) << c.elements[0];
        EXPECT_EQ(bed.textTable->GetLanguage(), c.textLanguage) << c.elements[0];
        // One save and one continue for each confirm, even when a flag was tapped with it.
        EXPECT_EQ(bed.services->settingsSaves, confirms);
        EXPECT_EQ(bed.services->continues, confirms);
    }
}

TEST_F(OptionsMenuTest, TheBackKeyStaysSetOnTheLanguageMenu) {
    OpenLanguages();
    bed.services->backRequest = true;
    // Two steps, so that a late reaction to the key would show as well.
    bed.Step();
    bed.Step();
    EXPECT_TRUE(bed.services->backRequest);
    EXPECT_EQ(bed.menus->GetTopMenuId(), LanguageMenu::Id);
    EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::NoTransition);
}

} // namespace
