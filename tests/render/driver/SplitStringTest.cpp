/*
 * Checks splitting at any character of the delimiter set, where runs of delimiters and those at
 * either end give no empty pieces, and an empty set gives back the whole text as one piece.
 */
#include "render/driver/SplitString.h"

#include <gtest/gtest.h>

TEST(SplitString, Cases) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitString("  a  b ", " "), (V{"a", "b"}));
    EXPECT_EQ(SplitString("a,b c", ", "), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitString("", " "), V{});
    EXPECT_EQ(SplitString(",, ,", ", "), V{});
    EXPECT_EQ(SplitString("0, 1,,2", ", "), (V{"0", "1", "2"}));
    // Delimiters compare ignoring case: "x" splits at "X" too.
    EXPECT_EQ(SplitString("aXbxc", "x"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitString("GL_OES_a GL_EXT_b", ""), (V{"GL_OES_a GL_EXT_b"}));
}
