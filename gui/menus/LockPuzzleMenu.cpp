#include "gui/menus/LockPuzzleMenu.h"

#include "engine/core/CheckedFormat.h"
#include "gui/GuiPage.h"
#include "gui/GuiPuzzleBoard.h"

void LockPuzzleMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering) return;
    if (table.empty()) table = PuzzleData::LoadTable(packName.c_str());
    if (GuiPuzzleBoard* board = GetBoard()) board->StartPuzzle(table);
}

GuiPuzzleBoard* LockPuzzleMenu::GetBoard() const {
    const GuiPage* page = GetPage();
    if (!page) return nullptr;
    for (int32_t i = 0; i < page->GetElementCount(); ++i) {
        GuiElement* element = page->GetElement(i);
        if (element && element->GetType() == GuiElement::PuzzleBoardType)
            return static_cast<GuiPuzzleBoard*>(element);
    }
    return nullptr;
}

std::string LockPuzzleMenu::GetMoveCounter() const {
    const GuiPuzzleBoard* board = GetBoard();
    std::string out;
    if (board) CheckedFormat(out, Text(MoveCounterText), "dd", board->moves, board->moveLimit);
    return out;
}
