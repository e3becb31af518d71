#pragma once
// The lock puzzle's sets: each set holds 20 sliding-block puzzles of at most 25 blocks on a
// 6 x 6 board. A set is one entry "<s>_moves.data" (s from 1) of the pack "mglock": 20
// little-endian 16-bit byte counts, one per puzzle, then the puzzles' 5-byte block records back
// to back, each {column, row, horizontal, key, length}.
#include <array>
#include <cstdint>
#include <vector>

class DataReader;

struct PuzzleBlock {
    int32_t column = 0;
    int32_t row = 0;
    int32_t length = 2;
    bool horizontal = false;
    bool key = false;
};

struct Puzzle {
    std::vector<PuzzleBlock> blocks;
};

struct PuzzleSet {
    static constexpr int32_t PuzzleCount = 20;
    std::array<Puzzle, PuzzleCount> puzzles;
};

namespace PuzzleData {
constexpr int32_t SetCount = 80;
constexpr int32_t BoardSize = 6;
constexpr int32_t MaxBlocks = 25;
constexpr uint32_t RecordBytes = 5;
constexpr uint32_t HeaderBytes = 2 * PuzzleSet::PuzzleCount;
constexpr const char* PackName = "mglock";
constexpr const char* EntryFormat = "%d_moves.data";

// Reads one set. A byte count that is not a multiple of 5 loses its remainder (12 bytes are 2
// blocks, and the next puzzle starts 12 bytes on). The set is checked whole: a file whose length
// is not the header's, a puzzle of more than 25 blocks or a block off the board (column and row
// 0..5, length 2 or 3) leaves all 20 puzzles empty with one log line and returns false.
bool ReadSet(DataReader& reader, PuzzleSet& out);
// Whether every block fits the board: length 2 or 3, its cells on the board, except that the
// key block (horizontal) may reach column 6. On false, names the fault in a log line.
bool CheckPuzzle(const Puzzle& puzzle);
// The 80 sets of a pack; a missing pack, a missing entry or a damaged one leaves those sets
// empty, with one log line each.
std::vector<PuzzleSet> LoadTable(const char* packName = PackName);
} // namespace PuzzleData
