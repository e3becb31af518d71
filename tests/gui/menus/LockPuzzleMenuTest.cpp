#include "gui/menus/LockPuzzleMenu.h"
#include "gui/GuiPuzzleBoard.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tools/lib/PuzzleSetWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(LockPuzzleMenuTest, EachOpeningStartsAPuzzleFromTheTableReadOnce) {
    MenuTestBed bed;
    MenuLayout& layout = bed.layouts[LockPuzzleMenu::LevelIndex];
    layout.Panel(100, 40, 240, 240);
    layout.writer.Add(InterfaceLevel::PuzzleBoardRecord, 0, 0);
    bed.texts.SetText(0, LockPuzzleMenu::MoveCounterText, "%d/%d");
    PuzzleSetDescription set;
    for (std::vector<PuzzleBlockValues>& puzzle : set.puzzles) puzzle = SamplePuzzle();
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
    board->moves = 4;
    EXPECT_EQ(menu.GetMoveCounter(), "4/0");

    // The pack is not read again: a second opening keeps the table and starts afresh.
    ASSERT_TRUE(BuildPuzzlePack({}).Save(bed.dir.File(PuzzleData::PackName)));
    bed.menus->RequestCloseAll();
    bed.Step();
    bed.menus->RequestPush(LockPuzzleMenu::Id);
    bed.Step();
    EXPECT_EQ(board->GetPieceCount(), 3);
    EXPECT_EQ(menu.GetMoveCounter(), "0/0");

    // A finished puzzle closes the menus at the board's next update.
    board->finished = true;
    bed.Step();
    bed.Step();
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

} // namespace
