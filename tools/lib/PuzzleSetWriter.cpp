/*
 * Turns puzzle descriptions into set entries and packs, and makes samples and damaged variants of
 * them. An entry is a header of byte counts followed by the blocks of all puzzles back to back, so
 * those counts alone tell where one puzzle ends. Damage is done either to the description before
 * it is built or to the finished bytes.
 */
#include "tools/lib/PuzzleSetWriter.h"

#include <string>

std::vector<uint8_t> BuildPuzzleSet(const PuzzleSetDescription& set) {
    std::vector<uint8_t> out;
    for (size_t p = 0; p < PuzzleSetDescription::PuzzleCount; ++p) {
        // Three blocks give 15, stored as the bytes 15 and 0.
        const uint16_t count =
            set.byteCountOverride[p].value_or(static_cast<uint16_t>(set.puzzles[p].size() * 5));
        out.push_back(static_cast<uint8_t>(count & 0xFF));
        out.push_back(static_cast<uint8_t>(count >> 8));
    }
    for (const std::vector<PuzzleBlockValues>& puzzle : set.puzzles) {
        for (const PuzzleBlockValues& block : puzzle) {
            out.push_back(static_cast<uint8_t>(block.column));
            out.push_back(static_cast<uint8_t>(block.row));
            out.push_back(block.horizontal ? 1 : 0);
            out.push_back(block.key ? 1 : 0);
            out.push_back(static_cast<uint8_t>(block.length));
        }
    }
    return out;
}

std::vector<uint8_t> BuildDamagedPuzzleSet(PuzzleSetDamage damage) {
    PuzzleSetDescription set;
    for (std::vector<PuzzleBlockValues>& puzzle : set.puzzles) puzzle = SamplePuzzle();
    switch (damage) {
    case PuzzleSetDamage::Cut: {
        std::vector<uint8_t> bytes = BuildPuzzleSet(set);
        // This removes the key and length bytes of the last block in the last puzzle, while the
        // header still declares them.
        bytes.resize(bytes.size() - 2);
        return bytes;
    }
    case PuzzleSetDamage::Overlong: {
        std::vector<uint8_t> bytes = BuildPuzzleSet(set);
        bytes.push_back(0);
        return bytes;
    }
    case PuzzleSetDamage::OffTheBoard:
        set.puzzles[11].push_back({6, 0, 2, false, false});
        break;
    case PuzzleSetDamage::TooManyBlocks:
        // The header agrees with the blocks here, at 26 x 5 = 130 bytes, so the byte count does
        // not give the damage away.
        set.puzzles[5].assign(26, {0, 0, 2, true, false});
        break;
    }
    return BuildPuzzleSet(set);
}

std::vector<PuzzleSetDescription>
FillPuzzleSets(const std::vector<std::vector<PuzzleBlockValues>>& puzzles, size_t setCount) {
    std::vector<PuzzleSetDescription> sets(setCount);
    // Returns sets without blocks, and keeps the modulo below from dividing by zero.
    if (puzzles.empty()) return sets;
    for (size_t s = 0; s < setCount; ++s)
        for (size_t p = 0; p < PuzzleSetDescription::PuzzleCount; ++p)
            sets[s].puzzles[p] = puzzles[(s + p) % puzzles.size()];
    return sets;
}

DataPackWriter BuildPuzzlePack(const std::vector<PuzzleSetDescription>& sets) {
    DataPackWriter pack;
    for (size_t s = 0; s < sets.size(); ++s)
        pack.Add(std::to_string(s + 1) + "_moves.data", BuildPuzzleSet(sets[s]));
    return pack;
}

std::vector<PuzzleBlockValues> SamplePuzzle() {
    return {{0, 2, 2, true, true}, {3, 0, 3, false, false}, {0, 5, 2, true, false}};
}
