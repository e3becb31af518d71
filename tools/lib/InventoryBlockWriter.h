#pragma once
// Writes the inventory's block of the player's common record: per registered entry (no count
// first) its units, free time left and stamp; coins, cash and capacity; the stack count and
// each stack as an item name and its units. Damaged variants: a stack count of one's own, and
// the bytes cut anywhere.
#include "tools/lib/StreamWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct InventoryBlockEntry {
    int32_t owned = 0;
    int32_t freeTimeLeft = 0;
    int32_t stamp = 0;
};

struct InventoryBlockStack {
    std::string item;
    int32_t owned = 0;
};

class InventoryBlockWriter {
public:
    std::vector<InventoryBlockEntry> entries;
    int32_t coins = 0;
    int32_t cash = 0;
    int32_t capacity = 5;
    std::vector<InventoryBlockStack> stacks;
    // Written instead of the number of stacks.
    std::optional<int32_t> stackCountOverride;

    std::vector<uint8_t> Bytes() const;
    // The first count bytes: a block cut off there.
    std::vector<uint8_t> Cut(size_t count) const;
    // The byte offset of the stack count.
    size_t StackCountOffset() const { return entries.size() * 12 + 12; }
};
