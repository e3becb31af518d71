/*
 * Checks a guard in front of printf-style formatting: the format's conversions are compared with a
 * string of supplied argument kinds before anything is formatted, and a refusal leaves the output
 * empty.
 */
#include "engine/core/CheckedFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckedFormatTest, AcceptsOnlyTheSuppliedConversionsInOrder) {
    struct Case {
        const char* format;
        const char* conversions;
        bool accepted;
    };
    // Using fewer conversions than supplied is fine, using more is not, and %i counts as d. A star
    // is refused because it would take an extra argument for the width.
    const Case cases[] = {
        {"Your %s is free again!", "s", true},
        {"no conversion", "s", true},
        {"100%% sure: %-10.3s", "s", true},
        {"%s and %s", "s", false},
        {"%d coins", "s", false},
        {"%n", "s", false},
        {"%*s", "s", false},
        {"%ls", "s", false},
        {"%i then %s", "ds", true},
        {"trailing %", "s", false},
        // A text from data may not make the formatter build a text of any size it likes.
        {"%999s", "s", true},
        {"%.999d", "d", true},
        {"%100000000s", "s", false},
        {"%.100000000d", "d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFormatAccepted(c.format, c.conversions), c.accepted) << c.format;
    EXPECT_FALSE(IsFormatAccepted(nullptr, "s"));
}

TEST(CheckedFormatTest, FormatsOrRefusesWithAnEmptyText) {
    std::string out;
    EXPECT_TRUE(CheckedFormat(out, "Your %s is ready", "s", "horse"));
    EXPECT_EQ(out, "Your horse is ready");
    EXPECT_TRUE(CheckedFormat(out, "%d %s", "ds", 50, "cash"));
    EXPECT_EQ(out, "50 cash");
    // The text still holds "50 cash" here, so the refusal must clear it.
    EXPECT_FALSE(CheckedFormat(out, "%s %s %s", "s", "one"));
    EXPECT_EQ(out, "");
}

} // namespace
