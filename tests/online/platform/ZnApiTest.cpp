/*
 * Pins down the edge behaviour of the ZN_API helpers: delimited fields, text and number
 * conversion, IP texts, the clock, random numbers and the file table. Most cases concern what
 * comes back for absent, null, overlong or out-of-range input, since callers see only a return
 * value and a buffer.
 */
#include "online/platform/ZnApi.h"
#include "online/platform/ZnFields.h"
#include "online/platform/ZnFileTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ZnFields, ReadsFieldsOfDelimitedText) {
    struct Case {
        int n;
        const char* field;
        int offset;
    };
    // Field 3 starts at offset 5. The empty field 2 returns -1 just like the absent fields 4 and
    // 9, so the offset cannot tell them apart.
    const char* text = "a|b||d";
    for (Case c : std::vector<Case>{
             {0, "a", 0}, {1, "b", 2}, {2, "", -1}, {3, "d", 5}, {4, "", -1}, {9, "", -1}}) {
        // Filled beforehand to prove that a missing field overwrites the buffer with an empty
        // string.
        char field[16] = "junk";
        EXPECT_EQ(ZN_API_PARSE_DATA(text, field, sizeof(field), c.n, '|'), c.offset) << c.n;
        EXPECT_STREQ(field, c.field) << c.n;
        char other[16] = "junk";
        // Returns 0 whether or not the field exists; only the buffer tells.
        EXPECT_EQ(getValue(text, other, sizeof(other), c.n, '|'), 0);
        EXPECT_STREQ(other, c.field);
    }
}

TEST(ZnFields, NewFieldIsAloneAndAbsentFieldIsEmpty) {
    char* field = nullptr;
    EXPECT_EQ(ZN_API_PARSE_DATA_NEW("key|value|rest", &field, 1, '|'), 4);
    EXPECT_STREQ(field, "value");
    delete[] field;
    // Even an absent field allocates an empty string, so the caller has to delete[] it in both
    // cases.
    EXPECT_EQ(ZN_API_PARSE_DATA_NEW("key|value", &field, 5, '|'), ZnNoField);
    EXPECT_STREQ(field, "");
    delete[] field;
}

TEST(ZnFields, LongFieldIsCutToTheDestination) {
    char field[4] = {};
    // Four bytes hold three characters and the terminator; the offset is still that of the full
    // field.
    EXPECT_EQ(ZN_API_PARSE_DATA("x|abcdefgh|y", field, sizeof(field), 1, '|'), 2);
    EXPECT_STREQ(field, "abc");
}

TEST(ZnApi, TextHelpers) {
    char trimmed[] = "  a b  ";
    // Only leading spaces go; trailing ones stay.
    EXPECT_STREQ(ZN_API_STRTRIM(trimmed), "a b  ");
    const char* fields = "a|b|c";
    // Returns the text after the given number of delimiters: 2 gives "c", 0 the text itself, and 3
    // null because there are only two.
    EXPECT_STREQ(ZN_API_STRCHRFIND(fields, '|', 2), "c");
    EXPECT_EQ(ZN_API_STRCHRFIND(fields, '|', 3), nullptr);
    EXPECT_EQ(ZN_API_STRCHRFIND(fields, '|', 0), fields);
    EXPECT_EQ(ZN_API_STRLEN(nullptr), 0);
    EXPECT_EQ(ZN_API_STRNEW(nullptr), nullptr);
    char source[] = "MiXeD 1";
    char lowered[8] = {};
    // The return value is the source pointer, not the lowered copy.
    EXPECT_EQ(ZN_API_TOLOWER(source, lowered), source);
    EXPECT_STREQ(lowered, "mixed 1");
    EXPECT_EQ(ZN_API_TOLOWER(nullptr, lowered), nullptr);
    EXPECT_STREQ(ZN_API_STRCHR("a.b.c", '.', ZnStrchrFirst), ".b.c");
    EXPECT_STREQ(ZN_API_STRCHR("a.b.c", '.', 0), ".c");
}

TEST(ZnApi, ItoaWritesSignedDigitsInAnyBase) {
    struct Case {
        int value;
        int base;
        const char* text;
    };
    // The smallest int has no positive counterpart, so plain negation would overflow. Base 1
    // cannot represent a number and gives empty text.
    for (Case c : std::vector<Case>{{-255, 16, "-FF"},
                                    {0, 10, "0"},
                                    {35, 36, "Z"},
                                    {5, 2, "101"},
                                    {-2147483647 - 1, 10, "-2147483648"},
                                    {7, 1, ""}}) {
        char buffer[ZnItoaCapacity];
        EXPECT_STREQ(ZN_API_ITOA(c.value, buffer, c.base), c.text);
    }
}

TEST(ZnApi, IpTextsRoundTrip) {
    // The first part sits in the lowest byte: 127 there and the final 1 in the top byte.
    uint32_t loopback = 127u | 1u << 24;
    char text[ZnIpTextCapacity];
    EXPECT_STREQ(ZN_API_IP_INT2STR(loopback, text), "127.0.0.1");
    EXPECT_EQ(ZN_API_IP_STR2INT("127.0.0.1"), loopback);
    // Parts are cut to eight bits, so 300 becomes 44, and missing parts stay zero. In the next
    // case the fifth part is ignored.
    EXPECT_EQ(ZN_API_IP_STR2INT("10.300"), 10u | (300u & 0xFF) << 8);
    EXPECT_EQ(ZN_API_IP_STR2INT("1.2.3.4.5"), 0x04030201u);
}

TEST(ZnApi, ClockReadsTheEngineClockInSixtyFourBits) {
    TestClock clock(1000, 500000);
    // 1000 s and 500000 µs make 1000000 + 500 ms.
    EXPECT_EQ(ZN_API_GET_TIME(), 1000500);
    // A date of today is past 2^31 ms: the reading stays the whole, positive count.
    constexpr int64_t Seconds2026 = 1798416000;
    clock.Set(Seconds2026, 250000);
    const int64_t early = ZN_API_GET_TIME();
    EXPECT_EQ(early, Seconds2026 * 1000 + 250);
    clock.AdvanceMs(30001);
    EXPECT_EQ(ZN_API_GET_TIME() - early, 30001);
}

TEST(ZnApi, RandomAddsTheTextsBytes) {
    int plain = ZN_API_GET_RANDOM(nullptr);
    EXPECT_GE(plain, 0);
    // Seeding twice alike makes the helper draw the same number as next. The bytes add up as
    // signed values, 1 and -1, so the sum leaves it unchanged.
    srand48(7);
    long next = lrand48();
    srand48(7);
    EXPECT_EQ(ZN_API_GET_RANDOM("\x01\xff"), static_cast<int>(next));
}

TEST(ZnFileTable, EightSlotsThenRefusal) {
    TempDir dir;
    std::vector<int> handles;
    for (int i = 0; i < ZnFileSlots; ++i) {
        std::string path = dir.Path() + "/f" + std::to_string(i);
        handles.push_back(ZN_API_FILE_OPEN(path.c_str(), "wb"));
        // Handles count from 1, so they run from 1 to 8.
        EXPECT_EQ(handles.back(), i + 1);
    }
    std::string ninth = dir.Path() + "/ninth";
    EXPECT_EQ(ZN_API_FILE_OPEN(ninth.c_str(), "wb"), ZnNoFile);
    EXPECT_EQ(ZN_API_FILE_WRITE("hello", 1, 5, handles[0]), 5);
    for (int handle : handles) ZN_API_FILE_CLOSE(handle);
    // Closing a handle a second time returns 0.
    EXPECT_EQ(ZN_API_FILE_CLOSE(handles[0]), 0);

    int reading = ZN_API_FILE_OPEN((dir.Path() + "/f0").c_str(), "rb");
    EXPECT_EQ(ZN_API_FILE_GET_LENGTH(reading), 5);
    // The sixth byte stays zero and terminates the five that are read.
    char back[6] = {};
    EXPECT_EQ(ZN_API_FILE_READ(back, 1, 5, reading), 5);
    EXPECT_STREQ(back, "hello");
    ZN_API_FILE_CLOSE(reading);
    // Handles 9 and 0 lie just outside the valid range on either side; both calls return 0.
    EXPECT_EQ(ZN_API_FILE_READ(back, 1, 5, 9), 0);
    EXPECT_EQ(ZN_API_FILE_GET_LENGTH(0), 0);
}

} // namespace
