/*
 * Checks KeyValueTable from its byte format up to the save files built on it. Tables are written
 * to memory and read back, compared with hand-written bytes, or read from blocks made by
 * KeyValueFileWriter, which can also produce blocks that lie about counts and sizes. On disk the
 * same block is stored with each byte XORed by a process-wide scramble byte, and a save goes
 * through a temporary file. The rule running through the failure tests is that a bad block gives
 * result 0 and an empty table, never part of one.
 */
#include "engine/core/KeyValueTable.h"

#include "engine/core/MemoryStream.h"
#include "engine/core/SaveFileSettings.h"
#include "engine/core/StreamValues.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"
#include "platform/HostFolders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tools/lib/KeyValueFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Copies the bytes out, because the buffer belongs to the local stream.
std::vector<uint8_t> Bytes(const KeyValueTable& table) {
    MemoryStream stream;
    table.Write(stream);
    const ByteBuffer& b = stream.GetBuffer();
    return {b.Data(), b.Data() + b.Size()};
}

// Reads a block from bytes; the result of Read.
int ReadBytes(KeyValueTable& table, const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    return table.Read(stream);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Equal counts plus a lookup of each key of a in b make the comparison work both ways. It recurses
// into nested tables. A failed ASSERT leaves only the current call, so an outer table goes on with
// its remaining entries.
void ExpectSameTable(const KeyValueTable& a, const KeyValueTable& b) {
    ASSERT_EQ(a.GetEntryCount(), b.GetEntryCount());
    for (const auto& [key, value] : a.GetEntries()) {
        SCOPED_TRACE(key.c_str());
        const KeyValue& other = b.GetValue(key);
        ASSERT_EQ(other.type, value.type);
        // A missing key yields the read-only default of type TypeNone, so without this check it
        // would pass for a stored TypeNone value.
        EXPECT_FALSE(other.readOnly);
        switch (value.type) {
        case KeyValue::TypeInteger:
        case KeyValue::TypeFourByte:
            EXPECT_EQ(other.number, value.number);
            break;
        case KeyValue::TypeString:
            EXPECT_EQ(other.text, value.text);
            break;
        case KeyValue::TypeBlob:
            // A blob without a buffer is a state of its own and must not come back as an empty
            // buffer, or the other way round.
            ASSERT_EQ(bool(other.blob), bool(value.blob));
            if (value.blob) {
                EXPECT_TRUE(ByteBuffer::Equals(*other.blob, *value.blob));
            }
            break;
        case KeyValue::TypeTable:
            ASSERT_TRUE(other.nested);
            ExpectSameTable(*value.nested, *other.nested);
            break;
        default:
            break;
        }
    }
}

// A table with every value type, nested three deep.
void Fill(KeyValueTable& table, int depth) {
    KeyValue i(KeyValue::TypeInteger);
    i.number = -123456789;
    table.SetValue("integer", i);
    KeyValue f(KeyValue::TypeFourByte);
    const float pi = 3.14159274f;
    // The four-byte type keeps raw bits in number, so the float is copied bit by bit instead of
    // being converted.
    std::memcpy(&f.number, &pi, 4);
    table.SetValue("Four", f);
    KeyValue nan(KeyValue::TypeFourByte);
    // A NaN never equals itself as a float, so the test compares bits, which also shows that the
    // low bit survives.
    nan.number = int32_t(0x7FC00001);
    table.SetValue("nanBits", nan);
    KeyValue s(KeyValue::TypeString);
    // The explicit length of 12 carries the text past its zero byte; without it the string would
    // end after six bytes.
    s.text = std::string("caf\xc3\xa9 \0 zero", 12);
    table.SetValue("text", s);
    table.SetValue("emptyText", KeyValue(KeyValue::TypeString));
    uint8_t all[256];
    for (int b = 0; b < 256; ++b) all[b] = uint8_t(b);
    table.SetValue("blob", KeyValue(all, sizeof all));
    table.SetValue("noBuffer", KeyValue(KeyValue::TypeBlob));
    table.SetValue("none", KeyValue(KeyValue::TypeNone));
    table.SetValue(PooledString::Empty, i); // the empty handle is a key like any other
    if (depth > 0) {
        KeyValue nested(KeyValue::TypeTable);
        // A value built as TypeTable already owns an empty table to fill. With depth 3 this gives
        // four levels, and the innermost has no nested entries.
        Fill(*nested.nested, depth - 1);
        table.SetValue("nested", nested);
        table.SetValue("emptyNested", KeyValue(KeyValue::TypeTable));
    }
}

class KeyValueTableTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidLogClearCapture(); }
    // The scramble byte is shared by the whole process, so a test that changes it would otherwise
    // affect the tests after it.
    void TearDown() override { SetSaveScrambleByte(DefaultSaveScrambleByte); }
};

} // namespace

TEST_F(KeyValueTableTest, NestedTablesWithEveryTypeRoundTrip) {
    KeyValueTable table("save_test");
    Fill(table, 3);
    const std::vector<uint8_t> bytes = Bytes(table);
    KeyValueTable back;
    ASSERT_EQ(ReadBytes(back, bytes), 1);
    ExpectSameTable(table, back);
    // Written again, the copy gives the same number of bytes and reads back the same.
    const std::vector<uint8_t> again = Bytes(back);
    // Sizes are compared rather than bytes, so this does not demand that the entries come out in
    // the same order.
    EXPECT_EQ(again.size(), bytes.size());
    KeyValueTable third;
    ASSERT_EQ(ReadBytes(third, again), 1);
    ExpectSameTable(table, third);
    EXPECT_FALSE(back.GetValue("noBuffer").blob);
}

TEST_F(KeyValueTableTest, WrittenBytesFollowTheFormat) {
    KeyValueTable empty;
    EXPECT_EQ(Bytes(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    struct Case {
        const char* name;
        KeyValue value;
        std::vector<uint8_t> expected; // after the count and the key
    };
    KeyValue one(KeyValue::TypeInteger);
    one.number = 0x01020304;
    KeyValue nested(KeyValue::TypeTable);
    nested.nested->SetValue("k", one);
    // Each expectation starts with the type byte and a four-byte size, low byte first. Empty text
    // has size 2 because its payload still contains a two-byte length. A value of type 7 writes
    // size 0 and drops its number, 99.
    const Case cases[] = {
        {"empty text", KeyValue(KeyValue::TypeString), {3, 2, 0, 0, 0, 0, 0}},
        {"no buffer", KeyValue(KeyValue::TypeBlob), {4, 0, 0, 0, 0}},
        {"integer", one, {1, 4, 0, 0, 0, 4, 3, 2, 1}},
        // The size of a nested table counts payloads only: 4 + 4, for a 15-byte block.
        {"nested", nested, {5, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'k', 1, 4, 0, 0, 0, 4, 3, 2, 1}},
        {"other type",
         [] {
             KeyValue v(7);
             v.number = 99;
             return v;
         }(),
         {7, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueTable table;
        table.SetValue("a", c.value);
        // An entry count of 1 in four bytes, then the key as a two-byte length and its characters.
        std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 0, 'a'};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Bytes(table), expected);
    }
}

TEST_F(KeyValueTableTest, BlobIntegersAreLittleEndianAndChain) {
    MemoryStream stream;
    // WriteInt32 returns the stream, so the inner call writes first: -2 becomes FE FF FF FF, ahead
    // of the second number.
    WriteInt32(WriteInt32(stream, -2), 0x01020304);
    const ByteBuffer& b = stream.GetBuffer();
    EXPECT_EQ(std::vector<uint8_t>(b.Data(), b.Data() + b.Size()),
              (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
}

TEST_F(KeyValueTableTest, ReaderFollowsTheFormat) {
    KeyValueFileWriter nested;
    nested.Int("k", 7);
    KeyValueFileWriter w;
    // The reader must step over these five bytes; otherwise it would look for the next key in the
    // middle of them.
    w.None("skipped", {1, 2, 3, 4, 5});
    w.Int("dup", 1);
    w.Raw("odd", 200, 12, {}); // types 6..255 read nothing further, whatever their size
    w.Table("inner", nested);
    w.Int("dup", 2);
    w.String("s", "hello");
    KeyValueTable table;
    ASSERT_EQ(ReadBytes(table, w.Block()), 1);
    // Six entries were written, but the two named dup share one place.
    EXPECT_EQ(table.GetEntryCount(), 5u);
    EXPECT_EQ(table.GetValue("DUP").GetInt(0), 2); // keys ignore case; the later value wins
    EXPECT_EQ(table.GetValue("skipped").type, KeyValue::TypeNone);
    EXPECT_EQ(table.GetValue("odd").type, 200);
    EXPECT_EQ(table.GetValue("inner").nested->GetValue("k").GetInt(0), 7);
    EXPECT_EQ(table.GetValue("s").text, "hello");
}

// Keys end at their first zero byte: keys that differ only after it are one key, and a key
// that starts with it is the empty key, so the table writes back what it read.
TEST_F(KeyValueTableTest, KeysEndAtTheirFirstZeroByte) {
    KeyValueFileWriter w;
    w.Int("", 1);
    w.Int(std::string("\0late", 5), 2);
    w.Int(std::string("ab\0x", 4), 3);
    w.Int(std::string("ab\0y", 4), 4);
    KeyValueTable table;
    ASSERT_EQ(ReadBytes(table, w.Block()), 1);
    // The four entries collapse into two, and in both pairs the later value stays: 2 for the empty
    // key and 4 for ab.
    EXPECT_EQ(table.GetEntryCount(), 2u);
    EXPECT_EQ(table.GetValue(PooledString::Empty).GetInt(0), 2);
    EXPECT_EQ(table.GetValue("ab").GetInt(0), 4);
    KeyValueTable again;
    ASSERT_EQ(ReadBytes(again, Bytes(table)), 1);
    ExpectSameTable(table, again);
}

TEST_F(KeyValueTableTest, MissingKeyGivesTheReadOnlyDefault) {
    KeyValueTable table;
    // The reference is not const and leads to a default that later lookups see too. If a write to
    // it took effect, other missing keys would seem to hold data, so SetBlobFromStream must leave
    // a read-only value alone.
    KeyValue& missing = table.GetValue("nothing");
    EXPECT_EQ(missing.type, KeyValue::TypeNone);
    EXPECT_TRUE(missing.readOnly);
    const uint8_t bytes[] = {1, 2, 3};
    MemoryStream source(bytes, 3, PooledString());
    missing.SetBlobFromStream(source);
    EXPECT_EQ(table.GetValue("nothing").type, KeyValue::TypeNone);
    EXPECT_FALSE(table.GetValue("nothing").blob);

    KeyValue& stored = table.SetValue("data", KeyValue(KeyValue::TypeInteger));
    stored.SetBlobFromStream(source);
    ASSERT_EQ(table.GetValue("data").type, KeyValue::TypeBlob);
    // The same stream was offered to the read-only value first, and all three bytes must still
    // arrive here.
    EXPECT_EQ(table.GetValue("data").blob->Size(), 3u);
    EXPECT_EQ(table.GetValue("data").blob->Data()[2], 3);
}

TEST_F(KeyValueTableTest, CopiesShareBlobsAndNestedTables) {
    KeyValue a(KeyValue::TypeTable);
    a.GetBlobBuffer().Assign("xy", 2);
    KeyValueTable table;
    KeyValue& stored = table.SetValue("t", a);
    EXPECT_EQ(stored.nested.get(), a.nested.get());
    EXPECT_EQ(stored.blob.get(), a.blob.get());
    KeyValueTable* replacement = new KeyValueTable();
    // The value takes over the raw pointer, which the test therefore never deletes. Only the
    // stored copy is redirected; a keeps the table that both shared before.
    stored.SetNestedTable(replacement);
    EXPECT_EQ(stored.nested.get(), replacement);
    EXPECT_NE(a.nested.get(), replacement);
}

TEST_F(KeyValueTableTest, SaveAndLoadThroughTheScrambledFile) {
    TempDir dir;
    SetSaveScrambleByte(0x3C);
    KeyValueTable table("save_common");
    Fill(table, 1);
    ASSERT_TRUE(table.Save(dir.Path()));
    // The file is the table block with every byte XORed.
    EXPECT_EQ(ReadFile(dir.File("save_common")), KeyValueFileWriter::Scramble(Bytes(table), 0x3C));
    // After a successful save the temporary file is gone.
    EXPECT_FALSE(std::ifstream(dir.File("save_common.tmp")).good());

    KeyValueTable back("save_common");
    EXPECT_EQ(back.Load(dir.Path()), 1);
    ExpectSameTable(table, back);

    // A file written with the writer reads the same way with the default byte.
    SetSaveScrambleByte(DefaultSaveScrambleByte);
    KeyValueFileWriter w;
    w.Int("version", 106);
    ASSERT_TRUE(w.SaveFile(dir.File("save_version"), DefaultSaveScrambleByte));
    KeyValueTable version("save_version");
    EXPECT_EQ(version.Load(dir.Path()), 1);
    EXPECT_EQ(version.GetValue("version").GetInt(0), 106);

    EXPECT_TRUE(version.DeleteFile(dir.Path()));
    EXPECT_EQ(version.Load(dir.Path()), 0);
    // A failed Load also clears what the table held, so the version read earlier cannot linger
    // after the file is deleted.
    EXPECT_EQ(version.GetEntryCount(), 0u);
    EXPECT_EQ(version.GetValue("version").type, KeyValue::TypeNone);
}

TEST_F(KeyValueTableTest, TablesLiveInTheApplicationsSaveFolder) {
    KeyValueTable table("save_settings");
    // No application is registered yet, so there is no folder to use: Load reports 0 and Save
    // fails.
    EXPECT_EQ(table.Load(), 0);
    EXPECT_FALSE(table.Save());
    EXPECT_TRUE(
        AndroidLogContains("KESTRIN", "no application for the save folder of save_settings"));

    TempDir dir;
    SetHostDataFolder(dir.Path().c_str());
    {
        TestApplication application;
        // The folder is reset before the first save, yet the file still lands in dir, so the
        // application must take the folder over while it is constructed.
        SetHostDataFolder(nullptr);
        System::SetApplication(&application, "KeyValueTableTest");
        KeyValue v(KeyValue::TypeInteger);
        v.number = 3;
        table.SetValue("language", v);
        EXPECT_TRUE(table.Save());
        KeyValueTable back("save_settings");
        EXPECT_EQ(back.Load(dir.Path()), 1);
        EXPECT_EQ(back.GetValue("language").GetInt(0), 3);
        EXPECT_EQ(back.Load(), 1);
        EXPECT_TRUE(back.DeleteFile());
        EXPECT_EQ(back.Load(), 0);
        // The application is a local object; System must let go of it before the block ends, or it
        // would keep a pointer to a destroyed object.
        System::SetApplication(nullptr, nullptr);
    }
}

TEST_F(KeyValueTableTest, EveryTruncationReadsAsMissing) {
    TempDir dir;
    KeyValueTable table("save_cut");
    Fill(table, 2);
    ASSERT_TRUE(table.Save(dir.Path()));
    const std::vector<uint8_t> file = ReadFile(dir.File("save_cut"));
    ASSERT_GT(file.size(), 100u);
    // Covers each length from an empty file to one byte short of the whole. No cut may be taken
    // for a smaller valid table, even where it falls between two entries.
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        {
            // The inner block closes the file, so its bytes are written before Load reads them.
            std::ofstream out(dir.File("save_cut"), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(length));
        }
        KeyValueTable back("save_cut");
        EXPECT_EQ(back.Load(dir.Path()), 0);
        EXPECT_EQ(back.GetEntryCount(), 0u);
    }
}

TEST_F(KeyValueTableTest, LyingCountsSizesAndDepthsReadAsMissing) {
    struct Case {
        const char* name;
        KeyValueFileWriter writer;
    };
    std::vector<Case> cases;
    {
        KeyValueFileWriter w;
        w.Int("a", 1);
        w.SetCount(0xFFFFFFFFu);
        cases.push_back({"huge count", w});
    }
    {
        KeyValueFileWriter w;
        w.Int("a", 1);
        // The first entry is valid and is read before the end is reached, so this case shows that
        // entries already read are dropped.
        w.SetCount(2);
        cases.push_back({"count one too many", w});
    }
    {
        KeyValueFileWriter w;
        // Announces nearly 2 GiB with three bytes behind it, so the size has to be checked against
        // what is left in the block.
        w.Raw("blob", 4, 0x7FFFFFF0u, {1, 2, 3});
        cases.push_back({"blob past the end", w});
    }
    {
        KeyValueFileWriter w;
        w.Raw("none", 0, 1000, {1, 2});
        cases.push_back({"skip past the end", w});
    }
    {
        KeyValueFileWriter w;
        // The outer size of 2 is plausible, but the text's own length says 65535 and one byte
        // follows.
        w.Raw("s", 3, 2, {0xFF, 0xFF, 'a'});
        cases.push_back({"string past the end", w});
    }
    {
        KeyValueFileWriter inner;
        inner.Int("leaf", 1);
        // Builds from the inside out: each pass wraps the block so far in a new table, ending five
        // levels beyond the bound.
        for (int depth = 0; depth < KeyValue::MaxDepth + 5; ++depth) {
            KeyValueFileWriter outer;
            outer.Table("t", inner);
            inner = outer;
        }
        cases.push_back({"nesting too deep", inner});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueTable table;
        EXPECT_EQ(ReadBytes(table, c.writer.Block()), 0);
        EXPECT_EQ(table.GetEntryCount(), 0u);
    }
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "KeyValueTable"));

    // Nesting up to the bound is fine.
    KeyValueFileWriter inner;
    inner.Int("leaf", 5);
    // Exactly MaxDepth wrappers must still be read, which together with the case above keeps the
    // bound from shifting down unnoticed.
    for (int depth = 0; depth < KeyValue::MaxDepth; ++depth) {
        KeyValueFileWriter outer;
        outer.Table("t", inner);
        inner = outer;
    }
    KeyValueTable deep;
    ASSERT_EQ(ReadBytes(deep, inner.Block()), 1);
    const KeyValueTable* t = &deep;
    for (int depth = 0; depth < KeyValue::MaxDepth; ++depth) t = t->GetValue("t").nested.get();
    EXPECT_EQ(t->GetValue("leaf").GetInt(0), 5);
}

// Random damage either reads as missing or gives some table: never a read out of bounds.
TEST_F(KeyValueTableTest, CorruptedBytesNeverReadOutOfBounds) {
    KeyValueTable table;
    Fill(table, 2);
    const std::vector<uint8_t> bytes = Bytes(table);
    // A fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> damaged = bytes;
        // Makes one to four replacements. The new value comes from the top byte of the generator,
        // since the low bits of such a generator repeat after short periods.
        for (int flips = 1 + int(next() % 4); flips > 0; --flips)
            damaged[next() % damaged.size()] = uint8_t(next() >> 24);
        KeyValueTable back;
        // Either result is acceptable, because damage inside a number or a text still leaves a
        // well-formed block. Only a rejected block has to leave the table empty.
        if (ReadBytes(back, damaged) == 0) {
            EXPECT_EQ(back.GetEntryCount(), 0u);
        }
    }
}

// The old save survives a write whose bytes never reach the disk: here the temporary file is a
// device that accepts every write into the stdio buffer and fails when it is flushed.
TEST_F(KeyValueTableTest, FailedFlushKeepsTheOldSave) {
    TempDir dir;
    KeyValueTable table("save_common");
    Fill(table, 1);
    ASSERT_TRUE(table.Save(dir.Path()));
    const std::vector<uint8_t> saved = ReadFile(dir.File("save_common"));

    // Save writes to this name first, so the link sends its bytes to the device.
    ASSERT_EQ(symlink("/dev/full", dir.File("save_common.tmp").c_str()), 0);
    KeyValueTable other("save_common");
    // One small entry fits into the stdio buffer, so the error appears at the flush and not at an
    // earlier write.
    other.SetValue("small", KeyValue(KeyValue::TypeInteger));
    EXPECT_FALSE(other.Save(dir.Path()));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "cannot replace"));
    // The device reads as endless zeros: make sure it did not take the save's place.
    ASSERT_FALSE(std::filesystem::is_symlink(dir.File("save_common")));
    EXPECT_EQ(ReadFile(dir.File("save_common")), saved);

    KeyValueTable back("save_common");
    EXPECT_EQ(back.Load(dir.Path()), 1);
    ExpectSameTable(table, back);
}

TEST_F(KeyValueTableTest, OverLongPathIsRefusedWithALogLine) {
    KeyValueTable table("save_settings");
    // The folder alone has MaxPathLength characters, so adding the file name must exceed the
    // limit. Load, Save and DeleteFile each have to report failure instead of using a shortened
    // path.
    const std::string folder(KeyValueTable::MaxPathLength, 'd');
    EXPECT_EQ(table.Load(folder), 0);
    EXPECT_FALSE(table.Save(folder));
    EXPECT_FALSE(table.DeleteFile(folder));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "path of save_settings is too long"));
}
