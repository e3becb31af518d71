#include "gui/menus/LockPuzzleMenu.h"

#include "engine/core/CheckedFormat.h"
#include "gui/GuiPuzzleBoard.h"

void LockPuzzleMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering) return;
    if (table.empty()) table = PuzzleData::LoadTable(packName.c_str());
    if (GuiPuzzleBoard* board = GetBoard()) board->StartPuzzle(table);
}

GuiPuzzleBoard* LockPuzzleMenu::GetBoard() const {
    return static_cast<GuiPuzzleBoard*>(FindElementOfType(GuiElement::PuzzleBoardType));
}

std::string LockPuzzleMenu::GetMoveCounter() const {
    const GuiPuzzleBoard* board = GetBoard();
    std::string out;
    if (board) CheckedFormat(out, Text(MoveCounterText), "dd", board->moves, board->moveLimit);
    return out;
}
