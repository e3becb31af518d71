/*
 * Checks that scratch buffers round requests up to a multiple of eight, are reused while large
 * enough, and vanish when freed.
 */
#include "engine/core/System.h"

#include <gtest/gtest.h>

TEST(SystemScratch, BuffersGrowInStepsOfEight) {
    constexpr uint32_t Index = 9;
    // Makes the null result below independent of what ran earlier in the process.
    System::FreeScratchBuffer(Index);
    EXPECT_EQ(System::GetScratchBuffer(Index, 0), nullptr);
    void* first = System::GetScratchBuffer(Index, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(System::GetScratchBufferSize(Index), 104u);
    EXPECT_EQ(System::GetScratchBuffer(Index, 104), first);
    EXPECT_EQ(System::GetScratchBuffer(Index, 0), first);
    // 105 no longer fits into 104, so the buffer grows to 112.
    System::GetScratchBuffer(Index, 105);
    EXPECT_EQ(System::GetScratchBufferSize(Index), 112u);
    System::FreeScratchBuffer(Index);
    EXPECT_EQ(System::GetScratchBufferSize(Index), 0u);
    EXPECT_EQ(System::GetScratchBuffer(Index, 0), nullptr);

    // The count is one past the last valid index.
    EXPECT_EQ(System::GetScratchBuffer(System::ScratchBufferCount, 8), nullptr);
    System::FreeScratchBuffer(System::ScratchBufferCount);
}
