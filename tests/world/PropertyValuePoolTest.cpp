/*
 * Checks a pool that hands out value slots of one size from blocks of 512, and the entity
 * properties that draw on it. A block gives its storage back when its last slot is released, but
 * stays in the block count and is filled again later.
 */
#include "world/PropertyValuePool.h"
#include "world/EntityProperty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Counts only blocks that hold memory, as GetBlockCount also includes the emptied ones.
uint32_t BlocksWithStorage(const PropertyValuePool& pool) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < pool.GetBlockCount(); ++i) n += pool.BlockHasStorage(i) ? 1 : 0;
    return n;
}

} // namespace

TEST(PropertyValuePool, FillsBlocksOf512AndReturnsEmptyBlocksStorage) {
    PropertyValuePool pool(sizeof(PropertyScalar));
    std::vector<void*> values;
    for (int i = 0; i < 513; ++i) values.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.GetUsedSlots(0), 512u);
    EXPECT_EQ(pool.GetUsedSlots(1), 1u);
    for (void* v : values) EXPECT_TRUE(pool.Owns(v));

    for (void* v : values) pool.Release(v);
    EXPECT_EQ(BlocksWithStorage(pool), 0u);
    EXPECT_EQ(pool.GetBlockCount(), 2u);

    // A block whose storage was returned hands out slots from its start again: every value of a
    // second full round lies inside its block, and writing it whole stays in bounds.
    values.clear();
    // 1030 is 512 + 512 + 6: the two emptied blocks fill up again and a third is added.
    for (int i = 0; i < 1030; ++i) {
        void* v = pool.Allocate();
        ASSERT_TRUE(pool.Owns(v)) << i;
        std::memset(v, 0xAB, pool.GetValueSize());
        values.push_back(v);
    }
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    for (void* v : values) pool.Release(v);
    EXPECT_EQ(BlocksWithStorage(pool), 0u);
}

TEST(PropertyValuePool, ReusesFreedSlotsZeroed) {
    PropertyValuePool pool(16);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    std::memset(a, 0x5A, 16);
    // b is still in use, so the block keeps its storage and the next allocation gets this very
    // slot.
    pool.Release(a);
    void* c = pool.Allocate();
    EXPECT_EQ(c, a);
    const uint8_t* bytes = static_cast<const uint8_t*>(c);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
    pool.Release(b);
    pool.Release(c);
    pool.Release(nullptr);
    EXPECT_EQ(BlocksWithStorage(pool), 0u);
}

TEST(PropertyValuePool, SingleFloatPropertiesShareTheScalarPool) {
    PropertyValuePool& pool = EntityProperty::ScalarPool();
    uint32_t before = BlocksWithStorage(pool);
    // The pool is shared by all single scalar properties, so a value left over from elsewhere
    // would upset the counts below.
    ASSERT_EQ(before, 0u) << "no single scalar value may be alive between tests";
    {
        std::vector<EntityProperty> properties(513);
        for (EntityProperty& p : properties) p.Allocate(uint8_t(EntityPropertyType::Float), 1);
        EXPECT_EQ(BlocksWithStorage(pool), 2u);
    }
    EXPECT_EQ(BlocksWithStorage(pool), 0u);
    // The first 513 properties gave their slots back when their vector went, so these run on
    // refilled blocks.
    std::vector<EntityProperty> again(513);
    for (EntityProperty& p : again) {
        p.Allocate(uint8_t(EntityPropertyType::Float), 1);
        ASSERT_TRUE(pool.Owns(p.GetScalar(0)));
        p.GetScalar(0)->f = 1.5f;
    }
}
