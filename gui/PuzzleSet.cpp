#include "gui/PuzzleSet.h"

#include "engine/core/DataPack.h"
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace {

// Whether a block's cells lie on the board; the key block (horizontal) may reach the column
// just past the right edge, which is where it leaves.
bool FitsBoard(const PuzzleBlock& block) {
    if (block.length != 2 && block.length != 3) return false;
    if (block.key && !block.horizontal) return false;
    const int32_t lastColumn = block.key ? PuzzleData::BoardSize : PuzzleData::BoardSize - 1;
    const int32_t endColumn = block.column + (block.horizontal ? block.length - 1 : 0);
    const int32_t endRow = block.row + (block.horizontal ? 0 : block.length - 1);
    return block.column >= 0 && block.row >= 0 && block.column < PuzzleData::BoardSize &&
           block.row < PuzzleData::BoardSize && endColumn <= lastColumn &&
           endRow <= PuzzleData::BoardSize - 1;
}

} // namespace

namespace PuzzleData {

bool ReadSet(DataReader& reader, PuzzleSet& out) {
    out = PuzzleSet{};
    uint16_t byteCounts[PuzzleSet::PuzzleCount] = {};
    uint32_t declared = 0;
    for (uint16_t& count : byteCounts) {
        if (!reader.U16(count)) return false;
        declared += count;
    }
    // The file must be exactly as long as its header says: shorter is cut, longer is not a
    // file of this format.
    if (reader.Remaining() != declared)
        return reader.Fail("%s: header declares %u bytes of blocks, the file holds %u, set left "
                           "empty",
                           reader.GetName().c_str(), declared, reader.Remaining());
    PuzzleSet read;
    uint32_t offset = HeaderBytes;
    for (int32_t p = 0; p < PuzzleSet::PuzzleCount; ++p) {
        // A byte count that is not a multiple of 5 loses its remainder; the next puzzle still
        // starts after all of its bytes.
        const uint32_t blocks = byteCounts[p] / RecordBytes;
        if (blocks > uint32_t(MaxBlocks))
            return reader.Fail("%s: puzzle %d has %u blocks (at most %d), set left empty",
                               reader.GetName().c_str(), p, blocks, MaxBlocks);
        if (!reader.Seek(offset)) return false;
        std::vector<PuzzleBlock>& list = read.puzzles[size_t(p)].blocks;
        list.reserve(blocks);
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t record[RecordBytes];
            if (!reader.Bytes(record, RecordBytes)) return false;
            // The file's order is column, row, horizontal, key, length.
            PuzzleBlock block;
            block.column = record[0];
            block.row = record[1];
            block.horizontal = record[2] == 1;
            block.key = record[3] == 1;
            block.length = record[4];
            if (!FitsBoard(block))
                return reader.Fail("%s: puzzle %d block %u (column %d row %d length %d) is not "
                                   "on the board, set left empty",
                                   reader.GetName().c_str(), p, b, block.column, block.row,
                                   block.length);
            list.push_back(block);
        }
        offset += byteCounts[p];
    }
    out = std::move(read);
    return true;
}

bool CheckPuzzle(const Puzzle& puzzle) {
    if (puzzle.blocks.size() > size_t(MaxBlocks)) {
        LogPrintf("gui: puzzle of %zu blocks (at most %d)", puzzle.blocks.size(), MaxBlocks);
        return false;
    }
    for (size_t i = 0; i < puzzle.blocks.size(); ++i) {
        const PuzzleBlock& block = puzzle.blocks[i];
        if (!FitsBoard(block)) {
            LogPrintf("gui: puzzle block %zu (column %d row %d length %d%s) is not on the board", i,
                      block.column, block.row, block.length, block.key ? ", key" : "");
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
            // A damaged set names its fault in the reader's one log line.
            ReadSet(reader, table[size_t(s)]);
        }
        pack.CloseEntry();
    }
    pack.Close();
    return table;
}

} // namespace PuzzleData
