/*
 * Drives the lock puzzle menu on the real menu stack with a puzzle pack that the tests write
 * themselves. A request to push or close menus is carried out by a later bed.Step(), so the tests
 * pair requests with steps before they look at the result. The board is shared state: the tests
 * write its moves and finished fields directly, in place of playing, and then check what the menu
 * makes of them. The first test lays out a bare page, while the fixture adds a counter group, a
 * button and a menu underneath.
 */
#include "gui/menus/LockPuzzleMenu.h"
#include "gui/GuiGroup.h"
#include "gui/GuiTextBox.h"
#include "gui/hud/GuiPuzzleBoard.h"
#include "gui/menus/OptionsMenu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tools/lib/PuzzleSetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LockPuzzleMenuTest, EachOpeningStartsAPuzzleFromTheTableReadOnce) {
    MenuTestBed bed;
    MenuLayout& layout = bed.layouts[LockPuzzleMenu::LevelIndex];
    layout.Panel(100, 40, 240, 240);
    layout.writer.Add(InterfaceLevel::PuzzleBoardRecord, 0, 0);
    bed.texts.SetText(0, LockPuzzleMenu::MoveCounterText, "%d/%d");
    PuzzleSetDescription set;
    for (std::vector<PuzzleBlockValues>& puzzle : set.puzzles) puzzle = SamplePuzzle();
    // The pack goes into the bed's temporary folder, which is the current folder while the bed
    // lives, so the menu finds it by its plain name.
    ASSERT_TRUE(BuildPuzzlePack({set}).Save(bed.dir.File(PuzzleData::PackName)));
    bed.Start();

    LockPuzzleMenu& menu = bed.Get<LockPuzzleMenu>();
    bed.menus->RequestPush(LockPuzzleMenu::Id);
    bed.Step();
    GuiPuzzleBoard* board = menu.GetBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetPieceCount(), 3);
    EXPECT_TRUE(board->IsOccupied(3, 2));
    ASSERT_EQ(menu.GetTable().size(), size_t(PuzzleData::SetCount));
    // No step runs between this write and the check, so GetMoveCounter has to format the board's
    // current count when it is called: 4 moves give "4/0".
    board->moves = 4;
    EXPECT_EQ(menu.GetMoveCounter(), "4/0");

    // The pack is not read again: a second opening keeps the table and starts afresh.
    ASSERT_TRUE(BuildPuzzlePack({}).Save(bed.dir.File(PuzzleData::PackName)));
    bed.menus->RequestCloseAll();
    bed.Step();
    bed.menus->RequestPush(LockPuzzleMenu::Id);
    bed.Step();
    // The pack on disk was built from no sets by now, so three pieces can come only from the table
    // kept in memory. The board pointer is still good because closing the menu does not rebuild
    // its page.
    EXPECT_EQ(board->GetPieceCount(), 3);
    EXPECT_EQ(menu.GetMoveCounter(), "0/0");

    // A finished puzzle closes the menus at the board's next update.
    board->finished = true;
    bed.Step();
    bed.Step();
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

// The menu's page as its layout numbers it: the board (element 1) on panel 0, container 7 that
// every preparation empties, the counter's group 8 and a give-up button 607 (element 9).
class LockPuzzlePage : public ::testing::Test {
protected:
    static constexpr int32_t GiveUpElement = 9;

    void SetUp() override {
        MenuLayout& layout = bed.layouts[LockPuzzleMenu::LevelIndex];
        layout.Panel(100, 40, 240, 240);
        layout.writer.Add(InterfaceLevel::PuzzleBoardRecord, 0, 0);
        // Two records exist here, the panel 0 and the board 1, so SkipTo(7) adds fillers 2 to 6.
        // The next panel becomes 7, the group 8 and the button 9, which GiveUpElement relies on.
        layout.SkipTo(LockPuzzleMenu::ClearedContainer);
        layout.Panel(100, 290, 240, 40);
        layout.Group();
        layout.Button(Menu::BackButtonText);
        bed.layouts[OptionsMenu::LevelIndex].Panel(0, 0, 100, 100);
        bed.texts.SetText(0, LockPuzzleMenu::MoveCounterText, "%d of %d");
        PuzzleSetDescription set;
        for (std::vector<PuzzleBlockValues>& puzzle : set.puzzles) puzzle = SamplePuzzle();
        ASSERT_TRUE(BuildPuzzlePack({set}).Save(bed.dir.File(PuzzleData::PackName)));
        bed.Start();
        // The options menu lies under the puzzle so that one pop and two pops can be told apart:
        // after one it is on top, after two no menu is open.
        bed.menus->RequestPush(OptionsMenu::Id);
        bed.Step();
        bed.menus->RequestPush(LockPuzzleMenu::Id);
        bed.Step();
        // Drops the sounds of the opening, so that a test counts its own only.
        bed.TakeSounds();
    }
    LockPuzzleMenu& Menu() { return bed.Get<LockPuzzleMenu>(); }
    // The text boxes of the counter's group (the give-up button is its other child).
    size_t CounterBoxes() {
        auto* group = dynamic_cast<GuiGroup*>(bed.Element(LockPuzzleMenu::Id, 8));
        // An element that is no group counts as zero boxes, which fails the comparison with 1
        // instead of crashing the test.
        if (!group) return 0;
        return size_t(std::count_if(group->GetChildren().begin(), group->GetChildren().end(),
                                    [](const GuiElement* child) {
                                        return dynamic_cast<const GuiTextBox*>(child) != nullptr;
                                    }));
    }

    MenuTestBed bed;
};

TEST_F(LockPuzzlePage, TheCounterIsRebuiltOnlyWhenTheMovesChange) {
    GuiPuzzleBoard* board = Menu().GetBoard();
    ASSERT_NE(board, nullptr);
    GuiTextBox* counter = Menu().GetCounterBox();
    ASSERT_NE(counter, nullptr);
    EXPECT_STREQ(counter->GetText(), "0 of 0");

    // A marker text: if the step rebuilt the counter without a change in the moves, "0 of 0" would
    // overwrite it.
    counter->SetText("untouched");
    bed.Step();
    EXPECT_STREQ(counter->GetText(), "untouched");
    board->moves = 3;
    bed.Step();
    EXPECT_STREQ(counter->GetText(), "3 of 0");
    EXPECT_EQ(Menu().GetCounterText(), "3 of 0");
    // The second marker proves that the menu remembered the 3 it has just shown. If it still
    // compared with the old count, it would rebuild at every step from now on.
    counter->SetText("untouched");
    bed.Step();
    EXPECT_STREQ(counter->GetText(), "untouched");
}

TEST_F(LockPuzzlePage, BackAndTheGiveUpButtonInOneStepPopOnce) {
    bed.services->backRequest = true;
    bed.Tap(bed.Element(LockPuzzleMenu::Id, GiveUpElement));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), OptionsMenu::Id);
    const std::vector<std::string> sounds = bed.TakeSounds();
    // The top menu shows that one pop happened. The single back sound shows that the second way
    // out was not acted on as well.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Menu::BackSound), 1);
    EXPECT_TRUE(bed.menus->IsMenuOpen());
}

TEST_F(LockPuzzlePage, EnteringAndReturningRestartThePuzzleWithOneCounter) {
    GuiPuzzleBoard* board = Menu().GetBoard();
    ASSERT_NE(board, nullptr);
    board->moves = 5;
    bed.Step();
    ASSERT_EQ(CounterBoxes(), 1u);
    // Each preparation replaces the counter: entering again and returning (which the stack
    // reports with the returning state) restart the puzzle with one counter box.
    bed.menus->RequestCloseAll();
    bed.Step();
    bed.menus->RequestPush(LockPuzzleMenu::Id);
    bed.Step();
    EXPECT_EQ(board->moves, 0);
    board->moves = 5;
    bed.Step();
    // The state is set directly and no step follows, so the restart has to happen inside SetState
    // itself.
    Menu().SetState(Menu::Returning);
    EXPECT_EQ(board->moves, 0);
    EXPECT_EQ(CounterBoxes(), 1u);
    // The button shares group 8 with the counter, so a preparation may take out the old text box
    // but must not empty the group.
    EXPECT_NE(bed.Element(LockPuzzleMenu::Id, GiveUpElement), nullptr);
    // The box is asked for anew because the preparation replaced it; a pointer taken before would
    // refer to the old one.
    ASSERT_NE(Menu().GetCounterBox(), nullptr);
    EXPECT_STREQ(Menu().GetCounterBox()->GetText(), "0 of 0");
}

} // namespace
