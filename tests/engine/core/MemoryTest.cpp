/*
 * Checks allocation helpers that zero the bytes they add, their raw counterparts, and video memory
 * hooks that return what they are given. Reallocation takes the old size from the caller.
 */
#include "engine/core/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Memory, AllocZeroFillsAndFreeOfNullIsHarmless) {
    auto* block = static_cast<unsigned char*>(MemAlloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
    MemFree(block);
    MemFree(nullptr);
    // Whatever a request for zero bytes returns, MemFree must accept it.
    MemFree(MemAlloc(0));
}

TEST(Memory, ReallocZeroesOnlyTheAddedBytes) {
    auto* block = static_cast<unsigned char*>(MemAllocRaw(8));
    // A non-zero pattern tells kept bytes from cleared ones: growing from 8 to 16 must clear bytes
    // 8 to 15 and no others.
    memset(block, 0xAB, 8);
    block = static_cast<unsigned char*>(MemRealloc(block, 8, 16));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0xAB);
    for (int i = 8; i < 16; ++i) EXPECT_EQ(block[i], 0);
    block = static_cast<unsigned char*>(MemRealloc(block, 16, 8));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0xAB);
    MemFree(block);
}

TEST(Memory, RawReallocToZeroFreesAndReturnsNull) {
    void* block = MemReallocRaw(nullptr, 0, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(MemReallocRaw(block, 32, 0), nullptr); // a leak or double free would show under ASan
}

TEST(Memory, VideoMemoryHooksReturnTheirArgument) {
    EXPECT_EQ(OnVideoMemoryAlloc(4096), 4096u);
    EXPECT_EQ(OnVideoMemoryFree(123), 123u);
}
