// Glyph lookup, caps folding, palette colours and UTF-8 decoding of the fonts.
#include "gui/Font.h"

#include "gui/GlesSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FontTest, CodePointsFindTheirGlyphsOrTheFullStop) {
    Font font;
    EXPECT_EQ(font.MapCodePoint(' '), 0);
    EXPECT_EQ(font.MapCodePoint('A'), 'A' - 0x20 - 2); // '<' and '>' are not in the table
    const int32_t stop = font.MapCodePoint('.');
    EXPECT_EQ(font.MapCodePoint(0x263A), stop);
    EXPECT_EQ(font.MapCodePoint(0x80), 150); // the euro sign, last of 151
    EXPECT_NE(font.MapCodePoint(0xC9), font.MapCodePoint('E'));
    font.SetCapsMode(true);
    EXPECT_EQ(font.MapCodePoint(0xC9), font.MapCodePoint('E'));

    Font cyrillic;
    cyrillic.Init(nullptr, 2, 6, 2, 10, Font::Cyrillic, false);
    EXPECT_EQ(cyrillic.MapCodePoint(0x2013), 150);
    cyrillic.SetCapsMode(true); // Latin tables only
    EXPECT_EQ(cyrillic.MapCodePoint(0xC9), cyrillic.MapCodePoint('.'));
    Font none;
    none.Init(nullptr, 2, 6, 2, 10, 9, false);
    EXPECT_EQ(none.MapCodePoint('A'), 0);
}

TEST(FontTest, PaletteColoursCarryTheFontAlpha) {
    GlesSprite sprite;
    Font font;
    font.Init(&sprite, 2, 6, 2, 10, Font::Latin, false);
    font.SetAlpha(300); // clamped
    EXPECT_EQ(font.GetAlpha(), 255);
    font.SetAlpha(0x80);
    font.SetColor(4);
    EXPECT_EQ(sprite.colour, 0x80FF0000u);
    font.SetColor(12);
    EXPECT_EQ(font.GetColor(), 0);
    EXPECT_EQ(sprite.colour, 0x80FFFFFFu);
    sprite.colour = 0x12345678;
    font.SetColor(Font::NoColour); // leaves the sprite alone
    EXPECT_EQ(sprite.colour, 0x12345678u);
    EXPECT_EQ(font.GetColor(), Font::NoColour);
}

TEST(FontTest, Utf8DecodingStopsAtTheEndAndAtBrokenSequences) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codePoints;
    } cases[] = {
        {"A\xC3\x89", {'A', 0xC9}},
        {"\xE2\x82\xAC\t\xC2\xA0", {0x80, ' ', ' '}},
        {"\xE3\x80\x80", {' '}},
        {"\xF0\x9F\x98", {0x07D8}}, // a four-byte lead reads as three bytes
        {"x\xC3", {'x'}},           // the continuation is missing: stop
        {"\xE2\x82", {}},
        {"\xE2\x82Z", {}},
        {"\x80y", {0x80, 'y'}}, // a stray continuation byte is its own value
    };
    for (const Case& c : cases) {
        const char* cursor = c.bytes.c_str();
        std::vector<uint32_t> got;
        while (uint32_t cp = DecodeUtf8Char(&cursor)) got.push_back(cp);
        EXPECT_EQ(got, c.codePoints) << c.bytes;
        EXPECT_LE(cursor, c.bytes.c_str() + c.bytes.size());
    }
    EXPECT_EQ(FontIndexFromEscape(1), 2);
    EXPECT_EQ(FontIndexFromEscape(2), 1);
    EXPECT_EQ(FontIndexFromEscape(0), 3);
    EXPECT_EQ(FontIndexFromEscape(4), 4);
}
