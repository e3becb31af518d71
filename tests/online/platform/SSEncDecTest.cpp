/*
 * Checks the text encoding of request bytes: six bits per character, low bits first, over a
 * 64-character alphabet. The two helpers wrap the raw buffers in strings, so the tests can compare
 * whole round trips.
 */
#include "online/platform/SSEncDec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// The codec returns a new[] array that the caller must free.
std::string Encode(const std::string& bytes) {
    char* blob = SSEncDec_ByteArray2Blob(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         static_cast<int>(bytes.size()));
    std::string text = blob;
    delete[] blob;
    return text;
}

std::string Decode(const std::string& text) {
    uint8_t* bytes = nullptr;
    int length = SSEncDec_Blob2ByteArray(&bytes, text.c_str());
    std::string decoded(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    // The decoder writes a zero after the counted bytes, so the buffer also works as a C string.
    EXPECT_EQ(bytes[length], 0);
    delete[] bytes;
    return decoded;
}

// A nonempty input of n bytes takes 8n/6 characters rounded down, plus one: 1 byte gives 2, 3
// bytes give 4 + 1 = 5.
TEST(SSEncDec, LengthsFollowTheThreeByteBlocks) {
    EXPECT_EQ(Encode(""), "");
    EXPECT_EQ(Encode("a").size(), 2u);
    EXPECT_EQ(Encode("ab").size(), 3u);
    EXPECT_EQ(Encode("abc").size(), 5u);
    EXPECT_EQ(Encode("abcd").size(), 6u);
    // The extra character of a whole block is the one for value 0.
    EXPECT_EQ(Encode("abc").back(), SSEncDec_GetCharFromKeyByIndex(0));
}

TEST(SSEncDec, BitsAreTakenLeastSignificantFirst) {
    // 0xFF 0x00: groups 111111, 11 0000, 0000 (low bits first).
    std::string text = Encode(std::string("\xff\x00", 2));
    EXPECT_EQ(SSEncDec_GetKeyFromChar(text[0]), 63);
    EXPECT_EQ(SSEncDec_GetKeyFromChar(text[1]), 3);
    EXPECT_EQ(SSEncDec_GetKeyFromChar(text[2]), 0);
}

TEST(SSEncDec, EveryInputDecodesBackToItself) {
    std::string bytes;
    for (int length = 0; length < 70; ++length) {
        // Compared before the push, so lengths 0 to 69 cover the empty input and every remainder
        // of three.
        EXPECT_EQ(Decode(Encode(bytes)), bytes) << length;
        bytes.push_back(static_cast<char>(length * 37 + 11));
    }
    char* blob = SSEncDec_String2Blob("f|1|u|me");
    char* text = SSEncDec_Blob2String(blob);
    EXPECT_STREQ(text, "f|1|u|me");
    delete[] text;
    delete[] blob;
}

TEST(SSEncDec, AlphabetIsUrlSafeAndUnknownCharactersAreZero) {
    std::set<char> seen;
    for (int value = 0; value < SSEncDecAlphabetSize; ++value) {
        char c = SSEncDec_GetCharFromKeyByIndex(value);
        EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
        EXPECT_EQ(SSEncDec_GetKeyFromChar(c), value);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(SSEncDec_GetKeyFromChar('%'), 0);
    // Negative where char is signed, so it must not index a table directly.
    EXPECT_EQ(SSEncDec_GetKeyFromChar('\x80'), 0);
    // Three zero values make 18 bits: two whole bytes, with the last 2 bits dropped.
    EXPECT_EQ(Decode("%%%"), std::string(2, '\0'));
}

} // namespace
