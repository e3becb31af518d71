#include "tools/lib/Etc1Block.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int ModifierTables = 8;
// The two magnitudes of each codeword's modifiers; a pixel index picks +small, +large,
// -small or -large.
constexpr int Modifiers[ModifierTables][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                              {18, 60}, {24, 80}, {33, 106}, {47, 183}};
constexpr int PixelIndices = 4;
constexpr int BaseLevels = 32; // 5-bit base colour channels of the differential mode
constexpr uint8_t DifferentialBit = 0x02;

int Modifier(int table, int index) {
    const int magnitude = Modifiers[table][index & 1];
    return index & 2 ? -magnitude : magnitude;
}

int Expand5(int value) {
    return value << 3 | value >> 2;
}

int Decoded(int base, int table, int index) {
    return std::clamp(Expand5(base) + Modifier(table, index), 0, 255);
}

// The 5-bit base nearest to target under one modifier, and its squared error.
int NearestBase(uint8_t target, int table, int index, int& error) {
    int best = 0;
    error = INT_MAX;
    for (int base = 0; base < BaseLevels; ++base) {
        const int d = Decoded(base, table, index) - target;
        if (d * d < error) {
            error = d * d;
            best = base;
        }
    }
    return best;
}

} // namespace

std::array<uint8_t, Etc1BlockBytes> SolidEtc1Block(Rgba8 colour) {
    int bestError = INT_MAX;
    int bestTable = 0, bestIndex = 0, bestBase[3] = {0, 0, 0};
    const uint8_t targets[3] = {colour.r, colour.g, colour.b};
    for (int table = 0; table < ModifierTables; ++table) {
        for (int index = 0; index < PixelIndices; ++index) {
            int base[3], total = 0;
            for (int c = 0; c < 3; ++c) {
                int error;
                base[c] = NearestBase(targets[c], table, index, error);
                total += error;
            }
            if (total < bestError) {
                bestError = total;
                bestTable = table;
                bestIndex = index;
                std::copy(base, base + 3, bestBase);
            }
        }
    }
    // Differential mode with a zero delta: both halves share the base colour and codeword.
    std::array<uint8_t, Etc1BlockBytes> block{};
    for (int c = 0; c < 3; ++c) block[c] = uint8_t(bestBase[c] << 3);
    block[3] = uint8_t(bestTable << 5 | bestTable << 2 | DifferentialBit);
    const uint8_t high = bestIndex & 2 ? 0xFF : 0x00;
    const uint8_t low = bestIndex & 1 ? 0xFF : 0x00;
    block[4] = block[5] = high;
    block[6] = block[7] = low;
    return block;
}

Rgba8 DecodeSolidEtc1Block(const std::array<uint8_t, Etc1BlockBytes>& block) {
    // The top-left pixel: first half, index bits 0 of the two index words.
    const bool differential = block[3] & DifferentialBit;
    const int table = block[3] >> 5;
    const int index = (block[5] & 1) << 1 | (block[7] & 1);
    uint8_t channels[3];
    for (int c = 0; c < 3; ++c) {
        const int base = differential ? Expand5(block[c] >> 3) : (block[c] >> 4) * 17;
        channels[c] = uint8_t(std::clamp(base + Modifier(table, index), 0, 255));
    }
    return Rgba8{channels[0], channels[1], channels[2], 255};
}
