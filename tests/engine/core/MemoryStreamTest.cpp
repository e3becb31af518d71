#include "engine/core/MemoryStream.h"
#include "engine/core/MemLinkStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
const char kTen[] = "0123456789";
std::string Text(const ByteBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), b.Size());
}
} // namespace

TEST(MemoryStream, ReadsStopAtTheEnd) {
    MemoryStream stream(kTen, 10, "ten");
    char out[4];
    EXPECT_EQ(stream.Read(out, 4), 4);
    EXPECT_EQ(stream.Read(out, 4), 4);
    EXPECT_EQ(stream.Read(out, 4), 2);
    EXPECT_EQ(std::string(out, 2), "89");
    EXPECT_EQ(stream.Tell(), 10u);
    EXPECT_EQ(stream.Read(out, 4), 0);
    EXPECT_EQ(stream.GetBuffer().Capacity(), 10u);
    EXPECT_STREQ(stream.GetName().c_str(), "ten");
}

TEST(MemoryStream, SeekAndSkipClampToTheData) {
    MemoryStream stream(kTen, 10, "ten");
    stream.Seek(100);
    EXPECT_EQ(stream.Tell(), 10u);
    stream.Skip(-50);
    EXPECT_EQ(stream.Tell(), 0u);
    stream.Skip(7);
    EXPECT_EQ(stream.Tell(), 7u);
    stream.Skip(INT32_MAX);
    EXPECT_EQ(stream.Tell(), 10u);
    stream.Skip(INT32_MIN);
    EXPECT_EQ(stream.Tell(), 0u);
}

TEST(MemoryStream, TypedReadsAreLittleEndianAndNeverShort) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    MemoryStream stream(bytes, sizeof bytes, "");
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_EQ(stream.ReadU8(u8), 1);
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(stream.ReadU16(u16), 2);
    EXPECT_EQ(u16, 0x0302);
    EXPECT_EQ(stream.ReadU32(u32), 4);
    EXPECT_EQ(u32, 0x07060504u);
    // Three bytes left for a 4-byte read: nothing is read and the position stays.
    stream.Seek(4);
    u32 = 0xAAAAAAAA;
    EXPECT_EQ(stream.ReadU32(u32), 0);
    EXPECT_EQ(u32, 0xAAAAAAAAu);
    EXPECT_EQ(stream.Tell(), 4u);
    EXPECT_EQ(stream.ReadU16(u16), 2);
    EXPECT_EQ(stream.ReadU8(u8), 1);
    EXPECT_EQ(stream.ReadU8(u8), 0);
}

TEST(MemoryStream, VectorsTravelAsRawFloats) {
    MemoryStream stream;
    EXPECT_EQ(stream.WriteVec3(Vec3{1.5f, -2.0f, 3.25f}), 12);
    EXPECT_EQ(stream.WriteVec4(Quat{0.0f, 0.5f, -0.5f, 1.0f}), 16);
    ASSERT_EQ(stream.GetSize(), 28u);
    float raw[7];
    std::memcpy(raw, stream.GetBuffer().Data(), sizeof raw);
    const float expected[7] = {1.5f, -2.0f, 3.25f, 0.0f, 0.5f, -0.5f, 1.0f};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(raw[i], expected[i]) << i;

    stream.Seek(0);
    Vec3 v;
    Quat q;
    EXPECT_EQ(stream.ReadVec3(v), 12);
    EXPECT_EQ(stream.ReadVec4(q), 16);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.z, 3.25f);
    EXPECT_EQ(q.y, 0.5f);
    EXPECT_EQ(q.w, 1.0f);
    // Cut short: the count says so and the value keeps what it held.
    stream.Seek(20);
    EXPECT_LT(stream.ReadVec3(v), 12);
    EXPECT_EQ(v.x, 1.5f);
    stream.Seek(16);
    EXPECT_LT(stream.ReadVec4(q), 16);
    EXPECT_EQ(q.w, 1.0f);
}

TEST(MemoryStream, EmptyStreamGivesNothing) {
    MemoryStream stream("empty");
    uint8_t u8 = 9;
    uint16_t u16 = 9;
    uint32_t u32 = 9;
    char out[4];
    EXPECT_EQ(stream.Read(out, 4), 0);
    EXPECT_EQ(stream.ReadU8(u8), 0);
    EXPECT_EQ(stream.ReadU16(u16), 0);
    EXPECT_EQ(stream.ReadU32(u32), 0);
    EXPECT_EQ(u8 + u16 + u32, 27u);
    EXPECT_EQ(stream.Map(0, false), nullptr);
    EXPECT_TRUE(stream.IsMapped());
    stream.Unmap();
    EXPECT_FALSE(stream.IsMapped());
    EXPECT_EQ(stream.GetSize(), 0u);
}

TEST(MemoryStream, WritesGrowByDoublingTheEnd) {
    MemoryStream stream("w");
    EXPECT_EQ(stream.Write("abc", 3), 3);
    EXPECT_EQ(stream.GetBuffer().Capacity(), 6u);
    EXPECT_EQ(stream.GetSize(), 3u);
    EXPECT_EQ(stream.Write("def", 3), 3); // end 6 reaches the capacity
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
    MemoryStream stream(kTen, 10, "");
    stream.Seek(1);
    EXPECT_EQ(stream.Write("AB", 2), 2);
    EXPECT_EQ(Text(stream.GetBuffer()), "0AB3456789");
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.Tell(), 3u);
    // A write that passes the end grows the stream.
    stream.Seek(9);
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    EXPECT_EQ(Text(stream.GetBuffer()), "0AB345678XYZ");
}

TEST(MemoryStream, MapGivesTheBytesAtThePosition) {
    MemoryStream stream(kTen, 10, "");
    stream.Seek(4);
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
    EXPECT_EQ(stream.Tell(), 10u);
    stream.Seek(8);
    uint16_t value = 0;
    EXPECT_EQ(stream.ReadU16(value), 2);
    EXPECT_EQ(value, uint16_t('8' | ('9' << 8)));
    EXPECT_EQ(static_cast<uint8_t*>(stream.Map(0, false)), owner.Data() + 10);

    MemLinkStream empty("none");
    EXPECT_EQ(empty.Write("a", 1), 0);
    EXPECT_EQ(empty.GetSize(), 0u);
}
