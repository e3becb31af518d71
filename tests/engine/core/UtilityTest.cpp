/*
 * Checks integer-to-text conversion across radixes, and that the time functions take their values
 * from whichever clock a TestClock has installed.
 */
#include "engine/core/Utility.h"

#include "engine/core/System.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

TEST(IntToStringRadix, Conversions) {
    struct Case {
        int32_t value;
        int radix;
        const char* text;
    } cases[] = {{255, 16, "ff"}, {-10, 2, "-1010"},      {0, 7, "0"}, {INT_MIN, 10, "-2147483648"},
                 {35, 36, "z"},   {INT_MAX, 36, "zik0zj"}};
    for (const Case& c : cases) {
        // The longest text an int32_t can need is 34 bytes: a sign, 32 binary digits and the
        // terminator.
        char buffer[40] = {};
        EXPECT_EQ(IntToStringRadix(c.value, buffer, c.radix), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(IntToStringRadix, InvalidRadixWritesNothing) {
    char buffer[8] = {};
    EXPECT_EQ(IntToStringRadix(5, buffer, 1), nullptr);
    EXPECT_EQ(IntToStringRadix(5, buffer, 37), nullptr);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Clock, TimeFunctionsReadTheInstalledClock) {
    TestClock clock(12, 345678);
    EXPECT_EQ(System::GetTimeMs(), 12345);
    int32_t seconds = 0, microseconds = 0;
    EXPECT_EQ(GetTimeOfDay(&seconds, &microseconds), 0);
    EXPECT_EQ(seconds, 12);
    EXPECT_EQ(microseconds, 345678);
    // 12.345678 s plus 40 ms is 12385.678 ms, and the fraction is dropped.
    clock.AdvanceMs(40);
    EXPECT_EQ(System::GetTimeMs(), 12385);
}

TEST(Clock, MillisecondsDoNotOverflowThirtyTwoBits) {
    TestClock clock(4000000000LL, 999999);
    // 4000000000 * 1000 + 999 (999999 microseconds truncated, not rounded up) is far beyond the
    // 32-bit range.
    EXPECT_EQ(System::GetTimeMs(), 4000000000999LL);
}
