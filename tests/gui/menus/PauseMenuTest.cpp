/*
 * Tests the pause menu by fingers, keys and the back and menu requests, on a hand-made layout with
 * recording services. The highlight and the confirm request are static: MenuKeys::Route or
 * HandleKey changes them, and the menu's next step turns them into button faces and clicks. Menu
 * changes are only requested by a click, so a test steps the bed again before it looks at the top
 * menu. The quit question runs through the popup, whose answer the menu reads in a later step.
 */
#include "gui/menus/PauseMenu.h"
#include "engine/core/TextTable.h"
#include "gui/GuiButton.h"
#include "gui/GuiSettings.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuKeys.h"
#include "gui/menus/Popup.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The hub's page: the five key-driven buttons (the map first) and the resume and debug buttons
// in one panel, the other buttons and the portal in a second, so that a finger on each panel
// clicks two buttons in one step.
enum PauseElement : int32_t {
    Map = 7,
    QuestLog = 13,
    Inventory = 16,
    Options = 19,
    Extras = 22,
    Resume = 23,
    Debug = 24,
    LevelSelect = 27,
    StopQuest = 28,
    Bag = 29,
    Portal = 30,
    Weapons = 31,
};
// They only have to differ, so that GetCurrentBase tells a highlighted button from a plain one.
constexpr int16_t Face = 1, PressedFace = 2;

class PauseMenuTest : public ::testing::Test {
protected:
    // Layout and texts come before the start, and the menu is pushed last. The first step opens it
    // and the second settles its page, so that the tests can tap at once.
    PauseMenuTest() {
        MenuLayout& pause = bed.layouts[PauseMenu::LevelIndex];
        pause.Panel(0, 0, 200, 320);
        pause.Group();
        // Each button gets both faces, because the highlight is shown by swapping one for the
        // other.
        for (auto [element, text] :
             {std::pair{Map, 10}, {QuestLog, 128}, {Inventory, 131}, {Options, 22}, {Extras, 24}}) {
            pause.SkipTo(size_t(element));
            const size_t button = pause.Button(int16_t(text));
            pause.writer.SetWord(button, "face", Face);
            pause.writer.SetWord(button, "pressedFace", PressedFace);
        }
        // These two follow Extras directly as 23 and 24. The next panel and group take 25 and 26,
        // so the five buttons after them are 27 to 31, as the enum has them.
        pause.Button(607);
        pause.Button(609);
        pause.Panel(240, 0, 200, 320);
        pause.Group();
        for (int16_t text : {4, 647, 629, 5, 130}) pause.Button(text);
        bed.texts.SetText(0, PauseMenu::QuitQuestionText, "Quit?");
        bed.Start();
        // Static state outlives a test, so a highlight or confirm left by the one before must be
        // cleared before the menu opens.
        PauseMenu::highlight = PauseMenu::previousHighlight = PauseMenu::NoHighlight;
        PauseMenu::confirmRequest = PauseMenu::moved = false;
        bed.menus->RequestPush(PauseMenu::Id);
        bed.Step();
        bed.Step();
        bed.TakeSounds();
    }
    // The debug setting is global, so it is switched off again for the tests that follow.
    ~PauseMenuTest() override { GetGuiSettings().debugMenus = false; }
    GuiElement* Element(int32_t n) { return bed.Element(PauseMenu::Id, n); }
    // The cast is unchecked, so n must be the number of a button.
    GuiButton& Button(int32_t n) { return *static_cast<GuiButton*>(Element(n)); }
    PauseMenu& Pause() { return bed.Get<PauseMenu>(); }

    // Declared before the bed, so it is built first and still exists while the bed is destroyed.
    Popup popup;
    MenuTestBed bed;
};

TEST_F(PauseMenuTest, TheBackKeyAsksAndYesSavesAndExits) {
    // The back key does not leave at once: it opens the question, and the exit waits for the step
    // after a Yes.
    bed.services->backRequest = true;
    bed.Step();
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), 10);
    EXPECT_EQ(popup.GetText(), "Quit?");
    EXPECT_TRUE(Pause().IsQuitPending());
    const std::vector<std::string> sounds = bed.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_ui_back"), 1);

    popup.Choose(Popup::AnswerYes);
    bed.Step();
    EXPECT_EQ(bed.services->exits, 1);
    bed.Step(); // the answer stays, the question does not
    EXPECT_EQ(bed.services->exits, 1);
}

TEST_F(PauseMenuTest, AnswersWithoutTheQuestionOrAfterAStateChangeDoNotExit) {
    bed.services->backRequest = true;
    bed.Step();
    // A No ends this question, so the second half has to ask again with a new back request.
    popup.Choose(Popup::AnswerNo);
    bed.Step();
    EXPECT_EQ(bed.services->exits, 0);

    bed.services->backRequest = true;
    bed.Step();
    Pause().SetState(Menu::Covered); // cancels the question
    // This Yes comes after the question was cancelled, so it must not count.
    popup.Choose(Popup::AnswerYes);
    bed.Step();
    EXPECT_EQ(bed.services->exits, 0);
}

TEST_F(PauseMenuTest, TheMenuKeyAndResumeCloseAllMenus) {
    // Moved away from the closed place, so that the jump back to it can be seen.
    Pause().slideOffset = 0;
    bed.services->pauseBackRequest = true;
    bed.Step();
    bed.Step();
    EXPECT_FALSE(bed.menus->IsMenuOpen());
    // Closed at once, then the step's quarter of the way back to the target.
    EXPECT_FLOAT_EQ(Pause().slideOffset, PauseMenu::ClosedOffset * 0.75f);

    bed.menus->RequestPush(PauseMenu::Id);
    bed.Step();
    bed.Step();
    // The resume button must reach the same end as the menu key.
    bed.Tap(Element(Resume));
    bed.Step();
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

// Keys 83 and 105 go forward and 87 goes back, and the ends do not wrap. From no highlight, 83,
// 105 and three more 83 give 0, 1, 2, 3, 4, and seven times 83 stays at 4. The sequence 83, 83, 87
// gives 0, 1, 0.
TEST_F(PauseMenuTest, KeysHoldTheHighlightOnTheFiveButtons) {
    struct Case {
        std::vector<int32_t> keys;
        int32_t highlight;
    } cases[] = {
        {{83}, 0}, // the next key without a highlight starts at the first button
        {{87, 106}, PauseMenu::NoHighlight},
        {{83, 105, 83, 83, 83}, 4},
        {{83, 83, 83, 83, 83, 83, 83}, 4},
        {{83, 83, 87}, 0},
        {{83, 87, 106}, 0},
    };
    for (const Case& c : cases) {
        PauseMenu::highlight = PauseMenu::NoHighlight;
        // Route answers true even when the highlight cannot move: the key still belongs to this
        // menu.
        for (int32_t key : c.keys) EXPECT_TRUE(MenuKeys::Route(PauseMenu::Id, key));
        EXPECT_EQ(PauseMenu::highlight, c.highlight) << c.keys.size();
    }
    EXPECT_FALSE(MenuKeys::Route(PauseMenu::Id, 65)); // no sideways keys here
}

TEST_F(PauseMenuTest, AKeyboardShowsTheHighlightAndItsLossRestoresTheButton) {
    // Input mode 1 is the keyboard. The menu then highlights the first button by itself, without a
    // key.
    bed.services->inputMode = 1;
    bed.Step();
    EXPECT_EQ(PauseMenu::highlight, 0);
    EXPECT_EQ(Button(Map).GetCurrentBase(), PressedFace);
    PauseMenu::HandleKey(1);
    bed.Step();
    EXPECT_EQ(Button(Map).GetCurrentBase(), Face);
    EXPECT_EQ(Button(QuestLog).GetCurrentBase(), PressedFace);

    // Without the keyboard the highlight goes, and the button that had it must get its plain face
    // back.
    bed.services->inputMode = 0;
    bed.Step();
    EXPECT_EQ(PauseMenu::highlight, PauseMenu::NoHighlight);
    EXPECT_EQ(Button(QuestLog).GetCurrentBase(), Face);
}

TEST_F(PauseMenuTest, ConfirmClicksTheHighlightedButtonAndIsForgottenWithoutOne) {
    // Code 0 confirms and 1 moves on. A confirm without a highlight is dropped in the step, so it
    // cannot click a button highlighted later.
    PauseMenu::HandleKey(0); // no highlight: nothing
    bed.Step();
    EXPECT_FALSE(PauseMenu::confirmRequest);
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);

    bed.services->inputMode = 1;
    bed.Step();
    // Both keys come before one step, so the confirm goes to the button just moved to, the quest
    // log, and not to the map.
    PauseMenu::HandleKey(1);
    PauseMenu::HandleKey(0);
    bed.Step();
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), 5); // the quest log
    EXPECT_EQ(PauseMenu::highlight, 0);      // cleared, and the keyboard starts it again
    EXPECT_EQ(bed.services->tracked,
              (std::vector<RecordingServices::Tracked>{{2696, PauseMenu::QuestLogTracking, 0}}));
}

TEST_F(PauseMenuTest, AFingerOnAnotherButtonTakesTheHighlight) {
    bed.services->inputMode = 1;
    bed.Step();
    // The finger is only held down, not lifted: the press alone moves the highlight to the fourth
    // button, index 3.
    bed.Press({Element(Options)});
    bed.Step();
    EXPECT_EQ(PauseMenu::highlight, 3);
    bed.Lift({Element(Options)});
}

TEST_F(PauseMenuTest, TheMapEndsTheStepsEventsAndResumeDoesNot) {
    // The map comes first in element order and ends the step's events, so the weapons click is
    // lost and the inventory stays on the bag tab.
    bed.Tap({Element(Map), Element(Weapons)});
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), 4);
    EXPECT_EQ(bed.Get<InventoryMenu>().GetTab(), InventoryMenu::BagTab);

    bed.menus->DoCloseAll();
    bed.menus->RequestPush(PauseMenu::Id);
    bed.Step();
    bed.Step();
    bed.services->questRunning = bed.services->questHasLinker = true;
    // Resume comes before the stop button but lets the events go on, so the quest is stopped in
    // the same step.
    bed.Tap({Element(Resume), Element(StopQuest)});
    EXPECT_EQ(bed.services->questStops, 1);
}

TEST_F(PauseMenuTest, ButtonsThatDoNothingInTheirState) {
    // No running quest, or one without a linker: the stop button stops nothing.
    bed.Tap(Element(StopQuest));
    // Now the quest runs but has no linker, which the stop button needs as well.
    bed.services->questRunning = true;
    bed.Tap(Element(StopQuest));
    EXPECT_EQ(bed.services->questStops, 0);

    // In tutorial mode the bag does not open the inventory.
    bed.services->tutorialMode = true;
    bed.Tap(Element(Bag));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);
    // The refused tap is not tracked either.
    EXPECT_TRUE(bed.services->tracked.empty());

    // The debug switches stay closed without the debug-menus setting.
    bed.Tap(Element(Debug));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);
    // The same tap opens menu 9 once the setting is on, so the setting alone held it back.
    GetGuiSettings().debugMenus = true;
    bed.Tap(Element(Debug));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), 9);
}

TEST_F(PauseMenuTest, TheBagAndWeaponsOpenTheInventoryOnTheirTab) {
    // Weapons goes first, so the bag tap later has to change the tab back and cannot pass on a tab
    // that was already right.
    bed.Tap(Element(Weapons));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), InventoryMenu::Id);
    EXPECT_EQ(bed.Get<InventoryMenu>().GetTab(), PauseMenu::WeaponsTab);
    bed.menus->DoCloseAll();
    bed.menus->RequestPush(PauseMenu::Id);
    bed.Step();
    bed.Step();
    bed.Tap(Element(Bag));
    bed.Step();
    EXPECT_EQ(bed.Get<InventoryMenu>().GetTab(), PauseMenu::BagTab);
    // Only the bag's entry is there, so the weapons tap before it was not tracked.
    EXPECT_EQ(bed.services->tracked,
              (std::vector<RecordingServices::Tracked>{{2696, PauseMenu::BagTracking, 0}}));
}

// The portal takes the host's own code and not the table's number: language 5 opens it with 8.
TEST_F(PauseMenuTest, ThePortalOpensInTheHostsCodeOfTheLanguage) {
    bed.textTable->Load(5);
    bed.Tap(Element(Portal));
    EXPECT_EQ(bed.services->portals, std::vector<int32_t>{8});
    EXPECT_EQ(bed.services->tracked,
              (std::vector<RecordingServices::Tracked>{{2696, PauseMenu::PortalTracking, 0}}));
}

} // namespace
