/*
 * Checks ParseInt32 at both ends of the 32-bit range, one step beyond each, and on text without a
 * number.
 */
#include "engine/core/IntegerText.h"

#include <gtest/gtest.h>

TEST(IntegerText, ReadsLikeAtoiWithinRangeAndNothingOutside) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"100", 100},
        {"  -7", -7},
        {"+12", 12},
        {"12abc", 12},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {nullptr, std::nullopt},
    };
    // "0x10" gives 0 because reading stops at the x, whereas "abc" has no digits and gives no
    // value, so callers can tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(ParseInt32(c.text), c.value);
    }
}
