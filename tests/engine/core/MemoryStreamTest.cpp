/*
 * Checks two streams over bytes in memory that are read, written, sought and mapped through the
 * same calls. MemoryStream works on its own copy and grows when a write passes the end, while
 * MemLinkStream works in the caller's bytes and stops at their end. Reads and writes advance one
 * shared position, and Map returns the address at that position.
 */
#include "engine/core/MemoryStream.h"
#include "engine/core/MemLinkStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
// The array has 11 bytes with its terminating zero; the tests pass 10 to leave that out.
const char Ten[] = "0123456789";
std::string Text(const ByteBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), b.Size());
}
} // namespace

TEST(MemoryStream, ACopyHasExactlyItsCapacity) {
    MemoryStream stream(Ten, 10, "ten");
    EXPECT_EQ(stream.GetBuffer().Capacity(), 10u);
    EXPECT_STREQ(stream.GetName().c_str(), "ten");
}

TEST(MemoryStream, VectorsTravelAsRawFloats) {
    MemoryStream stream;
    EXPECT_EQ(stream.WriteVec3(Vec3{1.5f, -2.0f, 3.25f}), 12);
    EXPECT_EQ(stream.WriteVec4(Quat{0.0f, 0.5f, -0.5f, 1.0f}), 16);
    ASSERT_EQ(stream.GetSize(), 28u);
    float raw[7];
    // memcpy reads the floats without assuming that the byte buffer is aligned for them.
    std::memcpy(raw, stream.GetBuffer().Data(), sizeof raw);
    const float expected[7] = {1.5f, -2.0f, 3.25f, 0.0f, 0.5f, -0.5f, 1.0f};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(raw[i], expected[i]) << i;
}

TEST(MemoryStream, AnEmptyStreamMapsToNull) {
    MemoryStream stream("empty");
    EXPECT_EQ(stream.Map(0, false), nullptr);
    // A null result still counts as a mapping until Unmap, so callers cannot tell the mapped state
    // from the pointer.
    EXPECT_TRUE(stream.IsMapped());
    stream.Unmap();
    EXPECT_FALSE(stream.IsMapped());
    EXPECT_EQ(stream.GetSize(), 0u);
}

TEST(MemoryStream, WritesGrowByDoublingTheEnd) {
    MemoryStream stream("w");
    EXPECT_EQ(stream.Write("abc", 3), 3);
    // The write ends at 3, so the capacity becomes 2 * 3 = 6.
    EXPECT_EQ(stream.GetBuffer().Capacity(), 6u);
    EXPECT_EQ(stream.GetSize(), 3u);
    EXPECT_EQ(stream.Write("def", 3), 3); // end 6 reaches the capacity
    // Six bytes would fit in six, yet reaching the capacity already grows it, to 2 * 6 = 12.
    EXPECT_EQ(stream.GetBuffer().Capacity(), 12u);
    EXPECT_EQ(stream.Write("g", 1), 1); // end 7 is below it
    EXPECT_EQ(stream.GetBuffer().Capacity(), 12u);
    EXPECT_EQ(Text(stream.GetBuffer()), "abcdefg");
    EXPECT_EQ(stream.Write("x", 0), 0);
    EXPECT_EQ(stream.Tell(), 7u);
    // Capacity past the size is zero-filled.
    EXPECT_EQ(stream.GetBuffer().Data()[11], 0);
}

TEST(MemoryStream, WriteInsideOverwritesAndKeepsSize) {
    MemoryStream stream(Ten, 10, "");
    stream.Seek(1);
    EXPECT_EQ(stream.Write("AB", 2), 2);
    EXPECT_EQ(Text(stream.GetBuffer()), "0AB3456789");
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.Tell(), 3u);
    // A write that passes the end grows the stream.
    stream.Seek(9);
    // From position 9, X replaces the '9' while Y and Z extend the size from 10 to 12.
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    EXPECT_EQ(Text(stream.GetBuffer()), "0AB345678XYZ");
}

TEST(MemoryStream, MapGivesTheBytesAtThePosition) {
    MemoryStream stream(Ten, 10, "");
    stream.Seek(4);
    // The first argument may exceed the 6 bytes left; the result is still the address of the '4'.
    const char* p = static_cast<const char*>(stream.Map(1234, true));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, '4');
    EXPECT_TRUE(stream.IsMapped());
    stream.Open();
    stream.Open();
    stream.Close();
    EXPECT_EQ(stream.GetOpenCount(), 1);
}

TEST(MemoryStream, IdsAreSerial) {
    auto a = std::make_unique<MemoryStream>("a");
    auto b = std::make_unique<MemLinkStream>("b");
    // Both stream types draw from one counter, so this holds only while no other stream is made
    // between a and b.
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    EXPECT_EQ(a->GetChangeCount(), 0);
    a->AddChange();
    EXPECT_EQ(a->GetChangeCount(), 1);
}

TEST(MemLinkStream, WorksInPlaceAndNeverPassesTheBorrowedEnd) {
    char bytes[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    {
        MemLinkStream stream(bytes, 6, "link");
        char out[3];
        EXPECT_EQ(stream.Read(out, 3), 3);
        // The read left the position at 3, so this replaces 'd' and 'e'.
        EXPECT_EQ(stream.Write("XY", 2), 2);
        EXPECT_EQ(std::string(bytes, 6), "abcXYf");
        // Only one byte is left before the end: the write is cut there.
        EXPECT_EQ(stream.Write("123", 3), 1);
        EXPECT_EQ(std::string(bytes, 6), "abcXY1");
        EXPECT_EQ(stream.Tell(), 6u);
        EXPECT_EQ(stream.Write("9", 1), 0);
        EXPECT_EQ(stream.GetSize(), 6u);
        EXPECT_EQ(stream.GetBuffer().Data(), reinterpret_cast<uint8_t*>(bytes));
        EXPECT_EQ(stream.Write("", 0), 0);
    }
    // The stream freed nothing: the bytes are still ours (AddressSanitizer would object).
    EXPECT_EQ(bytes[0], 'a');
}

TEST(MemLinkStream, BorrowsABufferAndReadsLikeAMemoryStream) {
    ByteBuffer owner("0123456789", 10);
    MemLinkStream stream(owner, "");
    stream.Seek(20);
    // Seeking past the end stops at the end: 20 becomes 10.
    EXPECT_EQ(stream.Tell(), 10u);
    stream.Seek(8);
    uint16_t value = 0;
    EXPECT_EQ(stream.ReadU16(value), 2);
    // The low byte comes first: '8' is 0x38 and '9' is 0x39, which gives 0x3938.
    EXPECT_EQ(value, uint16_t('8' | ('9' << 8)));
    // All bytes are consumed, so this points one past the last one: it may be compared but not
    // read.
    EXPECT_EQ(static_cast<uint8_t*>(stream.Map(0, false)), owner.Data() + 10);

    MemLinkStream empty("none");
    EXPECT_EQ(empty.Write("a", 1), 0);
    EXPECT_EQ(empty.GetSize(), 0u);
}
