#include "gui/PuzzleSet.h"

#include "engine/core/DataPack.h"
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"

#include <cstdio>

namespace PuzzleData {

bool ReadSet(DataReader& reader, PuzzleSet& out) {
    out = PuzzleSet{};
    uint16_t byteCounts[PuzzleSet::PuzzleCount] = {};
    for (uint16_t& count : byteCounts)
        if (!reader.U16(count)) return false;
    for (int32_t p = 0; p < PuzzleSet::PuzzleCount; ++p) {
        const uint32_t bytes = byteCounts[p];
        const uint32_t blocks = bytes / RecordBytes;
        if (bytes % RecordBytes != 0 || blocks > uint32_t(MaxBlocks)) {
            LogPrintf("gui: puzzle %d has %u bytes of blocks (not up to %d records of %u), "
                      "left empty",
                      p, bytes, MaxBlocks, RecordBytes);
            if (!reader.Skip(bytes)) {
                out = PuzzleSet{};
                return false;
            }
            continue;
        }
        std::vector<PuzzleBlock>& list = out.puzzles[size_t(p)].blocks;
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t record[RecordBytes];
            if (!reader.Bytes(record, RecordBytes)) {
                out = PuzzleSet{};
                return false;
            }
            // The file's order is column, row, horizontal, key, length.
            PuzzleBlock block;
            block.column = record[0];
            block.row = record[1];
            block.horizontal = record[2] != 0;
            block.key = record[3] != 0;
            block.length = record[4];
            list.push_back(block);
        }
    }
    return true;
}

bool CheckPuzzle(const Puzzle& puzzle) {
    if (puzzle.blocks.size() > size_t(MaxBlocks)) {
        LogPrintf("gui: puzzle of %zu blocks (at most %d)", puzzle.blocks.size(), MaxBlocks);
        return false;
    }
    for (size_t i = 0; i < puzzle.blocks.size(); ++i) {
        const PuzzleBlock& block = puzzle.blocks[i];
        if (block.length != 2 && block.length != 3) {
            LogPrintf("gui: puzzle block %zu has length %d (2 or 3)", i, block.length);
            return false;
        }
        if (block.key && !block.horizontal) {
            LogPrintf("gui: puzzle key block %zu is vertical", i);
            return false;
        }
        // The key block may reach the column just past the right edge.
        const int32_t lastColumn = block.key ? BoardSize : BoardSize - 1;
        const int32_t endColumn = block.column + (block.horizontal ? block.length - 1 : 0);
        const int32_t endRow = block.row + (block.horizontal ? 0 : block.length - 1);
        if (block.column < 0 || block.row < 0 || endColumn > lastColumn || endRow > BoardSize - 1) {
            LogPrintf("gui: puzzle block %zu at column %d row %d leaves the board", i, block.column,
                      block.row);
            return false;
        }
    }
    return true;
}

std::vector<PuzzleSet> LoadTable(const char* packName) {
    std::vector<PuzzleSet> table(SetCount);
    DataPack pack;
    if (!pack.Open(packName)) {
        LogPrintf("gui: no puzzle pack %s", packName);
        return table;
    }
    for (int32_t s = 0; s < SetCount; ++s) {
        char name[32];
        std::snprintf(name, sizeof name, EntryFormat, s + 1);
        MemLinkStream* entry = pack.OpenEntryByName(PooledString(name));
        if (!entry) {
            LogPrintf("gui: puzzle pack %s lacks %s", packName, name);
            continue;
        }
        {
            DataReader reader(*entry, name);
            if (!ReadSet(reader, table[size_t(s)]))
                LogPrintf("gui: puzzle set %s is damaged, left empty", name);
        }
        pack.CloseEntry();
    }
    pack.Close();
    return table;
}

} // namespace PuzzleData
