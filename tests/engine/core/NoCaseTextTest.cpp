#include "engine/core/NoCaseText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The hash byte by byte, as the pool defines it.
uint32_t ReferenceHash(const std::string& text) {
    uint32_t h = 0;
    for (unsigned char c : text) h = h * 37 + ((c >= 'a' && c <= 'z') ? c - 32 : c);
    return h;
}

} // namespace

// Every length across the eight-byte words, with letters, the bytes next to them and high bytes.
TEST(NoCaseText, WordAtATimeHashMatchesTheByteByByteDefinition) {
    const std::string alphabet = "aZz`{@[AbyY\x80\xE1\xC1\xFF_09 ";
    for (size_t length = 0; length <= 3 * alphabet.size(); ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text.push_back(alphabet[(i * 7) % alphabet.size()]);
        SCOPED_TRACE(length);
        EXPECT_EQ(NoCaseHash(text), ReferenceHash(text));
        EXPECT_EQ(HashText(text).folded, ReferenceHash(text));
    }
}

TEST(NoCaseText, OnlyLettersFold) {
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"Door", "dOOR", true},
        {"level_object_names", "LEVEL_OBJECT_NAMES", true},
        {"@", "`", false}, // 0x40 and 0x60 differ by the case bit but are not letters
        {"[", "{", false},
        {"\xC1", "\xE1", false}, // high bytes stand for themselves
        {"abcdefgh1", "ABCDEFGH2", false},
        {"abc", "abcd", false},
        {std::string("a\0b", 3), std::string("A\0B", 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal);
        if (c.equal) {
            EXPECT_EQ(NoCaseHash(c.a), NoCaseHash(c.b));
        }
    }
}

TEST(NoCaseText, ExactHashTellsSpellingsApart) {
    EXPECT_EQ(HashText("Door").exact, HashText("Door").exact);
    EXPECT_NE(HashText("Door").exact, HashText("door").exact);
    EXPECT_NE(HashText("abcdefgh").exact, HashText(std::string_view("abcdefgh\0", 9)).exact);
}
