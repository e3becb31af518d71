#pragma once
// The sliding-block board of the lock puzzle: 6 x 6 cells, blocks of 2 or 3 cells that slide
// along their own axis through free cells, solved when the key block leaves through the right
// edge. Each drop that changes a block's cell is a move; the puzzle ends unsolved when the moves
// reach the limit. The lock puzzle menu starts a puzzle each time it opens; the game gives the
// range of puzzle sets and the move limit and receives the result (MenuServices).
#include "gui/GuiElement.h"
#include "gui/PuzzleSet.h"
#include "gui/TouchManager.h"

#include <array>
#include <vector>

class Sprite;

struct PuzzlePiece {
    int32_t column = 0;
    int32_t row = 0;
    // Cells dragged from (column, row) along the axis; positive is right or down.
    float offset = 0;
    bool horizontal = false;
    bool key = false;
    int32_t length = 2;
    // Frame of the board sprite that draws the block.
    int32_t frame = 0;
    TouchRect rect{0, 0, 0, 0};
    float px = 0, py = 0;
};

class GuiPuzzleBoard : public GuiElement {
public:
    // Bank entry of the board's graphics: frame 0 the board (one rectangle per cell, column +
    // 6 * row, around its centre), frame 1 the key block, 2 and 3 horizontal blocks of 2 and 3,
    // 4 and 5 vertical ones; rectangle 0 of a block frame is its touch box.
    static constexpr int32_t SpriteEntry = 8;
    static constexpr int32_t CellCount = PuzzleData::BoardSize * PuzzleData::BoardSize;
    // Travel along the axis before a pressed block starts to move.
    static constexpr float DragThreshold = 5;
    static constexpr int32_t OutOfMovesText = 764;
    static constexpr const char* MoveSound = "sfx_obj_puzzle_move";
    static constexpr const char* DropSound = "sfx_obj_puzzle_drop";
    static constexpr const char* CompleteSound = "sfx_obj_puzzle_complete";
    enum : int32_t { Idle = 0, Pressed = 1, Dragged = 3 };

    explicit GuiPuzzleBoard(const InterfaceLevel* layout = nullptr,
                            int32_t recordIndex = RuntimeIndex);

    void Init() override { touchState = Idle; }
    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    // Ignores the container's origin: the board sits where its geometry put it.
    void Draw(int32_t x, int32_t y) override;
    void HandleTouch() override;
    void SetGeometry(float x, float y, float width, float height) override;

    // A new puzzle of a random set in the game's range and a random puzzle of it. The set is
    // clamped to 0..79; a set outside the table or a puzzle that does not fit the board gives an
    // empty board (logged).
    void StartPuzzle(const std::vector<PuzzleSet>& table);
    // Writes value into the board cells block i covers (never past the 36 cells).
    void MarkCells(int32_t i, uint8_t value);
    void UpdatePieceRect(int32_t i);
    // Limits block i's offset to the free cells ahead of it in the drag's direction.
    void ClampSlide(int32_t i);

    bool IsOccupied(int32_t column, int32_t row) const {
        return cells[size_t(PuzzleData::BoardSize * column + row)] != 0;
    }
    int32_t GetPieceCount() const { return pieceCount; }
    const PuzzlePiece& GetPiece(int32_t i) const { return pieces[size_t(i)]; }
    PuzzlePiece& GetPiece(int32_t i) { return pieces[size_t(i)]; }
    int32_t GetTouchState() const { return touchState; }
    int32_t GetSelected() const { return selected; }
    float GetCellSize() const { return cellSize; }

    bool finished = false;
    int32_t setBoundA = 0, setBoundB = 0;
    int32_t moveLimit = 0;
    int32_t moves = 0;

private:
    static Sprite* BoardSprite();
    // The slide along the block's axis of the held touch, in GUI units.
    float TouchDelta() const;
    void Solve();
    void Drop();
    // Whether a cell along block i's axis, d steps from its first cell, is free; the key block
    // finds column 6 free and column 7 solving (and blocked).
    bool IsFreeAlong(int32_t i, int32_t d);
    void PlaySound(const char* label) const;

    float x = 0, y = 0, width = 0, height = 0;
    int32_t touchState = Idle;
    TouchManager::Slot* touch = nullptr;
    int32_t touchId = TouchManager::NoPointer;
    int32_t pieceCount = 0;
    std::vector<PuzzlePiece> pieces;
    int32_t selected = 0;
    float cellSize = 0;
    std::array<uint8_t, CellCount> cells{};
};
