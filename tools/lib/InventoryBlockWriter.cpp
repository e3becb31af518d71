/*
 * Serialises the public fields into one block in a fixed order, and Cut shortens that same result.
 */
#include "tools/lib/InventoryBlockWriter.h"

#include <algorithm>

std::vector<uint8_t> InventoryBlockWriter::Bytes() const {
    StreamWriter out;
    // StackCountOffset counts on this layout: three numbers per entry, then three totals before
    // the stack count.
    for (const InventoryBlockEntry& entry : entries) {
        out.S32(entry.owned);
        out.S32(entry.freeTimeLeft);
        out.S32(entry.stamp);
    }
    out.S32(coins);
    out.S32(cash);
    out.S32(capacity);
    // An override changes only this number; the stacks that follow are still all written.
    out.S32(stackCountOverride.value_or(int32_t(stacks.size())));
    for (const InventoryBlockStack& stack : stacks) {
        out.String(stack.item);
        out.S32(stack.owned);
    }
    return out.Data();
}

std::vector<uint8_t> InventoryBlockWriter::Cut(size_t count) const {
    std::vector<uint8_t> bytes = Bytes();
    bytes.resize(std::min(count, bytes.size()));
    return bytes;
}
