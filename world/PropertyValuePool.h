#pragma once
// Storage for single property values. Most properties hold one value, so those values come from
// 512-slot blocks instead of separate allocations. A slot is the value followed by a word
// holding its block's index, so a slot finds its block on release. A block's storage is
// returned as soon as its last slot is released; the block record stays for reuse.
#include <cstdint>
#include <vector>

class PropertyValuePool {
public:
    static constexpr uint32_t SlotsPerBlock = 512;

    explicit PropertyValuePool(uint32_t valueSize);
    ~PropertyValuePool();
    PropertyValuePool(const PropertyValuePool&) = delete;
    PropertyValuePool& operator=(const PropertyValuePool&) = delete;

    // A zeroed value of the pool's size, aligned for pointers.
    void* Allocate();
    // Returns a value from Allocate of this pool; null is ignored.
    void Release(void* value);

    uint32_t GetValueSize() const { return valueSize; }
    uint32_t GetBlockCount() const { return static_cast<uint32_t>(blocks.size()); }
    bool BlockHasStorage(uint32_t block) const { return blocks[block].storage != nullptr; }
    uint32_t GetUsedSlots(uint32_t block) const { return blocks[block].used; }
    // True when the value lies inside its block's storage, on a slot boundary.
    bool Owns(const void* value) const;

private:
    struct Block {
        uint8_t* storage = nullptr;
        int32_t freeHead = -1;   // slot index of the first free slot, -1 when none
        uint32_t used = 0;       // slots in use
        uint32_t nextUnused = 0; // first slot never handed out since the storage was made
    };

    uint8_t* Slot(const Block& block, uint32_t index) const {
        return block.storage + index * slotSize;
    }

    uint32_t valueSize;
    uint32_t slotSize;
    std::vector<Block> blocks;
    std::vector<uint32_t> openBlocks; // blocks with a free slot; the last is used first
};
