/*
 * Helpers that shorten a file's bytes or append filler computed from a position.
 */
#include "tools/lib/TextureWriting.h"

void CutFileShort(std::vector<uint8_t>& bytes, std::optional<size_t> size) {
    // Can only shrink: an absent or larger size changes nothing.
    if (size && *size < bytes.size()) bytes.resize(*size);
}

void AppendRepeated(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& unit, size_t size) {
    if (unit.empty()) return;
    bytes.reserve(bytes.size() + size);
    // The last copy of the unit may be partial.
    for (size_t i = 0; i < size; ++i) bytes.push_back(unit[i % unit.size()]);
}

void AppendOpaqueBlocks(std::vector<uint8_t>& bytes, size_t count, size_t level) {
    bytes.reserve(bytes.size() + count);
    // Wraps at 256; level 0 starts 1, 8, 15 and level 1 starts 32, 39.
    for (size_t i = 0; i < count; ++i) bytes.push_back(uint8_t(i * 7 + level * 31 + 1));
}
