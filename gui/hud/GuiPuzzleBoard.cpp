/*
 * Runs the sliding-block puzzle from random choice to result. StartPuzzle copies a puzzle's blocks
 * into pieces and marks the cells they cover; Update then polls the held touch through
 * HandleTouch, which moves from Idle to Pressed to Dragged. A dragged block has only its offset
 * changed, limited by ClampSlide, while cells keeps it at its old column and row until Drop turns
 * the offset into whole cells. Solving or running out of moves sets finished, and Update answers
 * that by asking for the menus to close.
 */
#include "gui/hud/GuiPuzzleBoard.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "gui/GlesSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/Menu.h"
#include "gui/SpriteBank.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Rectangle values of the board sprite, which is drawn at half size.
int32_t Half(int32_t v) {
    return v / 2;
}

// The key test comes first because the key block has one frame whatever its length. A vertical
// block of 3 cells gives 4 + 1 = 5.
int32_t FrameOf(const PuzzleBlock& block) {
    if (block.key) return 1;
    const int32_t base = block.horizontal ? 2 : 4;
    return block.length == 2 ? base : base + 1;
}

// A drag far past the board is the same as one to its edge; this keeps the scan bounded even
// for offsets that are not finite.
constexpr float MaxOffset = PuzzleData::BoardSize + 2;

} // namespace

// The vector gets its full size once; pieceCount tells how many of its elements belong to the
// current puzzle.
GuiPuzzleBoard::GuiPuzzleBoard(const InterfaceLevel* layout, int32_t recordIndex)
    : GuiElement(PuzzleBoardType, layout, recordIndex), pieces(PuzzleData::MaxBlocks) {}

Sprite* GuiPuzzleBoard::BoardSprite() {
    const SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(SpriteEntry) : nullptr;
}

// Block positions are derived from rect but not refreshed here, so the geometry has to be set
// before StartPuzzle or followed by UpdatePieceRect for each block.
void GuiPuzzleBoard::SetGeometry(float left, float top, float w, float h) {
    x = left;
    y = top;
    width = w;
    height = h;
    rect = {left, top, left + w, top + h};
}

void GuiPuzzleBoard::PlaySound(const char* label) const {
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(label, 0, 0, 0);
}

void GuiPuzzleBoard::StartPuzzle(const std::vector<PuzzleSet>& table) {
    cells.fill(0);
    finished = false;
    MenuServices& services = MenuServices::Get();
    services.SetLockPuzzleSolved(false);
    const MenuServices::LockPuzzleSettings settings = services.GetLockPuzzleSettings();
    setBoundA = settings.setBoundA;
    setBoundB = settings.setBoundB;
    moveLimit = settings.moveLimit;
    moves = 0;
    touchState = Idle;
    // Zero until a puzzle passes the checks, so both early returns below leave a board without
    // blocks.
    pieceCount = 0;

    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    if (const Sprite* sprite = BoardSprite()) sprite->GetFrameRectEx(0, 0, &rx, &ry, &rw, &rh);
    // Kept as a float, unlike the results of Half: a cell 75 wide gives 37.5 here and 37 there.
    cellSize = float(rw) * 0.5f;

    // The bounds come from scripts and chests: a row outside the 80 sets is taken as the
    // nearest one.
    const int32_t s = std::clamp(RandomInt(setBoundA, setBoundB), 0, PuzzleData::SetCount - 1);
    const int32_t p =
        std::clamp(RandomInt(0, PuzzleSet::PuzzleCount), 0, PuzzleSet::PuzzleCount - 1);
    if (s < 0 || size_t(s) >= table.size()) {
        LogPrintf("gui: puzzle set %d outside the table of %zu, empty board", s, table.size());
        return;
    }
    const Puzzle& puzzle = table[size_t(s)].puzzles[size_t(p)];
    if (!PuzzleData::CheckPuzzle(puzzle)) {
        LogPrintf("gui: puzzle %d of set %d does not fit the board, empty board", p, s);
        return;
    }
    // Set before the loops because UpdatePieceRect and MarkCells ignore an index at or past
    // pieceCount.
    pieceCount = int32_t(puzzle.blocks.size());
    for (int32_t i = 0; i < pieceCount; ++i) {
        const PuzzleBlock& block = puzzle.blocks[size_t(i)];
        PuzzlePiece& piece = pieces[size_t(i)];
        piece = PuzzlePiece{};
        piece.column = block.column;
        piece.row = block.row;
        piece.length = block.length;
        piece.horizontal = block.horizontal;
        piece.key = block.key;
        piece.frame = FrameOf(block);
    }
    for (int32_t i = 0; i < pieceCount; ++i) {
        UpdatePieceRect(i);
        MarkCells(i, 1);
    }
}

void GuiPuzzleBoard::MarkCells(int32_t i, uint8_t value) {
    if (i < 0 || i >= pieceCount) return;
    const PuzzlePiece& piece = pieces[size_t(i)];
    for (int32_t j = 0; j < piece.length; ++j) {
        const int32_t column = piece.column + (piece.horizontal ? j : 0);
        const int32_t row = piece.row + (piece.horizontal ? 0 : j);
        // The key block's last cell may lie just past the edge: not a board cell.
        if (column < 0 || column >= PuzzleData::BoardSize || row < 0 ||
            row >= PuzzleData::BoardSize)
            continue;
        // Cells are stored column by column, so column 2, row 3 is index 15. The board sprite's
        // rectangles run row by row, where the same cell is 20.
        cells[size_t(PuzzleData::BoardSize * column + row)] = value;
    }
}

void GuiPuzzleBoard::UpdatePieceRect(int32_t i) {
    if (i < 0 || i >= pieceCount) return;
    PuzzlePiece& piece = pieces[size_t(i)];
    const Sprite* sprite = BoardSprite();
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    if (sprite)
        sprite->GetFrameRectEx(0, piece.column + PuzzleData::BoardSize * piece.row, &rx, &ry, &rw,
                               &rh);
    rx = Half(rx);
    ry = Half(ry);
    rw = Half(rw);
    rh = Half(rh);
    // The anchor is the middle of the block's first cell: the cell's rectangle is relative to the
    // board's centre, and half its size is added. The drag then shifts the anchor along the
    // block's axis only.
    piece.px = float(rx) + (rect.left + rect.right) / 2 + float(rw / 2);
    piece.py = float(ry) + (rect.top + rect.bottom) / 2 + float(rh / 2);
    if (piece.horizontal)
        piece.px += cellSize * piece.offset;
    else
        piece.py += cellSize * piece.offset;
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (sprite) sprite->GetFrameRectEx(piece.frame, 0, &a, &b, &c, &d);
    a = Half(a);
    b = Half(b);
    c = Half(c);
    d = Half(d);
    piece.rect = {piece.px + float(a), piece.py + float(b), piece.px + float(a + c),
                  piece.py + float(b + d)};
}

void GuiPuzzleBoard::Solve() {
    finished = true;
    PlaySound(CompleteSound);
    MenuServices::Get().SetLockPuzzleSolved(true);
}

// The block's own cells must be unmarked before the call, or it would block itself. The call can
// also end the puzzle: a key block of 2 cells at column 4 may slide one cell, over column 6, and a
// drag that reaches for column 7 solves it while still held.
bool GuiPuzzleBoard::IsFreeAlong(int32_t i, int32_t d) {
    const PuzzlePiece& piece = pieces[size_t(i)];
    const int32_t column = piece.column + (piece.horizontal ? d : 0);
    const int32_t row = piece.row + (piece.horizontal ? 0 : d);
    const int32_t along = piece.horizontal ? column : row;
    if (along >= 0 && along < PuzzleData::BoardSize) return !IsOccupied(column, row);
    if (piece.key && piece.horizontal && along >= PuzzleData::BoardSize) {
        if (along == PuzzleData::BoardSize) return true;
        Solve();
    }
    return false;
}

// Scans outward from the block's leading end and stops at the first blocked cell, so a block can't
// jump over another. Its own marks are lifted for the scan and put back at its column and row, not
// at the dragged place.
void GuiPuzzleBoard::ClampSlide(int32_t i) {
    if (i < 0 || i >= pieceCount) return;
    PuzzlePiece& piece = pieces[size_t(i)];
    MarkCells(i, 0);
    // The negated comparisons also catch a NaN, which fails every comparison and so becomes
    // -MaxOffset.
    if (!(piece.offset >= -MaxOffset)) piece.offset = -MaxOffset;
    if (!(piece.offset <= MaxOffset)) piece.offset = MaxOffset;
    // The scan covers each cell the block enters even partly: offset -1.3 tests -1 and -2, and 1.3
    // with length 2 tests 2 and 3. The 0.01 keeps an offset of exactly 1 from testing a second
    // cell.
    int32_t dir = -1, first = -1, end = int32_t(piece.offset + 0.01f) - 2;
    if (piece.offset > 0) {
        dir = 1;
        first = piece.length;
        end = piece.length + 1 + int32_t(piece.offset - 0.01f);
    }
    int32_t freeCells = 0;
    for (int32_t d = first; d != end; d += dir) {
        if (!IsFreeAlong(i, d)) {
            // Back to the last whole cell that was free; 0 when the very first one is blocked.
            piece.offset = float(freeCells * dir);
            break;
        }
        ++freeCells;
    }
    MarkCells(i, 1);
}

float GuiPuzzleBoard::TouchDelta() const {
    const PuzzlePiece& piece = pieces[size_t(selected)];
    return piece.horizontal ? touch->curX - touch->downX : touch->curY - touch->downY;
}

void GuiPuzzleBoard::HandleTouch() {
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return;
    if (touchState == Idle) {
        for (int32_t i = 0; i < pieceCount; ++i) {
            TouchManager::Slot* slot =
                touches->FindTouchInRect(pieces[size_t(i)].rect, TouchManager::Down);
            if (!slot) continue;
            selected = i;
            touch = slot;
            touchId = slot->pointer;
            touchState = Pressed;
            break;
        }
    } else if (touchState == Pressed) {
        // The slot may by now belong to another finger, so the pointer id saved at the press is
        // compared before its state is used.
        if (touch->pointer != touchId) {
            touchState = Idle;
        } else if (touch->state & TouchManager::Up) {
            // The slot is freed at the next touch update, which returns the board to idle.
        } else if (touch->state & TouchManager::Move) {
            const float delta = TouchDelta();
            if (std::fabs(delta) > DragThreshold) {
                touchState = Dragged;
                PlaySound(MoveSound);
                // The offset is measured from the touch-down point each time, not accumulated: 60
                // units with cells of 40 give 1.5. Without a board sprite the cell size is 0 and
                // the block stays put.
                pieces[size_t(selected)].offset = cellSize > 0 ? delta / cellSize : 0;
                UpdatePieceRect(selected);
                ClampSlide(selected);
            }
        } else if (touch->state & TouchManager::Cancel) {
            touchState = Idle;
        }
    } else if (touchState == Dragged) {
        if (touch->pointer == touchId && (touch->state & TouchManager::Move)) {
            pieces[size_t(selected)].offset = cellSize > 0 ? TouchDelta() / cellSize : 0;
            // Limited first, so that the picture and the touch box follow the allowed offset and
            // not the finger.
            ClampSlide(selected);
            UpdatePieceRect(selected);
        } else {
            // Anything but the same pointer with its Move flag set ends the drag, a cancelled
            // touch included.
            Drop();
        }
    }
}

void GuiPuzzleBoard::Drop() {
    PuzzlePiece& piece = pieces[size_t(selected)];
    const int32_t oldColumn = piece.column;
    const int32_t oldRow = piece.row;
    MarkCells(selected, 0);
    // Adding half a cell before the truncation rounds to the nearest cell: 1.6 becomes 2.1 and
    // then 2, -0.4 becomes -0.9 and then 0. ClampSlide has already tested the cell this can reach.
    piece.offset += piece.offset > 0 ? 0.5f : -0.5f;
    const int32_t n = int32_t(piece.offset);
    if (piece.horizontal)
        piece.column += n;
    else
        piece.row += n;
    piece.offset = 0;
    touchState = Idle;
    PlaySound(DropSound);
    MarkCells(selected, 1);
    UpdatePieceRect(selected);
    ClampSlide(selected);
    // Past column 4 the key block's second cell is off the board. The return comes before the
    // count, so a solving drop can't run out of moves.
    if (piece.key && piece.column > PuzzleData::BoardSize - 2) {
        Solve();
        return;
    }
    // A block put back where it was costs no move.
    if (piece.column == oldColumn && piece.row == oldRow) return;
    ++moves;
    // With a limit of 10 the tenth counted move ends the puzzle. Solve isn't called, so the result
    // stays at the false set by StartPuzzle.
    if (moves >= moveLimit) {
        if (Popup* popup = Popup::GetInstance()) popup->ShowMessage(Menu::Text(OutOfMovesText));
        finished = true;
    }
}

void GuiPuzzleBoard::Update(int32_t /*dtMs*/, int32_t /*x*/, int32_t /*y*/) {
    HandleTouch();
    // Taken before the test below, so the call is made on every update, finished or not.
    const bool interrupted = MenuServices::Get().TakeLockPuzzleInterruption();
    if (!finished && !interrupted) return;
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) {
        menus->StopMenuMusic();
        menus->RequestCloseAll();
    }
}

void GuiPuzzleBoard::Draw(int32_t /*x*/, int32_t /*y*/) {
    Sprite* sprite = BoardSprite();
    if (!sprite) return;
    // The same half scale as in UpdatePieceRect, which keeps the pictures and touch boxes
    // together.
    sprite->SetScale(0.5f, 0.5f, 0.5f);
    sprite->PaintFrameF(0, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0);
    for (int32_t i = 0; i < pieceCount; ++i) {
        const PuzzlePiece& piece = pieces[size_t(i)];
        sprite->PaintFrameF(piece.frame, piece.px, piece.py, 0);
    }
}
