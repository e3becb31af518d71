#pragma once
// The lock-picking puzzle: its page holds the puzzle board and the move counter. The puzzle
// sets are read once, when the page is created; each entry into the menu (and each return to
// it) starts a new puzzle on the board. Giving up (back or the 607 button) pops the menu and
// leaves the game's result unsolved.
#include "gui/Menu.h"
#include "gui/PuzzleSet.h"

#include <string>
#include <vector>

class GuiPuzzleBoard;
class GuiTextBox;

class LockPuzzleMenu : public Menu {
public:
    static constexpr int32_t Id = 10;
    static constexpr int32_t LevelIndex = 12;
    // "moves made / moves allowed", two numbers.
    static constexpr int32_t MoveCounterText = 725;
    // Emptied on every preparation; the counter goes into the other container.
    static constexpr int32_t ClearedContainer = 7;
    static constexpr int32_t CounterContainer = 8;
    static constexpr int32_t CounterFont = 0;
    static constexpr int32_t CounterAlign = 1;
    static constexpr int32_t CounterColour = -1;
    static constexpr int32_t NoFace = -1;

    LockPuzzleMenu() : Menu(Id, LevelIndex) {}

    void CreatePage() override;
    int32_t Update(int32_t dtMs) override;
    // The page, then the gameplay HUD over it.
    void Draw(int32_t x, int32_t y) override;
    void SetState(int32_t state) override;

    // Reads the 80 move files of the pack once; later calls keep the table.
    void LoadMoveFiles();
    // A new puzzle on the board and a fresh counter.
    void Prepare();

    // The page's first puzzle board, or null.
    GuiPuzzleBoard* GetBoard() const;
    // The move counter's text from the board's moves and limit; empty without a board or with
    // a refused format.
    std::string GetMoveCounter() const;
    const std::vector<PuzzleSet>& GetTable() const { return table; }
    const std::string& GetCounterText() const { return counterText; }
    GuiTextBox* GetCounterBox() const { return counterBox; }

    // The pack the table is read from; tests point it elsewhere.
    std::string packName = PuzzleData::PackName;

private:
    void ShowCounter();

    std::vector<PuzzleSet> table;
    std::string counterText;
    GuiTextBox* counterBox = nullptr;
    int32_t shownMoves = 0;
};
