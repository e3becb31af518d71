/*
 * Drives the achievements browser through a menu test bed, from the pause menu beneath it up to
 * its grid, counter and detail texts. The fixture writes the browser's and the cell's layouts,
 * unlocks one achievement and opens the menu. The tests then send keys, taps or a change of input
 * mode, step the bed so that the menu acts on them, and read back what it shows. The key selection
 * and the page request are static members of the menu, so they outlast a menu object and are reset
 * before each test opens it.
 */
#include "gui/menus/AchievementsMenu.h"
#include "engine/core/TextTable.h"
#include "game/quests/AchievementManager.h"
#include "gui/GuiGroup.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/menus/ExtrasMenu.h"
#include "gui/menus/MenuKeys.h"
#include "gui/menus/PauseMenu.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Element numbers in the browser's layout. They follow from the order of the calls in the
// fixture's constructor, so an element added there shifts the ones after it.
constexpr int32_t Close = 3, Other = 4, NoEvent = 12;
constexpr int32_t Unlocked = 3;

class AchievementsMenuTest : public ::testing::Test {
protected:
    AchievementsMenuTest() {
        // The order of these calls is the numbering that the menu and the tests look elements up
        // by. SkipTo leaves a gap so that the details start at 8.
        MenuLayout& browser = bed.layouts[AchievementsMenu::LevelIndex];
        browser.Panel(0, 0, 440, 320); // 0: the backdrop's rectangle
        browser.Panel(0, 0, 200, 60);  // 1
        browser.Group();
        browser.Button(AchievementsMenu::CloseText); // 3
        browser.Button(5);                           // 4
        browser.Panel(0, 60, 10, 10);                // 5
        browser.SkipTo(8);
        const auto details = [&browser](int16_t x) { // a panel and its group
            browser.Panel(x, 0, 40, 40);
            browser.Group();
        };
        details(200);      // 8, 9
        details(240);      // 10, 11
        browser.Button(5); // 12
        browser.Panel(0, 100, 400, 100);
        const size_t grid = browser.List(40, 40); // 14
        browser.writer.SetWord(grid, "columns", int16_t(AchievementsMenu::Columns));
        // Two rows of six columns make pages of 12. The 76 achievements then fill six pages, and
        // the last one holds just 72 to 75, less than one row.
        browser.writer.SetWord(grid, "rows", 2);
        // Of these three groups, 16 receives the achievement's name and 20 the text for an
        // unlocked one.
        for (int16_t x : {280, 320, 360}) details(x); // 15 to 20
        // In each cell, element 2 is the button that carries the value, 3 the sprite that marks
        // the selection and 4 the achievement's own picture or the locked one.
        MenuLayout& cell = bed.layouts[AchievementsMenu::CellLevelIndex];
        cell.Panel(0, 0, 40, 40);
        cell.List(40, 40); // as the game's cell: its value button in a list
        cell.Button(-1);   // 2
        cell.Sprite(0);    // 3
        cell.Sprite(0);    // 4
        for (int32_t n : {0, Unlocked}) {
            // Each achievement takes three texts in a row, so achievement 3 starts 9 after the
            // first name. Only the two achievements whose texts the tests read get any.
            const int32_t first = AchievementManager::FirstNameText + 3 * n;
            bed.texts.SetText(0, uint16_t(first), "name " + std::to_string(n));
            bed.texts.SetText(0, uint16_t(first + 1), "how " + std::to_string(n));
            bed.texts.SetText(0, uint16_t(first + 2), "done " + std::to_string(n));
        }
        bed.Start();
        // Has to come before the browser opens, because the cells' frames are set when it is
        // entered.
        achievements.Unlock(Unlocked);
        AchievementsMenu::keySelection = AchievementsMenu::NoSelection;
        AchievementsMenu::pageRequest = 0;
        bed.menus->RequestPush(PauseMenu::Id);
        bed.Step();
        Open();
    }
    // Steps twice, for the push and for the menu to settle, then discards the sounds made so far,
    // so that a test finds only those it caused itself.
    void Open() {
        bed.menus->RequestPush(AchievementsMenu::Id);
        bed.Step();
        bed.Step();
        bed.TakeSounds();
    }
    AchievementsMenu& Browser() { return bed.Get<AchievementsMenu>(); }
    GuiElement* Element(int32_t n) { return bed.Element(AchievementsMenu::Id, n); }
    // Returns the group's text boxes in order, with an empty string for a box without text. An
    // element that is no group gives an empty list, just like a group with no boxes.
    std::vector<std::string> Texts(int32_t group) {
        std::vector<std::string> texts;
        if (const auto* found = dynamic_cast<const GuiGroup*>(Element(group)))
            for (const GuiElement* child : found->GetChildren())
                if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
                    texts.emplace_back(box->GetText() ? box->GetText() : "");
        return texts;
    }
    // The cell must exist and the element must be a sprite: at() throws for a cell past the end,
    // but the casts are used without a check.
    int32_t CellFrame(int32_t n, int32_t element) {
        const GuiList* grid = Browser().GetGrid();
        const auto* cell = dynamic_cast<const GuiPage*>(grid->GetDisplay().at(size_t(n)));
        return dynamic_cast<const GuiSprite*>(cell->GetElement(element))->frame;
    }
    // Key mode; the keys in order, each followed by a step.
    void Keys(std::initializer_list<int32_t> keys) {
        for (int32_t key : keys) {
            EXPECT_TRUE(MenuKeys::Route(AchievementsMenu::Id, key));
            bed.Step();
        }
    }

    // Declared ahead of the bed, so it exists before the menus do and is destroyed after them.
    AchievementManager achievements;
    MenuTestBed bed;
};

TEST_F(AchievementsMenuTest, EntryBuildsTheCellsAndShowsTheFirst) {
    const GuiList* grid = Browser().GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetDisplay().size(), size_t(AchievementsMenu::Count));
    EXPECT_EQ(CellFrame(0, 4), AchievementsMenu::LockedFrame);
    EXPECT_EQ(CellFrame(Unlocked, 4), Unlocked);
    EXPECT_EQ(CellFrame(0, 3), AchievementsMenu::SelectedCellFrame);
    EXPECT_EQ(CellFrame(1, 3), AchievementsMenu::CellFrame);
    EXPECT_EQ(Element(NoEvent)->value, -1);
    // The counter is one above the index: achievement 0 reads as 1.
    EXPECT_EQ(Browser().GetCounterText(), "1/76");
    EXPECT_EQ(Texts(16), std::vector<std::string>{"name 0"});
    EXPECT_TRUE(Texts(20).empty()); // locked: no unlock text

    // A return builds them again, without doubling anything.
    bed.menus->RequestPush(ExtrasMenu::Id);
    bed.Step();
    bed.menus->RequestPop();
    bed.Step();
    bed.Step();
    EXPECT_EQ(Browser().GetGrid()->GetDisplay().size(), size_t(AchievementsMenu::Count));
    EXPECT_EQ(Texts(16).size(), 1u);
}

// Calls OnKey directly, without stepping the bed, so the page request is still there to be read
// before the menu can consume it.
TEST_F(AchievementsMenuTest, KeysMoveWithinAPage) {
    // From no selection (-1) there is no column: only down finds one, on the first row.
    struct Case {
        // With six columns, 5 and 11 end a row, so right asks for the next page, while 0 and 6
        // begin one, so left asks for the previous page. From 72, down would reach 78 and is held
        // at 75, the last achievement. From 70, already on its page's lower row, down does
        // nothing. With no selection, down gives -1 + 6 = 5.
        int32_t from, direction, to, pageRequest;
    } cases[] = {
        {5, AchievementsMenu::Right, 5, 1},   {0, AchievementsMenu::Left, 0, -1},
        {70, AchievementsMenu::Down, 70, 0},  {72, AchievementsMenu::Down, 75, 0},
        {75, AchievementsMenu::Right, 75, 0}, {74, AchievementsMenu::Right, 75, 0},
        {8, AchievementsMenu::Up, 2, 0},      {3, AchievementsMenu::Up, 3, 0},
        {6, AchievementsMenu::Left, 6, -1},   {11, AchievementsMenu::Right, 11, 1},
        {7, AchievementsMenu::Left, 6, 0},    {14, 0, 14, 0},
        {-1, AchievementsMenu::Left, -1, 0},  {-1, AchievementsMenu::Right, -1, 0},
        {-1, AchievementsMenu::Up, -1, 0},    {-1, AchievementsMenu::Down, 5, 0},
    };
    for (const Case& c : cases) {
        AchievementsMenu::keySelection = c.from;
        AchievementsMenu::pageRequest = 0;
        AchievementsMenu::OnKey(c.direction);
        EXPECT_EQ(AchievementsMenu::keySelection, c.to) << c.from << " " << c.direction;
        EXPECT_EQ(AchievementsMenu::pageRequest, c.pageRequest) << c.from << " " << c.direction;
    }
}

TEST_F(AchievementsMenuTest, EdgeKeysTurnThePageAndLandOnTheOppositeEdge) {
    bed.services->inputMode = 1;
    bed.Step();
    EXPECT_EQ(AchievementsMenu::keySelection, 0);
    Keys({65}); // left on the first page: nothing
    EXPECT_EQ(AchievementsMenu::keySelection, 0);
    EXPECT_EQ(Browser().GetGrid()->GetPage(), 0);
    // Five keys go from 0 to 5, the end of the upper row. The sixth, another code for right, turns
    // the page and lands on 12, the first column of the same row. The left key after it leads back
    // to 5, not to 0.
    Keys({68, 68, 68, 68, 68, 108});
    EXPECT_EQ(AchievementsMenu::keySelection, 12);
    EXPECT_EQ(Browser().GetGrid()->GetPage(), 1);
    EXPECT_EQ(Browser().GetShownIndex(), 12);
    EXPECT_EQ(Browser().GetCounterText(), "13/76");
    Keys({103});
    EXPECT_EQ(AchievementsMenu::keySelection, 5);
    EXPECT_EQ(Browser().GetGrid()->GetPage(), 0);
    EXPECT_EQ(CellFrame(5, 3), AchievementsMenu::SelectedCellFrame);
    EXPECT_EQ(CellFrame(12, 3), AchievementsMenu::CellFrame);
}

// Without a key selection there is no column: sideways keys neither move nor turn the page,
// so in touch mode a key never scrolls the grid or brings up details.
TEST_F(AchievementsMenuTest, SidewaysKeysWithoutASelectionDoNothing) {
    bed.services->inputMode = 1;
    bed.Step();
    // Five of these reach the end of the row and the sixth turns the page.
    Keys({68, 68, 68, 68, 68, 68}); // on to the second page
    ASSERT_EQ(Browser().GetGrid()->GetPage(), 1);
    bed.services->inputMode = 0; // the keyboard goes: the selection is cleared
    bed.Step();
    bed.Step();
    ASSERT_EQ(AchievementsMenu::keySelection, AchievementsMenu::NoSelection);
    const int32_t shown = Browser().GetShownIndex();
    for (int32_t key : {65, 68}) {
        Keys({key});
        EXPECT_EQ(Browser().GetGrid()->GetPage(), 1) << key;
        EXPECT_EQ(AchievementsMenu::pageRequest, 0) << key;
        EXPECT_EQ(AchievementsMenu::keySelection, AchievementsMenu::NoSelection) << key;
        EXPECT_EQ(Browser().GetShownIndex(), shown) << key;
    }
}

TEST_F(AchievementsMenuTest, ARestingKeySelectionKeepsItsDetailsBetweenFrames) {
    bed.services->inputMode = 1;
    bed.Step();
    // Finds the name's text box by address. A rebuild would show the same text in a new box, so
    // comparing texts could not tell whether the details were left alone.
    const auto nameBox = [&] {
        const auto* group = dynamic_cast<const GuiGroup*>(Element(16));
        return group && !group->GetChildren().empty() ? group->GetChildren().front() : nullptr;
    };
    const GuiElement* shown = nameBox();
    ASSERT_NE(shown, nullptr);
    bed.Step();
    bed.Step();
    EXPECT_EQ(nameBox(), shown);
    Keys({68}); // moving rebuilds them
    EXPECT_EQ(Browser().GetShownIndex(), 1);
    EXPECT_EQ(Browser().GetCounterText(), "2/76");
    EXPECT_NE(nameBox(), shown);
}

TEST_F(AchievementsMenuTest, TouchModeDropsTheKeySelectionAndTapsShowDetails) {
    // Puts a selection in place although no keyboard is in use. It must be dropped without its
    // details appearing, so the shown index stays 0.
    AchievementsMenu::keySelection = 9;
    bed.Step();
    bed.Step();
    EXPECT_EQ(AchievementsMenu::keySelection, AchievementsMenu::NoSelection);
    EXPECT_EQ(Browser().GetShownIndex(), 0);

    // A tap is judged by the value of the button it hits, so any button can stand for a cell. This
    // one takes the value 3 and brings up achievement 3 with its unlock text.
    Element(Other)->value = Unlocked;
    bed.Tap(Element(Other));
    EXPECT_EQ(Browser().GetShownIndex(), Unlocked);
    EXPECT_EQ(Texts(20), std::vector<std::string>{"done 3"});
    EXPECT_EQ(AchievementsMenu::keySelection, AchievementsMenu::NoSelection);
}

TEST_F(AchievementsMenuTest, ATapOnACellWhereItIsDrawnShowsItsAchievement) {
    // A cell is a page at its place in the grid; its value button lies at the page's origin.
    const auto* cell = dynamic_cast<const GuiPage*>(Browser().GetGrid()->GetDisplay().at(Unlocked));
    ASSERT_NE(cell, nullptr);
    // The button's rectangle is relative to its cell's page. The page's position must be added to
    // reach the point on the screen where the cell is drawn.
    const TouchRect box = cell->GetElement(2)->GetRect();
    ASSERT_GT(cell->GetX(), box.right); // another cell's place would not do
    const float x = cell->GetX() + (box.left + box.right) / 2;
    const float y = cell->GetY() + (box.top + box.bottom) / 2;
    bed.Release(x, y);
    bed.Step();
    EXPECT_EQ(Browser().GetShownIndex(), Unlocked);
    EXPECT_EQ(Texts(20), std::vector<std::string>{"done 3"});
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{AchievementsMenu::SelectSound});

    // Each cell answers at its own place.
    const GuiElement* first = Browser().GetGrid()->GetDisplay().at(0);
    bed.Release(first->GetX() + (box.left + box.right) / 2,
                first->GetY() + (box.top + box.bottom) / 2);
    bed.Step();
    EXPECT_EQ(Browser().GetShownIndex(), 0);
}

TEST_F(AchievementsMenuTest, ClickedValuesOutsideTheAchievementsAreIgnored) {
    // The valid values are 0 to 75. Count is the first one past the end and -1 the first below,
    // and the other two lie further out on either side.
    for (int32_t value : {AchievementsMenu::Count, 1000, -1, -7}) {
        Element(Other)->value = value;
        bed.Tap(Element(Other));
        EXPECT_EQ(Browser().GetShownIndex(), 0) << value;
        EXPECT_EQ(bed.menus->GetTopMenuId(), AchievementsMenu::Id);
    }
    // A value that is turned away must be silent too, unlike a tap on a cell, which plays the
    // select sound.
    EXPECT_TRUE(bed.TakeSounds().empty());
}

TEST_F(AchievementsMenuTest, TheCloseButtonAndTheBackKeyPop) {
    bed.Tap(Element(Close));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);
    // The first half left the pause menu on top, so the browser is opened again to try the other
    // way out from the same state.
    Open();
    bed.services->backRequest = true;
    bed.Step();
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), PauseMenu::Id);
}

} // namespace
