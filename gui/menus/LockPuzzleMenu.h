#pragma once
// The lock-picking puzzle: its page holds the puzzle board. The puzzle sets are read once from
// their pack, and each opening starts a new puzzle on the board.
#include "gui/PuzzleSet.h"
#include "gui/menus/Menu.h"

#include <string>
#include <vector>

class GuiPuzzleBoard;

class LockPuzzleMenu : public Menu {
public:
    static constexpr int32_t Id = 10;
    static constexpr int32_t LevelIndex = 12;
    // "moves made / moves allowed", two numbers.
    static constexpr int32_t MoveCounterText = 725;

    LockPuzzleMenu() : Menu(Id, LevelIndex) {}

    void SetState(int32_t state) override;

    // The page's first puzzle board, or null.
    GuiPuzzleBoard* GetBoard() const;
    // The move counter's text from the board's moves and limit; empty without a board or with
    // a refused format.
    std::string GetMoveCounter() const;
    const std::vector<PuzzleSet>& GetTable() const { return table; }

    // The pack the table is read from; tests point it elsewhere.
    std::string packName = PuzzleData::PackName;

private:
    std::vector<PuzzleSet> table;
};
