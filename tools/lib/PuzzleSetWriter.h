#pragma once
// Builds the lock puzzle's set entries byte by byte, independently of the engine's reader: 20
// little-endian 16-bit byte counts, then each puzzle's 5-byte block records {column, row,
// horizontal, key, length}; and the "mglock" pack of such entries ("<s>_moves.data", s from 1).
// Damaged sets come from the byte-count override and from cutting the bytes.
#include "tools/lib/DataPackWriter.h"

#include <cstdint>
#include <optional>
#include <vector>

struct PuzzleBlockValues {
    int32_t column = 0;
    int32_t row = 0;
    int32_t length = 2;
    bool horizontal = false;
    bool key = false;
};

struct PuzzleSetDescription {
    static constexpr size_t PuzzleCount = 20;
    std::vector<PuzzleBlockValues> puzzles[PuzzleCount];
    // Writes this byte count for a puzzle instead of 5 per block (the blocks stay as they are).
    std::optional<uint16_t> byteCountOverride[PuzzleCount];
};

std::vector<uint8_t> BuildPuzzleSet(const PuzzleSetDescription& set);

// The ways a set entry can be damaged, each a file the reader must refuse whole.
enum class PuzzleSetDamage {
    Cut,          // the last block record lacks its last bytes
    Overlong,     // a byte after the blocks that the header does not declare
    OffTheBoard,  // a block at column 6
    TooManyBlocks // a puzzle of 26 blocks
};
// A valid set of sample puzzles, damaged that way.
std::vector<uint8_t> BuildDamagedPuzzleSet(PuzzleSetDamage damage);
// A pack of sets, the first as "1_moves.data".
DataPackWriter BuildPuzzlePack(const std::vector<PuzzleSetDescription>& sets);
// The 80 sets of a full pack from a few puzzles: set s (from 0) holds the puzzles from index s
// on, in turn, so that neighbouring sets differ.
std::vector<PuzzleSetDescription>
FillPuzzleSets(const std::vector<std::vector<PuzzleBlockValues>>& puzzles, size_t setCount = 80);
// A small solvable puzzle: the key block (length 2) at row 2 from column 0, a vertical block of
// 3 at column 3 from row 0 that blocks it, and a horizontal block of 2 at row 5.
std::vector<PuzzleBlockValues> SamplePuzzle();
