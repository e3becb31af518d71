/*
 * Checks the UTF-16 and UTF-8 converters in three ways: against bytes worked out by hand, against
 * iconv on a broad sample, and on broken sequences. The large test chains the calls, since the
 * bytes made by the encoder feed both decoders, whose units must equal the sample.
 */
#include "online/platform/ZnUnicode.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>
#include <vector>

namespace {

// The units are read as raw bytes under the name UTF-16LE, so the result is right only on a
// little-endian host.
std::string IconvUtf8(const std::vector<uint16_t>& units) {
    iconv_t convert = iconv_open("UTF-8", "UTF-16LE");
    std::string in(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    // A BMP unit needs at most three UTF-8 bytes, so iconv cannot run out of room.
    std::string out(units.size() * 3 + 1, '\0');
    char* inAt = in.data();
    size_t inLeft = in.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    iconv(convert, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}

// BMP text without surrogates, where both encodings agree.
std::vector<uint16_t> BmpSample() {
    std::vector<uint16_t> units;
    // Starting at 1 keeps zero out of the sample, because the legacy calls get no length and rely
    // on a terminator.
    for (uint32_t unit = 1; unit < 0x10000; unit += 97) {
        if (unit >= 0xD800 && unit < 0xE000) continue;
        units.push_back(static_cast<uint16_t>(unit));
    }
    // Both sides of each length change: 0x7F takes one byte, 0x80 and 0x7FF two, 0x800 and 0xFFFF
    // three.
    units.push_back(0x7F);
    units.push_back(0x80);
    units.push_back(0x7FF);
    units.push_back(0x800);
    units.push_back(0xFFFF);
    return units;
}

TEST(ZnUnicode, EuroSignIsThreeBytes) {
    uint16_t euro = 0x20AC;
    // The 0xAA filling proves that the final zero is written by the converter, although the
    // returned 3 does not count it.
    uint8_t bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(ConvertUnicodeToUTF8(bytes, &euro, 1), 3);
    EXPECT_EQ(bytes[0], 0xE2);
    EXPECT_EQ(bytes[1], 0x82);
    EXPECT_EQ(bytes[2], 0xAC);
    EXPECT_EQ(bytes[3], 0);
}

TEST(ZnUnicode, AgreesWithIconvOnBmpTextBothWays) {
    std::vector<uint16_t> units = BmpSample();
    uint8_t* utf8 = nullptr;
    int bytes = TranslateUnicode2Utf8(&utf8, units.data(), static_cast<int>(units.size()), true);
    std::string expected = IconvUtf8(units);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(utf8), static_cast<size_t>(bytes)), expected);

    uint16_t* back = nullptr;
    int count = TranslateUtf82Unicode(&back, utf8, bytes, true);
    ASSERT_EQ(count, static_cast<int>(units.size()));
    EXPECT_EQ(std::vector<uint16_t>(back, back + count), units);
    EXPECT_EQ(back[count], 0);

    // A unit comes from at least one byte, so bytes + 1 elements hold the text and its end.
    uint16_t* legacy = new uint16_t[static_cast<size_t>(bytes) + 1]();
    UTF8ToUnicode_Old(legacy, utf8);
    EXPECT_EQ(std::vector<uint16_t>(legacy, legacy + count), units);

    std::vector<uint16_t> terminated = units;
    terminated.push_back(0);
    // With a null destination the call only measures, and its result includes the terminator; the
    // writing call below returns one less.
    EXPECT_EQ(ConvertUnicodeToUTF8_Old(nullptr, terminated.data()), bytes + 1);
    std::vector<uint8_t> again(static_cast<size_t>(bytes) + 1);
    EXPECT_EQ(ConvertUnicodeToUTF8_Old(again.data(), terminated.data()), bytes);
    EXPECT_EQ(std::string(again.begin(), again.end() - 1), expected);
    delete[] legacy;
    delete[] back;
    delete[] utf8;
}

TEST(ZnUnicode, StrayAndCutSequencesStayInBounds) {
    // A stray continuation byte becomes its sign-extended value; a cut lead stops the walk.
    const uint8_t stray[] = {'a', 0x85, 0xE2, 0x82};
    uint16_t units[5] = {};
    EXPECT_EQ(ConvertUTF8ToUnicode(units, stray, sizeof(stray)), 2);
    EXPECT_EQ(units[0], 'a');
    EXPECT_EQ(units[1], 0xFF85);
    EXPECT_EQ(units[2], 0);

    // The legacy decoder stops at the NUL inside a sequence.
    const uint8_t cut[] = {0xE2, 0x82, 0, 0x41};
    // The filling shows that nothing is written after the cut unit, not even a terminator.
    uint16_t legacy[4] = {0x1111, 0x1111, 0x1111, 0x1111};
    UTF8ToUnicode_Old(legacy, cut);
    EXPECT_EQ(legacy[0], (0x2 << 6) | 0x02);
    EXPECT_EQ(legacy[1], 0x1111);
}

} // namespace
