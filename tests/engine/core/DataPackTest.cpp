/*
 * Checks a reader for pack files: a low-first 16-bit count, that many 32-bit offsets, then the
 * data they point into. Entry 0 is the name table and the last offset just marks the end, so two
 * named entries need four offsets. A pack holds one entry stream at a time, and opening another
 * entry, closing the pack or the first name lookup deletes it. Packs are built by DataPackWriter
 * or by hand, saved into a temporary directory and opened from there, including damaged ones that
 * must be refused.
 */
#include "engine/core/DataPack.h"
#include "engine/core/StreamStrings.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sizes the text by the whole stream but reads from the current position, so the stream must be
// non-null and still at its start.
std::string ReadEntry(MemLinkStream* stream) {
    std::string text(stream->GetSize(), '\0');
    stream->Read(text.data(), uint32_t(text.size()));
    return text;
}

// GoogleTest builds a new fixture object for each test, so tests that save the same file name work
// with separate TempDir objects.
class DataPackTest : public ::testing::Test {
protected:
    std::string Save(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.File(name);
        // An ASSERT cannot be used here because it returns without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(SaveBytes(path, bytes));
        return path;
    }
    // Indices start after the name table: "a" becomes entry 1 and "b" entry 2.
    std::string SaveAB() {
        DataPackWriter writer;
        writer.Add("a", "first entry");
        writer.Add("b", "second");
        return Save("ab.pack", writer.Build());
    }
    TempDir dir;
};

} // namespace

TEST_F(DataPackTest, CountsSizesAndNames) {
    DataPack pack;
    ASSERT_TRUE(pack.Open(SaveAB()));
    EXPECT_TRUE(pack.Open("ignored while open"));
    // Four offsets: the name table and two entries.
    EXPECT_EQ(pack.GetEntryCount(), 4);
    // A size is the distance to the next offset. Index 3 is the closing offset with nothing after
    // it, so it gives -1 just like a negative index.
    EXPECT_EQ(pack.GetEntrySize(1), 11);
    EXPECT_EQ(pack.GetEntrySize(2), 6);
    EXPECT_EQ(pack.GetEntrySize(3), -1);
    EXPECT_EQ(pack.GetEntrySize(-1), -1);
    // Lookup ignores case, and the result is an entry index, already shifted by one for the name
    // table.
    EXPECT_EQ(pack.FindEntry("B"), 2);
    EXPECT_EQ(pack.FindEntry("a"), 1);
    EXPECT_EQ(pack.FindEntry("c"), -1);
    EXPECT_STREQ(pack.GetEntryName(2).c_str(), "b");
    EXPECT_TRUE(pack.GetEntryName(0).IsEmpty());
    EXPECT_TRUE(pack.GetEntryName(3).IsEmpty());
    EXPECT_EQ(pack.OpenEntryByName("z"), nullptr);
}

TEST_F(DataPackTest, EntriesAreReadInPlaceOneStreamAtATime) {
    DataPack pack;
    ASSERT_TRUE(pack.Open(SaveAB()));
    MemLinkStream* first = pack.OpenEntry(1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName().c_str(), "MemLinkStream");
    // Mapping the stream yields the pack's own address for the entry, which shows that the bytes
    // are not copied.
    EXPECT_EQ(first->Map(0, false), pack.GetEntryData(1));
    // Moves the first stream off its start so that the Tell check below proves the second one
    // begins at 0.
    first->Seek(6);
    // Opening another entry deletes the first (AddressSanitizer sees any later use).
    MemLinkStream* second = pack.OpenEntry(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Tell(), 0u);
    EXPECT_EQ(ReadEntry(second), "second");
    EXPECT_EQ(ReadEntry(pack.OpenEntryByName("A")), "first entry");
    EXPECT_EQ(pack.OpenEntry(3), nullptr);
    EXPECT_EQ(pack.OpenEntry(-1), nullptr);
    // The second call finds no open entry and must do nothing.
    pack.CloseEntry();
    pack.CloseEntry();
}

TEST_F(DataPackTest, NameLookupReplacesTheHeldEntryStream) {
    DataPack pack;
    ASSERT_TRUE(pack.Open(SaveAB()));
    ASSERT_NE(pack.OpenEntry(1), nullptr);
    // Because entry 0 is opened for this, the stream of entry 1 is gone afterwards. Look names up
    // before opening an entry whose stream has to last.
    EXPECT_EQ(pack.FindEntry("b"), 2); // reads the name table through entry 0
    // A second lookup uses the names already read and keeps the stream.
    MemLinkStream* stream = pack.OpenEntry(2);
    EXPECT_EQ(pack.FindEntry("a"), 1);
    EXPECT_EQ(ReadEntry(stream), "second");
}

TEST_F(DataPackTest, ThreeOffsetsHoldTheNamesAndOneEntry) {
    DataPackWriter writer;
    writer.Add("only", "x");
    DataPack pack;
    ASSERT_TRUE(pack.Open(Save("one.pack", writer.Build())));
    EXPECT_EQ(pack.GetEntryCount(), 3);
    EXPECT_EQ(pack.GetEntrySize(1), 1);
    EXPECT_EQ(pack.GetEntrySize(2), -1);
    EXPECT_EQ(pack.GetEntryData(2), nullptr);
}

TEST_F(DataPackTest, CountBytesAreLowFirst) {
    DataPackWriter writer;
    // 256 entries plus the name table and the closing offset make 258, or 0x0102, stored as 02
    // then 01. The last name, entry255, is entry 256.
    for (int i = 0; i < 256; ++i) writer.Add("entry" + std::to_string(i), std::to_string(i));
    const std::vector<uint8_t> bytes = writer.Build();
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    DataPack pack;
    ASSERT_TRUE(pack.Open(Save("many.pack", bytes)));
    EXPECT_EQ(pack.GetEntryCount(), 258);
    EXPECT_EQ(pack.FindEntry("ENTRY255"), 256);
    EXPECT_EQ(ReadEntry(pack.OpenEntry(256)), "255");
}

TEST_F(DataPackTest, EmptyEntriesCannotBeOpened) {
    DataPackWriter writer;
    writer.Add("empty", "");
    writer.Add("full", "x");
    DataPack pack;
    ASSERT_TRUE(pack.Open(Save("empty.pack", writer.Build())));
    // Size 0 means the entry exists but is empty, unlike -1 for no such entry. Its data and stream
    // are null all the same, so a null stream does not prove that a name is missing.
    EXPECT_EQ(pack.GetEntrySize(1), 0);
    EXPECT_EQ(pack.GetEntryData(1), nullptr);
    EXPECT_EQ(pack.OpenEntry(1), nullptr);
    EXPECT_EQ(pack.OpenEntryByName("EMPTY"), nullptr);
    EXPECT_EQ(ReadEntry(pack.OpenEntryByName("full")), "x");
}

TEST_F(DataPackTest, AMissingPackIsClosed) {
    DataPack pack;
    // After a failed open the accessors must still be callable: counts are 0, sizes and lookups
    // -1, pointers null and names empty.
    EXPECT_FALSE(pack.Open(dir.File("missing.pack")));
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_EQ(pack.GetEntryCount(), 0);
    EXPECT_EQ(pack.GetEntrySize(0), -1);
    EXPECT_EQ(pack.GetEntryData(0), nullptr);
    EXPECT_EQ(pack.OpenEntry(0), nullptr);
    EXPECT_EQ(pack.FindEntry("a"), -1);
    EXPECT_TRUE(pack.GetEntryName(1).IsEmpty());
}

TEST_F(DataPackTest, FileNamesAreLowerCasedOnDisk) {
    SaveAB();
    DataPack pack;
    // The file on disk is ab.pack; the name is lower-cased for opening, while GetFileName keeps
    // the spelling it was given.
    ASSERT_TRUE(pack.Open(dir.File("AB.PACK")));
    EXPECT_EQ(pack.GetFileName(), dir.File("AB.PACK"));
}

TEST_F(DataPackTest, CloseDeletesTheEntryStreamAndAllowsAReopen) {
    const std::string path = SaveAB();
    DataPack pack;
    ASSERT_TRUE(pack.Open(path));
    ASSERT_NE(pack.OpenEntry(1), nullptr);
    pack.Close(); // LeakSanitizer reports an entry stream left behind
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_EQ(pack.GetEntryCount(), 0);
    // The names read before Close must not be needed again: the reopened pack finds "b" afresh.
    ASSERT_TRUE(pack.Open(path));
    EXPECT_EQ(pack.FindEntry("b"), 2);
    ASSERT_NE(pack.OpenEntry(2), nullptr);
    // The destructor closes the entry and the pack.
}

TEST_F(DataPackTest, PacksThatLieFailToOpenWithALogLine) {
    DataPackWriter writer;
    writer.Add("a", "first entry");
    writer.Add("b", "second");
    const std::vector<uint8_t> good = writer.Build();
    // Overwrites four bytes, low byte first. Offset i sits at 2 + 4 * i, behind the two count
    // bytes.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
        return bytes;
    };
    // The header of the good pack is 2 + 4 * 4 = 18 bytes, so a cut at 9 ends inside offset 1. A
    // count of 0xFFFF would need 262140 bytes of offsets where four exist. 0xFFFFFFF0 + 18 wraps
    // to 2 in 32 bits and would seem to lie inside the file. Offset 2 set to 5 falls before offset
    // 1, which would give entry 1 a negative size.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x03}},
        {"count only", {0x03, 0x00}},
        {"cut in the offsets", std::vector<uint8_t>(good.begin(), good.begin() + 9)},
        {"cut in the data", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"huge count", {0xFF, 0xFF, 0, 0, 0, 0}},
        {"offset past the end", patched(2 + 4 * 2, 0x7FFFFFFF)},
        {"offset wraps", patched(2 + 4 * 1, 0xFFFFFFF0)},
        {"offsets go backwards", patched(2 + 4 * 2, 5)},
    };
    for (const Case& c : cases) {
        // Without clearing, the line logged for an earlier case would satisfy the check below.
        AndroidLogClearCapture();
        DataPack pack;
        EXPECT_FALSE(pack.Open(Save("bad.pack", c.bytes))) << c.name;
        EXPECT_FALSE(pack.IsOpen()) << c.name;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "is not a valid pack")) << c.name;
        EXPECT_EQ(pack.OpenEntry(1), nullptr) << c.name;
        EXPECT_EQ(pack.FindEntry("a"), -1) << c.name;
    }
    // The unpatched pack opens.
    DataPack pack;
    EXPECT_TRUE(pack.Open(Save("good.pack", good)));
}

TEST_F(DataPackTest, ABadNameTableGivesNoOrPartialNames) {
    // A pack whose name table claims more names than it holds, and one with a negative count.
    for (const auto& [table, expected] : {std::pair<std::string, int>{std::string("\x05\x00\x01\x00"
                                                                                  "a\x09\x00"
                                                                                  "b",
                                                                                  8),
                                                                      1},
                                          {std::string("\xFF\xFF\x01\x00"
                                                       "a",
                                                       5),
                                           -1}}) {
        // Writes the pack by hand: count 3, then offsets 0, table size and table size + 2,
        // relative to the end of the offsets. The first table claims five names; "a" is complete,
        // but the second name claims 9 bytes with one left, so reading stops after "a". The second
        // table has count -1 and yields no names. Entry 1 stays readable in both.
        StreamWriter bytes;
        bytes.U8(3);
        bytes.U8(0);
        bytes.U32(0);
        bytes.U32(uint32_t(table.size()));
        bytes.U32(uint32_t(table.size() + 2));
        bytes.Bytes(table.data(), table.size());
        bytes.Bytes("zz", 2);
        DataPack pack;
        ASSERT_TRUE(pack.Open(Save("names.pack", bytes.Data())));
        EXPECT_EQ(pack.FindEntry("a"), expected);
        EXPECT_EQ(pack.FindEntry("zz"), -1);
        EXPECT_EQ(ReadEntry(pack.OpenEntry(1)), "zz");
    }
}
