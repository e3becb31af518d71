/*
 * Hands out zeroed values of one fixed size from blocks of slots. Each slot ends with the index of
 * its block, which lets Release find the block without a search. openBlocks lists the blocks with
 * a slot to give, and entries of blocks are not removed, so stored indexes stay right.
 */
#include "world/PropertyValuePool.h"

#include "engine/core/Memory.h"

#include <cstring>

namespace {

constexpr uint32_t Align = alignof(void*);

uint32_t RoundUp(uint32_t n, uint32_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

// At least 4 bytes, because a released slot keeps the free-list link in its value. With 8-byte
// pointers, size 10 gives a value of 16 and a slot of 24.
PropertyValuePool::PropertyValuePool(uint32_t size)
    : valueSize(RoundUp(size < 4 ? 4 : size, Align)),
      slotSize(RoundUp(valueSize + sizeof(uint32_t), Align)) {
    blocks.reserve(1024);
}

PropertyValuePool::~PropertyValuePool() {
    for (Block& block : blocks) MemFree(block.storage);
}

void* PropertyValuePool::Allocate() {
    if (openBlocks.empty()) {
        blocks.push_back(Block{});
        openBlocks.push_back(static_cast<uint32_t>(blocks.size() - 1));
    }
    uint32_t index = openBlocks.back();
    Block& block = blocks[index];
    uint8_t* slot;
    if (block.freeHead < 0) {
        if (block.storage == nullptr)
            block.storage = static_cast<uint8_t*>(MemAlloc(size_t(SlotsPerBlock) * slotSize));
        slot = Slot(block, block.nextUnused++);
        // Written once, on first use; the clearing below stops short of it, so it survives reuse.
        std::memcpy(slot + valueSize, &index, sizeof index);
    } else {
        slot = Slot(block, static_cast<uint32_t>(block.freeHead));
        // The link must be read before the value is cleared.
        std::memcpy(&block.freeHead, slot, sizeof block.freeHead);
    }
    std::memset(slot, 0, valueSize);
    if (++block.used == SlotsPerBlock) openBlocks.pop_back();
    return slot;
}

void PropertyValuePool::Release(void* value) {
    if (value == nullptr) return;
    uint8_t* slot = static_cast<uint8_t*>(value);
    uint32_t index;
    std::memcpy(&index, slot + valueSize, sizeof index);
    Block& block = blocks[index];
    // Tested before the count drops: a full block had left openBlocks and now has room again.
    if (block.used == SlotsPerBlock) openBlocks.push_back(index);
    std::memcpy(slot, &block.freeHead, sizeof block.freeHead);
    block.freeHead = static_cast<int32_t>((slot - block.storage) / slotSize);
    if (--block.used == 0) {
        // Handing out restarts at the first slot of the next storage, whose free list is empty.
        MemFree(block.storage);
        block.storage = nullptr;
        block.freeHead = -1;
        block.nextUnused = 0;
    }
}

bool PropertyValuePool::Owns(const void* value) const {
    const uint8_t* p = static_cast<const uint8_t*>(value);
    for (const Block& block : blocks) {
        if (block.storage == nullptr) continue;
        // Inside a block, the address must be the start of a slot that has been handed out since
        // the storage was allocated.
        if (p >= block.storage && p < block.storage + size_t(SlotsPerBlock) * slotSize)
            return (p - block.storage) % slotSize == 0 &&
                   uint32_t((p - block.storage) / slotSize) < block.nextUnused;
    }
    return false;
}
