/*
 * Checks the replacement of ##name## markers in a string, done in place, and the table's
 * registration as the current one while it lives.
 */
#include "world/PlaceholderTextTable.h"

#include <gtest/gtest.h>

TEST(PlaceholderTextTable, ReplacesEveryOccurrenceAndLeavesOtherTextAlone) {
    PlaceholderTextTable table;
    // In the doubled marker the four hashes close one placeholder and open the next. Names match
    // by exact case, and a marker without its closing hashes stays as text.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"no placeholders here", "no placeholders here"},
        {"", ""},
        {"Hello ##DirtyBastard##, and ##DirtyBastard##!", "Hello Dear user, and Dear user!"},
        {"##DOOOOAH####DirtyBastard##", "Un cha! un cha!Dear user"},
        {"##dirtybastard## ##DIRTYBASTARD##", "##dirtybastard## ##DIRTYBASTARD##"},
        {"##DirtyBastard", "##DirtyBastard"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        table.Apply(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(PlaceholderTextTable, TheCurrentTableFollowsItsLifetime) {
    EXPECT_EQ(PlaceholderTextTable::GetInstance(), nullptr);
    {
        PlaceholderTextTable table;
        EXPECT_EQ(PlaceholderTextTable::GetInstance(), &table);
    }
    EXPECT_EQ(PlaceholderTextTable::GetInstance(), nullptr);
}
