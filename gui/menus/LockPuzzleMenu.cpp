/*
 * Runs the puzzle screen around a board that lives on the page. Creating the page loads the puzzle
 * table; entering or returning starts a puzzle from it and builds the move counter. Update then
 * rewrites the counter text when the board's move count differs from the one last shown. Without a
 * board the counter text is empty, and without a page no counter is built.
 */
#include "gui/menus/LockPuzzleMenu.h"

#include "engine/core/CheckedFormat.h"
#include "gui/GuiPage.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/GuiPuzzleBoard.h"
#include "gui/menus/MenuServices.h"

void LockPuzzleMenu::CreatePage() {
    Menu::CreatePage();
    LoadMoveFiles();
    counterBox = nullptr;
}

void LockPuzzleMenu::LoadMoveFiles() {
    // The empty table doubles as the not-yet-loaded mark, so a load that yields nothing is tried
    // again at the next call.
    if (table.empty()) table = PuzzleData::LoadTable(packName.c_str());
}

void LockPuzzleMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state == Entering || state == Returning) Prepare();
}

void LockPuzzleMenu::Prepare() {
    GuiPuzzleBoard* board = GetBoard();
    if (board) board->StartPuzzle(table);
    GuiPage* page = GetPage();
    if (!page) return;
    page->ClearScrollPanel(ClearedContainer);
    // The counter of the last preparation goes with it, so that entries do not stack them.
    if (GuiElement* counter = GetElement(CounterContainer)) counter->ClearRuntimeChildren();
    counterBox = nullptr;
    // Read after StartPuzzle, so Update leaves the counter alone until the new puzzle's moves
    // change.
    shownMoves = board ? board->moves : 0;
    counterText = GetMoveCounter();
    counterBox = page->AddTextBox(CounterContainer, counterText.c_str(), CounterFont, CounterAlign,
                                  CounterAlign, NoFace, true, CounterColour, false, false, false);
}

void LockPuzzleMenu::ShowCounter() {
    const GuiPuzzleBoard* board = GetBoard();
    shownMoves = board ? board->moves : 0;
    counterText = GetMoveCounter();
    if (counterBox) counterBox->SetText(counterText.c_str());
}

int32_t LockPuzzleMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    if (game.IsAdBannerShown()) game.HideAdBanner();
    Menu::Update(dtMs);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    bool giveUp = game.TakeBackRequest();
    // A back request skips the scan and the first match ends it, so one update requests at most
    // one pop.
    for (int32_t i = 0; !giveUp && i < GetEventCount(); ++i)
        giveUp = TextIdOf(GetEvent(i)) == BackButtonText;
    if (giveUp) {
        PlaySound(BackSound);
        if (menus) menus->RequestPop();
    }
    const GuiPuzzleBoard* board = GetBoard();
    // With 3 shown and 4 on the board, the text is rewritten once and shownMoves becomes 4.
    if (board && board->moves != shownMoves) ShowCounter();
    return Finished;
}

void LockPuzzleMenu::Draw(int32_t x, int32_t y) {
    Menu::Draw(x, y);
    MenuServices::Get().DrawHud();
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
