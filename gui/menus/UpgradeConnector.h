#pragma once
// The connectors of the weapon upgrade grid: a path of sprite pieces, one per step, from a
// point beside the source cell to the target cell, steering round the other cells. The walk
// only computes the pieces; the menu paints them.
#include <cstdint>
#include <vector>

class WeaponDef;

struct CellRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct ConnectorPiece {
    int32_t frame = 0;
    int32_t x = 0, y = 0;
    // The last piece of a walk cut at its step limit is painted at the point times the
    // integer GUI scale (a float paint); every other piece at the point itself.
    bool scaled = false;
    bool operator==(const ConnectorPiece&) const = default;
};

namespace upgrade_connector {
constexpr int32_t Step = 5;
constexpr int32_t StepLimit = 100;
// Met pieces: a row, a column and the four corners (named by the two sides of the point they
// join); an unmet connector uses the frame UnmetOffset lower.
constexpr int32_t RowFrame = 93;
constexpr int32_t ColumnFrame = 94;
constexpr int32_t RightLowerFrame = 95;
constexpr int32_t LeftLowerFrame = 96;
constexpr int32_t RightUpperFrame = 97;
constexpr int32_t LeftUpperFrame = 98;
constexpr int32_t UnmetOffset = 10;
// The arrowheads an unmet connector ends with, by the direction of its last move.
constexpr int32_t ArrowUp = 89;
constexpr int32_t ArrowRight = 90;
constexpr int32_t ArrowDown = 91;
constexpr int32_t ArrowLeft = 92;
// The frame painted where a walk stops at its step limit.
constexpr int32_t CutFrame = 93;

// Appends the pieces of the connector from cells[from] to cells[to] (w and h the size of the
// target's frame record, step the walk's step in GUI units) to out. guiScale multiplies the
// point of a cut walk's last piece. Indices outside cells or a step below 1 add nothing.
void Walk(const std::vector<CellRect>& cells, int32_t from, int32_t to, int32_t w, int32_t h,
          int32_t step, bool unmet, int32_t guiScale, std::vector<ConnectorPiece>& out);

// Every connector of a weapon's grid in drawing order: for each cell the connectors from its
// requirements, then the one to the next cell of its row. levels are the slot's upgrade
// levels by kind; a connector is met when its source cell is owned. A blade (weapon type 9)
// has one row of five cells; the other weapons twenty. Cells missing from the list are
// skipped.
void WalkGrid(const WeaponDef& def, const int32_t (&levels)[4], const std::vector<CellRect>& cells,
              int32_t w, int32_t h, int32_t guiScale, std::vector<ConnectorPiece>& out);
} // namespace upgrade_connector
