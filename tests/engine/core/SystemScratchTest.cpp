#include "engine/core/System.h"

#include <gtest/gtest.h>

TEST(SystemScratch, BuffersGrowInStepsOfEight) {
    constexpr uint32_t kIndex = 9;
    System::FreeScratchBuffer(kIndex);
    EXPECT_EQ(System::GetScratchBuffer(kIndex, 0), nullptr);
    void* first = System::GetScratchBuffer(kIndex, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(System::GetScratchBufferSize(kIndex), 104u);
    EXPECT_EQ(System::GetScratchBuffer(kIndex, 104), first);
    EXPECT_EQ(System::GetScratchBuffer(kIndex, 0), first);
    System::GetScratchBuffer(kIndex, 105);
    EXPECT_EQ(System::GetScratchBufferSize(kIndex), 112u);
    System::FreeScratchBuffer(kIndex);
    EXPECT_EQ(System::GetScratchBufferSize(kIndex), 0u);
    EXPECT_EQ(System::GetScratchBuffer(kIndex, 0), nullptr);

    EXPECT_EQ(System::GetScratchBuffer(System::kScratchBufferCount, 8), nullptr);
    System::FreeScratchBuffer(System::kScratchBufferCount);
}
