/*
 * Checks a reader that pulls typed little-endian fields from a stream and remembers its first
 * failure. The parameterised tests run over the stream kinds that AllStreamKinds supplies, since
 * the reader has to behave alike on all of them. The reader keeps its own position, which the
 * stream takes over at Sync, at HandOver and when the reader is destroyed. Failure tests look at
 * the captured log as well as the return values, because a failure must be logged just once.
 */
#include "engine/core/DataReader.h"

#include "engine/core/FileStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "platform/AndroidLog.h"
#include "tests/support/StreamKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Little-endian bytes for the fixtures.
struct Bytes {
    std::string data;
    // Returns the object itself so that the fixtures can chain their fields.
    Bytes& Raw(const void* p, size_t n) {
        data.append(static_cast<const char*>(p), n);
        return *this;
    }
    template <typename T>
    Bytes& Put(T value) {
        return Raw(&value, sizeof value);
    }
    // A text is a 16-bit length followed by its characters, without a terminator; an empty text is
    // two zero bytes.
    Bytes& Text(const std::string& text) {
        Put(uint16_t(text.size()));
        return Raw(text.data(), text.size());
    }
};

// Counts the captured error lines that contain text.
int LinesWith(const char* text) {
    int count = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

// More than one block of the stdio way, so that reads, skips and seeks cross block ends.
constexpr uint32_t Words = 40000;
std::string Counting() {
    Bytes b;
    for (uint32_t i = 0; i < Words; ++i) b.Put(i);
    return b.data;
}

class DataReaderOn : public testing::TestWithParam<StreamKindInfo> {
protected:
    // Drops lines left by earlier tests, as the counts from LinesWith must come from this test
    // alone.
    void SetUp() override { AndroidLogClearCapture(); }
};

std::string KindName(const testing::TestParamInfo<StreamKindInfo>& info) {
    return info.param.name;
}

} // namespace

TEST_P(DataReaderOn, ReadsEveryFieldKind) {
    Bytes b;
    b.Put(uint8_t(0xA1)).Put(uint16_t(0xB2C3)).Put(uint32_t(0xD4E5F607)).Put(int32_t(-7));
    b.Put(2.5f).Text("abc").Text("").Text("std");
    const float vectors[7] = {1, 2, 3, 4, 5, 6, 7};
    b.Raw(vectors, sizeof vectors);
    KindStream stream(GetParam().kind, b.data);
    DataReader in(*stream, "fields");
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    float f = 0;
    // Starting with "x" shows that reading an empty text really overwrites the old value.
    PooledString text, empty("x");
    std::string standard;
    Vec3 v;
    Quat q;
    ASSERT_TRUE(in.U8(u8) && in.U16(u16) && in.U32(u32) && in.I32(i32) && in.F32(f));
    EXPECT_EQ(u8, 0xA1);
    EXPECT_EQ(u16, 0xB2C3);
    EXPECT_EQ(u32, 0xD4E5F607u);
    EXPECT_EQ(i32, -7);
    EXPECT_EQ(f, 2.5f);
    ASSERT_TRUE(in.Text(text) && in.Text(empty) && in.Text(standard));
    EXPECT_STREQ(text.c_str(), "abc");
    EXPECT_EQ(empty, PooledString::Empty);
    EXPECT_EQ(standard, "std");
    // The seven floats are shared out as 1, 2, 3 for the vector and 4 to 7 for the quaternion,
    // which is why z is 3 and w is 7.
    ASSERT_TRUE(in.ReadVec3(v) && in.ReadVec4(q));
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(q.w, 7.0f);
    EXPECT_EQ(in.Tell(), in.Size());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_FALSE(in.Failed());
}

TEST_P(DataReaderOn, TheFirstFailureIsLoggedOnceAndSticks) {
    // Six bytes: the first U32 takes four, the second wants four with two left. The failed read
    // must not move the position, so Tell stays at 4.
    KindStream stream(GetParam().kind, Bytes().Put(uint32_t(1)).Put(uint16_t(2)).data);
    DataReader in(*stream, "short data");
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    ASSERT_TRUE(in.U32(u32));
    EXPECT_FALSE(in.U32(u32));
    EXPECT_TRUE(in.Failed());
    // Everything fails from now on, even what would fit, and nothing more is logged.
    EXPECT_FALSE(in.U16(u16));
    EXPECT_FALSE(in.U8(u8));
    EXPECT_FALSE(in.Bytes(&u8, 0));
    EXPECT_FALSE(in.Skip(0));
    EXPECT_FALSE(in.Seek(0));
    EXPECT_FALSE(in.Fail("a second line"));
    EXPECT_EQ(in.Tell(), 4u);
    EXPECT_EQ(LinesWith("short data ends early at byte 4: 4 bytes wanted, 2 left"), 1);
    EXPECT_EQ(LinesWith("a second line"), 0);
}

TEST_P(DataReaderOn, CountsSkipsSeeksAndTextsAreChecked) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*step)(DataReader&);
        const char* logged;
    };
    const Case cases[] = {
        {"count", [](DataReader& in) { return in.CanHold(0x40000001, 4, "items"); },
         "1073741825 items"},
        {"skip", [](DataReader& in) { return in.Skip(9); }, "9 bytes to skip"},
        {"seek", [](DataReader& in) { return in.Seek(9); }, "offset 9 past the end"},
        {"text", [](DataReader& in) { return in.Skip(6) && in.SkipText(); }, "text"},
        {"string",
         [](DataReader& in) {
             // The data starts with index 3 and no string table is set, so no index can be valid.
             const PooledString* entry = nullptr;
             return in.String(entry);
         },
         "outside the string table"},
    };
    // A text that claims 200 bytes at offset 6.
    const std::string data = Bytes().Put(int32_t(3)).Put(uint16_t(0)).Put(uint16_t(200)).data;
    for (const Case& c : cases) {
        AndroidLogClearCapture();
        KindStream stream(GetParam().kind, data);
        DataReader in(*stream, c.name);
        EXPECT_FALSE(c.step(in)) << c.name;
        EXPECT_TRUE(in.Failed()) << c.name;
        EXPECT_EQ(LinesWith(c.logged), 1) << c.name;
    }
    KindStream stream(GetParam().kind, data);
    DataReader in(*stream, "within");
    // Two items of 4 bytes fill the data exactly, and seeking to offset 8, the end itself, is
    // allowed too.
    EXPECT_TRUE(in.CanHold(2, 4, "items"));
    EXPECT_TRUE(in.Seek(8) && in.Seek(2) && in.Skip(6));
    EXPECT_EQ(in.Tell(), 8u);
    EXPECT_TRUE(in.Seek(in.Size()));
}

TEST_P(DataReaderOn, TheStreamFollowsAtSyncAndWhenTheReaderGoes) {
    KindStream stream(GetParam().kind, "abcdefgh");
    {
        DataReader in(*stream);
        uint8_t c = 0;
        ASSERT_TRUE(in.U8(c) && in.U8(c));
        // The reader may have fetched more than the two bytes it gave out; Sync sets the stream to
        // the reader's own position.
        in.Sync();
        EXPECT_EQ(stream->Tell(), 2u);
        // Code of its own reads the stream; the reader goes on from where that left it.
        char direct[2];
        ASSERT_EQ(in.HandOver().Read(direct, 2), 2);
        EXPECT_EQ(std::string(direct, 2), "cd");
        ASSERT_TRUE(in.U8(c));
        EXPECT_EQ(c, 'e');
        EXPECT_EQ(in.Tell(), 5u);
        // Takes 'f' without a Sync, so the destructor has to bring the stream to 6.
        ASSERT_TRUE(in.U8(c));
    }
    EXPECT_EQ(stream->Tell(), 6u);
    // A second reader starts where the first one ended.
    DataReader next(*stream);
    uint8_t c = 0;
    ASSERT_TRUE(next.U8(c));
    EXPECT_EQ(c, 'g');
}

TEST_P(DataReaderOn, LongDataReadsAcrossBlocks) {
    const std::string data = Counting();
    KindStream stream(GetParam().kind, data);
    DataReader in(*stream);
    uint32_t word = 0;
    bool inOrder = true;
    // The read comes first in the condition, so it still runs after a mismatch and the position
    // keeps advancing.
    for (uint32_t i = 0; i < Words / 2; ++i) inOrder = in.U32(word) && word == i && inOrder;
    EXPECT_TRUE(inOrder);
    // Back within the data, a long run straight through, a skip over a block, a field that
    // straddles a block end.
    ASSERT_TRUE(in.Seek(4 * 5) && in.U32(word));
    EXPECT_EQ(word, 5u);
    std::string run(4 * 10000, '\0');
    ASSERT_TRUE(in.Bytes(run.data(), uint32_t(run.size())));
    EXPECT_EQ(run, data.substr(4 * 6, run.size()));
    // The run ended before word 10006; skipping 9000 more leads to word 19006.
    ASSERT_TRUE(in.Skip(4 * 9000) && in.U32(word));
    EXPECT_EQ(word, 6u + 10000 + 9000);
    // Word 4095 starts at byte 16380 and word 4096 at 16384, so a read at 16382 takes two bytes
    // from each.
    ASSERT_TRUE(in.Seek(16384 - 2));
    uint32_t straddling = 0;
    ASSERT_TRUE(in.U32(straddling));
    // The upper half of word 4095 and the lower half of word 4096.
    EXPECT_EQ(straddling, (4095u >> 16) | (4096u << 16));
    ASSERT_TRUE(in.Seek(in.Size() - 4) && in.U32(word));
    EXPECT_EQ(word, Words - 1);
    uint8_t past = 0;
    EXPECT_FALSE(in.U8(past));
}

TEST_P(DataReaderOn, RecordsNestOnlyToTheirBound) {
    KindStream stream(GetParam().kind, "");
    DataReader in(*stream, "nested data");
    {
        DataReaderDepth first(in, 2, "records");
        DataReaderDepth second(in, 2, "records");
        EXPECT_TRUE(first.ok() && second.ok());
        EXPECT_EQ(in.GetDepth(), 2);
        // The refused guard must not count itself, on entry or on destruction, or the depth would
        // not return to 0 below.
        DataReaderDepth third(in, 2, "records");
        EXPECT_FALSE(third.ok());
        EXPECT_EQ(in.GetDepth(), 2);
    }
    EXPECT_EQ(in.GetDepth(), 0);
    EXPECT_EQ(LinesWith("nested data: records nested deeper than 2"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DataReaderOn, testing::ValuesIn(AllStreamKinds()), KindName);

TEST(DataReader, TheStdioWayUndoesTheScrambleByte) {
    TempDir dir;
    std::string data = Counting();
    // XOR with the same byte undoes itself: 0x01 is stored as 0x5B, and 0x5B ^ 0x5A gives 0x01
    // again.
    for (char& c : data) c = char(c ^ 0x5A);
    FileStream file(dir.Write("scrambled.bin", data).c_str(), FileStream::ModeRead, "scrambled");
    file.Open();
    file.SetXorByte(0x5A);
    {
        DataReader in(file);
        uint32_t word = 0;
        bool inOrder = true;
        for (uint32_t i = 0; i < Words; ++i) inOrder = in.U32(word) && word == i && inOrder;
        EXPECT_TRUE(inOrder);
    }
    EXPECT_EQ(file.Tell(), 4 * Words);
    file.Close();
}

TEST(DataReader, TheStringTableResolvesIndices) {
    const PooledString table[2] = {PooledString("zero"), PooledString("one")};
    MemoryStream stream;
    const int32_t indices[3] = {1, 0, 2};
    stream.Write(indices, sizeof indices);
    // Writing leaves the position at the end, and a reader starts at the stream's current
    // position.
    stream.Seek(0);
    DataReader in(stream, "indexed");
    in.SetStringTable(table, 2);
    const PooledString* entry = nullptr;
    ASSERT_TRUE(in.String(entry));
    // The result points into the table itself, so the table must outlive the entries taken from
    // it. Index 2 is refused below because the table holds 0 and 1.
    EXPECT_EQ(entry, &table[1]);
    ASSERT_TRUE(in.String(entry));
    EXPECT_EQ(entry, &table[0]);
    EXPECT_FALSE(in.String(entry));
    EXPECT_EQ(in.GetStringCount(), 2u);
}
