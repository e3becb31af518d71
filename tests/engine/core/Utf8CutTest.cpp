/*
 * Cuts one string of one-, two- and three-byte characters at byte limits from 0 to past its end; a
 * limit that falls inside a character drops that whole character.
 */
#include "engine/core/Utf8Cut.h"

#include <gtest/gtest.h>

TEST(Utf8Cut, CutsAtTheLimitButNeverInsideACharacter) {
    // "aé€" is 1 + 2 + 3 bytes.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC";
    const struct {
        size_t limit;
        const char* expected;
    } cases[] = {
        {0, ""},
        {1, "a"},
        {2, "a"}, // inside "é"
        {3, "a\xC3\xA9"},
        {4, "a\xC3\xA9"}, // inside "€"
        {5, "a\xC3\xA9"},
        {6, "a\xC3\xA9\xE2\x82\xAC"},
        {100, "a\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& c : cases) EXPECT_EQ(CutUtf8(text, c.limit), c.expected) << c.limit;
}
