// The contract of Stream.h, once for every stream kind.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "tests/support/StreamKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each digit equals its own offset, so the bytes read show where a read began.
const std::string Ten = "0123456789";

// The parameter names the stream kind and says where kinds may differ, as in shortTypedRead and
// clampsSeek.
class StreamContract : public testing::TestWithParam<StreamKindInfo> {};

// Googletest puts this after the test name, so each kind needs a distinct name of letters, digits
// or underscores.
std::string KindName(const testing::TestParamInfo<StreamKindInfo>& info) {
    return info.param.name;
}

} // namespace

TEST_P(StreamContract, ReadsStopAtTheEnd) {
    KindStream stream(GetParam().kind, Ten);
    EXPECT_EQ(stream->GetSize(), 10u);
    char out[4];
    EXPECT_EQ(stream->Read(out, 4), 4);
    EXPECT_EQ(std::string(out, 4), "0123");
    EXPECT_EQ(stream->Read(out, 4), 4);
    // The third read is partial: two of the four bytes asked for are left, and only those are
    // delivered.
    EXPECT_EQ(stream->Read(out, 4), 2);
    EXPECT_EQ(std::string(out, 2), "89");
    EXPECT_EQ(stream->Tell(), 10u);
    EXPECT_EQ(stream->Read(out, 4), 0);
    EXPECT_EQ(stream->Tell(), 10u);
}

TEST_P(StreamContract, TypedReadsAreLittleEndianAndShortAtTheEnd) {
    KindStream stream(GetParam().kind, std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_EQ(stream->ReadU8(u8), 1);
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(stream->ReadU16(u16), 2);
    EXPECT_EQ(u16, 0x0302);
    EXPECT_EQ(stream->ReadU32(u32), 4);
    EXPECT_EQ(u32, 0x07060504u);
    // Three bytes left for a 4-byte read.
    stream->Seek(4);
    // A recognisable value, to show whether the failed read wrote to it.
    u32 = 0xAAAAAAAA;
    EXPECT_EQ(stream->ReadU32(u32), GetParam().shortTypedRead);
    // Kinds that return 0 must leave value and position alone, so the three bytes can still be
    // read as two and one. Either way nothing is left for the final read.
    if (GetParam().shortTypedRead == 0) {
        EXPECT_EQ(u32, 0xAAAAAAAAu);
        EXPECT_EQ(stream->Tell(), 4u);
        EXPECT_EQ(stream->ReadU16(u16), 2);
        EXPECT_EQ(stream->ReadU8(u8), 1);
    }
    EXPECT_EQ(stream->ReadU8(u8), 0);
}

TEST_P(StreamContract, SeekAndSkipMoveWithinTheData) {
    KindStream stream(GetParam().kind, Ten);
    stream->Seek(7);
    EXPECT_EQ(stream->Tell(), 7u);
    stream->Skip(-5);
    EXPECT_EQ(stream->Tell(), 2u);
    stream->Skip(3);
    char c = 0;
    EXPECT_EQ(stream->Read(&c, 1), 1);
    EXPECT_EQ(c, '5');
    // The rest applies only to kinds that hold the position inside the data.
    if (!GetParam().clampsSeek) return;
    stream->Seek(100);
    EXPECT_EQ(stream->Tell(), 10u);
    stream->Skip(-50);
    EXPECT_EQ(stream->Tell(), 0u);
    stream->Skip(INT32_MAX);
    EXPECT_EQ(stream->Tell(), 10u);
    // INT32_MIN has no positive 32-bit counterpart, so a skip that negates its argument would
    // overflow here.
    stream->Skip(INT32_MIN);
    EXPECT_EQ(stream->Tell(), 0u);
}

TEST_P(StreamContract, VectorsAreRawFloatsAndKeepTheirValueWhenCut) {
    const float raw[7] = {1.5f, -2.0f, 3.25f, 0.0f, 0.5f, -0.5f, 1.0f};
    KindStream stream(GetParam().kind, std::string(reinterpret_cast<const char*>(raw), sizeof raw));
    Vec3 v;
    Quat q;
    EXPECT_EQ(stream->ReadVec3(v), 12);
    EXPECT_EQ(stream->ReadVec4(q), 16);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.z, 3.25f);
    EXPECT_EQ(q.y, 0.5f);
    EXPECT_EQ(q.w, 1.0f);
    // From 20 only 8 of 12 bytes remain, and from 16 only 12 of 16. A cut read must leave the old
    // components in place.
    stream->Seek(20);
    EXPECT_LT(stream->ReadVec3(v), 12);
    EXPECT_EQ(v.x, 1.5f);
    stream->Seek(16);
    EXPECT_LT(stream->ReadVec4(q), 16);
    EXPECT_EQ(q.w, 1.0f);
}

TEST_P(StreamContract, MapGivesTheBytesAtThePosition) {
    KindStream stream(GetParam().kind, Ten);
    stream->Seek(4);
    const char* mapped = static_cast<const char*>(stream->Map(6, true));
    ASSERT_NE(mapped, nullptr);
    // The bytes are copied out before Unmap ends the use of the pointer.
    EXPECT_EQ(std::string(mapped, 6), "456789");
    stream->Unmap();
}

TEST_P(StreamContract, AnEmptyStreamGivesNothing) {
    KindStream stream(GetParam().kind, "");
    uint8_t u8 = 9;
    uint16_t u16 = 9;
    uint32_t u32 = 9;
    char out[4];
    EXPECT_EQ(stream->Read(out, 4), 0);
    EXPECT_EQ(stream->ReadU8(u8), 0);
    EXPECT_EQ(stream->ReadU16(u16), 0);
    EXPECT_EQ(stream->ReadU32(u32), 0);
    // Three untouched nines add up to 27.
    EXPECT_EQ(u8 + u16 + u32, 27u);
    EXPECT_EQ(stream->GetSize(), 0u);
}

// Readers that walk the bytes themselves: memory-backed kinds give them, the others do not.
TEST_P(StreamContract, MemoryIsGivenByTheMemoryBackedKinds) {
    KindStream stream(GetParam().kind, Ten);
    // Starts nonzero so that the file kind has to set it to 0.
    uint32_t size = 99;
    const uint8_t* bytes = stream->GetMemory(size);
    if (GetParam().kind == StreamKind::File) {
        EXPECT_EQ(bytes, nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_TRUE(stream->ReadsInBlocks());
        return;
    }
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), Ten);
    EXPECT_FALSE(stream->ReadsInBlocks());
}

// Runs every test above once for each kind in the list.
INSTANTIATE_TEST_SUITE_P(EveryKind, StreamContract, testing::ValuesIn(AllStreamKinds()), KindName);
