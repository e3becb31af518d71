// makelock <lock.json> <mglock>: writes the lock puzzle's pack of 80 move files from a few
// puzzles, each a list of blocks [column, row, length, "h" or "v"] with an optional fifth
// element "key" for the block that has to leave through the right edge:
//
//   { "puzzles": [ [[0, 2, 2, "h", "key"], [3, 0, 3, "v"]], ... ] }
//
// Set s (from 0) holds the puzzles from index s on, in turn. Every set is read back through the
// game's own reader, so that a block off the board fails here and not in the game.
#include "engine/core/DataReader.h"
#include "engine/core/MemoryStream.h"
#include "gui/PuzzleSet.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/PuzzleSetWriter.h"

#include <stdexcept>

namespace {

PuzzleBlockValues ReadBlock(const Json::Value& value, const std::string& where) {
    if (!value.isArray() || value.size() < 4 || value.size() > 5)
        throw std::runtime_error(where + ": [column, row, length, \"h\" or \"v\"(, \"key\")]");
    PuzzleBlockValues block;
    block.column = JsonInt(value[0], where + "[0]", 0, PuzzleData::BoardSize - 1);
    block.row = JsonInt(value[1], where + "[1]", 0, PuzzleData::BoardSize - 1);
    block.length = JsonInt(value[2], where + "[2]", 2, 3);
    const std::string axis = JsonText(value[3], where + "[3]");
    if (axis != "h" && axis != "v") throw std::runtime_error(where + "[3]: \"h\" or \"v\"");
    block.horizontal = axis == "h";
    if (value.size() == 5) {
        if (JsonText(value[4], where + "[4]") != "key")
            throw std::runtime_error(where + "[4]: only \"key\" may follow");
        block.key = true;
    }
    return block;
}

std::string Build(const Json::Value& source, const std::string& output) {
    const Json::Value& list = JsonList(source, "puzzles", "lock");
    std::vector<std::vector<PuzzleBlockValues>> puzzles;
    for (Json::ArrayIndex p = 0; p < list.size(); ++p) {
        const std::string where = "puzzles[" + std::to_string(p) + "]";
        if (!list[p].isArray() || list[p].size() > Json::ArrayIndex(PuzzleData::MaxBlocks))
            throw std::runtime_error(where + ": a list of at most 25 blocks");
        std::vector<PuzzleBlockValues>& blocks = puzzles.emplace_back();
        for (Json::ArrayIndex b = 0; b < list[p].size(); ++b)
            blocks.push_back(ReadBlock(list[p][b], where + "[" + std::to_string(b) + "]"));
    }
    if (puzzles.empty()) throw std::runtime_error("puzzles: at least one puzzle");
    const std::vector<PuzzleSetDescription> sets = FillPuzzleSets(puzzles, PuzzleData::SetCount);
    for (size_t s = 0; s < sets.size(); ++s) {
        const std::vector<uint8_t> bytes = BuildPuzzleSet(sets[s]);
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), "set");
        stream.Open();
        DataReader reader(stream, "set");
        PuzzleSet read;
        if (!PuzzleData::ReadSet(reader, read))
            throw std::runtime_error("set " + std::to_string(s + 1) + " does not read back");
    }
    if (!BuildPuzzlePack(sets).Save(output)) throw std::runtime_error("cannot write " + output);
    return std::to_string(sets.size()) + " move files of " + std::to_string(puzzles.size()) +
           " puzzles";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makelock", Build);
}
