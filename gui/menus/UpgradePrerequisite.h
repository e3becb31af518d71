#pragma once
// Which upgrade cell a locked cell waits for: the first cell on its requirement path that can
// be bought now.
#include <cstdint>

class WeaponDef;

namespace upgrade_prerequisite {
constexpr int32_t None = -1;
// The code (kind x 5 + level) of the first buyable cell for the locked cell (kind, level):
// the cell before it in its row first, then its requirement codes in order; when none of
// those is buyable, the same search from each of them, depth first. Each cell is searched
// once, so requirement data with a cycle still ends. None when no cell is buyable.
int32_t Find(const WeaponDef& def, const int32_t (&levels)[4], int32_t kind, int32_t level);
} // namespace upgrade_prerequisite
