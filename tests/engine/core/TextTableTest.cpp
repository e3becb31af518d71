/*
 * Checks TextTable against packs built in memory, either by TextPackWriter or from hand-written
 * records. WritePack saves the bytes and points the table at the file, and Load then reads the
 * pages of one language together with the id table. A text index is page * 1024 + slot, and id
 * names are looked up by hash. The tests go from regular lookups through colliding ids to
 * malformed and randomly damaged packs, which must leave either an empty table or texts that end
 * within bounds. Number formatting is tested last and needs no pack.
 */
#include "engine/core/TextTable.h"

#include "engine/core/Memory.h"
#include "engine/core/MurmurHash3.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidLogClearCapture(); }

    // Writes the entries as the pack "texts" of the temporary folder and points the table at it.
    void WritePack(TextTable& table, const std::vector<uint8_t>& bytes) {
        StreamWriter out;
        out.Bytes(bytes.data(), bytes.size());
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the former pack name.
        ASSERT_TRUE(out.SaveFile(dir.File("texts")));
        table.SetPackName(dir.File("texts").c_str());
    }

    TempDir dir;
};

// The pack starts with two 16-bit counts, 4 bytes in all.
std::vector<uint8_t> Header(uint16_t languages, uint16_t pages) {
    StreamWriter w;
    w.U16(languages);
    w.U16(pages);
    return w.Data();
}

// A record is the name with its 16-bit length, then the 16-bit text index. The vector keeps the
// order of the records, which a map would lose.
std::vector<uint8_t> IdTable(const std::vector<std::pair<std::string, uint16_t>>& ids) {
    StreamWriter w;
    for (const auto& [name, index] : ids) {
        w.String(name);
        w.U16(index);
    }
    return w.Data();
}

} // namespace

TEST_F(TextTableTest, TenLanguagesByIndexAndByIdName) {
    TextTable table(true);
    EXPECT_EQ(TextTable::GetInstance(), &table);
    EXPECT_EQ(table.GetPackName(), PooledString("texts"));
    WritePack(table, TextPackWriter::Sample().Build());
    // Position n holds the text of language n. The last four are UTF-8 bytes written as escapes
    // and are compared byte for byte.
    const char* play[10] = {"Play",
                            "Jouer",
                            "Spielen",
                            "Gioca",
                            "Jugar",
                            "Jogar",
                            "\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4",
                            "\xe5\xbc\x80\xe5\xa7\x8b",
                            "\xed\x94\x8c\xeb\xa0\x88\xec\x9d\xb4",
                            "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\xd1\x82\xd1\x8c"};
    const char* bounty[10] = {"Bounty",
                              "Prime",
                              "Kopfgeld",
                              "Taglia",
                              "Recompensa",
                              "Recompensa",
                              "\xe8\xb3\x9e\xe9\x87\x91",
                              "\xe8\xb5\x8f\xe9\x87\x91",
                              "\xed\x98\x84\xec\x83\x81\xea\xb8\x88",
                              "\xd0\x9d\xd0\xb0\xd0\xb3\xd1\x80\xd0\xb0\xd0\xb4\xd0\xb0"};
    for (int language = 0; language < 10; ++language) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(table.Load(language));
        EXPECT_EQ(table.GetLanguage(), language);
        EXPECT_EQ(table.GetLanguageCount(), 10);
        EXPECT_EQ(table.GetPageCount(), 3);
        // Slots per page, with empty ones counted: page 0 has four although slot 2 holds no text.
        EXPECT_EQ(table.GetTextCount(), 4 + 2 + 1);
        EXPECT_STREQ(table.GetText(0), play[language]);
        EXPECT_STREQ(table.GetText(0x0401), bounty[language]); // page 1, slot 1
        EXPECT_STREQ(table.GetTextByName("MENU_PLAY"), play[language]);
        EXPECT_STREQ(table.GetTextByName("HUD_BOUNTY"), bounty[language]);
        // 0x0800 is 2048 = 2 * 1024 + 0, so page 2, slot 0.
        EXPECT_EQ(table.GetIndexByName("QUEST_FIRST_TITLE"), 0x0800);
    }
    EXPECT_EQ(table.GetIndexByName("menu_play"), -1); // ids match by exact bytes
    EXPECT_EQ(table.GetIndexByName("MISSING"), -1);
    EXPECT_EQ(table.GetTextByName("MISSING"), nullptr);
    EXPECT_EQ(table.GetText(-1), nullptr);
    EXPECT_EQ(table.GetText(2), nullptr); // empty slot
    EXPECT_EQ(table.CopyText(2), nullptr);
    EXPECT_EQ(table.GetText(4), nullptr);      // past the page's count
    EXPECT_EQ(table.GetText(0x0C00), nullptr); // page 3 is not in the pack
    // Cut to 16 bits this index would be 0 and wrongly return the first text.
    EXPECT_EQ(table.GetText(0x10000), nullptr);

    char* copy = table.CopyText(0x0400);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "%s $");
    EXPECT_NE(copy, table.GetText(0x0400));
    // The copy is separate memory that the caller has to release with MemFree.
    MemFree(copy);

    // Names kept in id-table order; the padding names fill the slots without ids.
    EXPECT_EQ(table.GetIdName(0), PooledString("MENU_PLAY"));
    // The argument is a position in the id table, not a text index. The table holds seven records,
    // 0 to 6, so 7 is already past its end.
    EXPECT_EQ(table.GetIdName(6), PooledString("_slot_2"));
    EXPECT_TRUE(table.GetIdName(7).IsEmpty());
    EXPECT_TRUE(table.GetIdName(-1).IsEmpty());

    // An unknown language loads language 0.
    ASSERT_TRUE(table.Load(12));
    EXPECT_EQ(table.GetLanguage(), 0);
    EXPECT_STREQ(table.GetText(0), "Play");
}

TEST_F(TextTableTest, NamesAreKeptOnlyWhenAsked) {
    TextTable table(false);
    WritePack(table, TextPackWriter::Sample().Build());
    ASSERT_TRUE(table.Load(2));
    EXPECT_TRUE(table.GetIdName(0).IsEmpty());
    // Lookup by name still works without the kept names, because it compares hashes.
    EXPECT_STREQ(table.GetTextByName("MENU_QUIT"), "Beenden");
}

TEST_F(TextTableTest, SameHashMeansSameIdAndTheLaterRecordWins) {
    // Find two names whose hashes collide under the table's seed.
    std::unordered_map<uint32_t, std::string> seen;
    std::string first, second;
    // Runs until two names share a hash. With 32-bit hashes that is to be expected after some tens
    // of thousands of names, not billions.
    for (int i = 0; second.empty(); ++i) {
        const std::string name = "id" + std::to_string(i);
        auto [it, inserted] =
            seen.emplace(TextTable::HashId(name.data(), uint32_t(name.size())), name);
        // emplace keeps the existing entry on a collision, so it->second is the earlier name.
        if (!inserted) {
            first = it->second;
            second = name;
        }
    }
    // Computing the second hash directly also pins the function and seed behind HashId. Packs
    // written with another seed would not match the table.
    ASSERT_EQ(TextTable::HashId(first.data(), uint32_t(first.size())),
              MurmurHash3(second.data(), int(second.size()), 0xB0F57EE3u));
    TextPackWriter writer(1);
    writer.SetText(0, 0, "zero");
    writer.SetText(0, 1, "one");
    writer.SetId(first, 0);
    writer.SetId(second, 1);
    TextTable table;
    WritePack(table, writer.Build());
    ASSERT_TRUE(table.Load(0));
    // Both names share one entry. The record of first set it to index 0, then that of second
    // replaced this with 1.
    EXPECT_STREQ(table.GetTextByName(first.c_str()), "one");
    EXPECT_STREQ(table.GetTextByName(second.c_str()), "one");
}

TEST_F(TextTableTest, MalformedPacksGiveAnEmptyTable) {
    using Page = std::vector<std::optional<std::string>>;
    auto page = [](uint8_t p, Page texts) { return TextPackWriter::PageRecord(p, texts); };
    const std::vector<uint8_t> ids = IdTable({{"A", 0}, {"B", 1}});
    // Builds a page 0 record whose count, end offsets and text bytes are given independently, so
    // that they can contradict one another.
    auto withEnds = [](std::vector<uint32_t> ends, std::string bytes, uint32_t count) {
        StreamWriter w;
        w.U8(0);
        w.U32(count);
        for (uint32_t e : ends) w.U32(e);
        w.Bytes(bytes.data(), bytes.size());
        return w.Data();
    };
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> entries;
    };
    // Rows follow the order of the pack: header, page records, id table. With 65 pages the last
    // one would start at index 64 * 1024 = 65536, which a 16-bit index cannot express. With two
    // pages the valid numbers are 0 and 1, so page 2 is out of range.
    const Case cases[] = {
        {"short header", {{1, 0}, page(0, {"a"}), ids}},
        {"no languages", {Header(0, 1), page(0, {"a"}), ids}},
        {"too many pages", {Header(1, 65), page(0, {"a"}), ids}},
        {"entries missing", {Header(2, 1), page(0, {"a"}), ids}},
        {"page number out of range", {Header(1, 2), page(0, {"a", "b"}), page(2, {}), ids}},
        {"duplicate page", {Header(1, 2), page(0, {"a", "b"}), page(0, {"c"}), ids}},
        {"ends going back", {Header(1, 1), withEnds({2, 1}, "a\0b\0", 2), ids}},
        {"ends past the record", {Header(1, 1), withEnds({2, 400}, "a\0b\0", 2), ids}},
        {"count cut to 1024, ends past the record", {Header(1, 1), withEnds({2}, "a", 5000), ids}},
        {"short page record", {Header(1, 1), {0, 2, 0}, ids}},
        {"id table short", {Header(1, 1), page(0, {"a", "b"}), IdTable({{"A", 0}})}},
    };
    TextTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AndroidLogClearCapture();
        WritePack(table, TextPackWriter::AssemblePack(c.entries));
        EXPECT_FALSE(table.Load(0));
        // A failed load has to leave nothing behind: no texts, no ids and no pages.
        EXPECT_EQ(table.GetText(0), nullptr);
        EXPECT_EQ(table.GetIndexByName("A"), -1);
        EXPECT_EQ(table.GetPageCount(), 0);
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "TextTable"));
    }
    table.SetPackName(dir.File("missing").c_str());
    EXPECT_FALSE(table.Load(0));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "cannot open"));
}

TEST_F(TextTableTest, CorruptedPacksNeverReadOutOfBounds) {
    const std::vector<uint8_t> bytes = TextPackWriter::Sample().Build();
    // The fixed seed gives the same damage on every run, so a failing round can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t seed = 4242;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    TextTable table;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> damaged = bytes;
        // Overwrites one to four bytes. The new value comes from the top bits, since the low bits
        // of such a generator repeat after short cycles.
        for (int flips = 1 + int(next() % 4); flips > 0; --flips)
            damaged[next() % damaged.size()] = uint8_t(next() >> 24);
        WritePack(table, damaged);
        // Damage may hit a byte that does no harm to the structure, so both outcomes are accepted
        // and checked in their own way.
        if (table.Load(int(next() % 10))) {
            // Every text that is there ends inside the table's own bytes.
            for (int index = 0; index < 3 << 10; ++index) {
                if (const char* text = table.GetText(index)) {
                    EXPECT_LT(std::strlen(text), bytes.size());
                }
            }
        } else {
            EXPECT_EQ(table.GetText(0), nullptr);
        }
    }
}

TEST_F(TextTableTest, TextsEndInsideTheirSlotsWhateverThePackHolds) {
    StreamWriter w;
    w.U8(0);
    w.U32(2);
    // Ends are offsets from the start of the text bytes: slot 0 covers bytes 0 to 2, slot 1 bytes
    // 3 to 5. The last byte of a slot gives way to the terminator, so "abc" reads as "ab" and
    // "def" as "de".
    w.U32(3);
    w.U32(6);
    w.Bytes("abcdef", 6); // no terminators
    TextTable table;
    WritePack(table, TextPackWriter::AssemblePack(
                         {Header(1, 1), w.Data(), IdTable({{"A", 0}, {"B", 1}})}));
    ASSERT_TRUE(table.Load(0));
    EXPECT_STREQ(table.GetText(0), "ab");
    EXPECT_STREQ(table.GetText(1), "de");
    EXPECT_STREQ(table.GetTextByName("B"), "de");
}

TEST(TextTableFormat, NumbersFollowTheLanguage) {
    // The rows also fix the edges: negative values come out ungrouped and without decimals, so
    // -2.5 gives -2, and values beyond the 32-bit range stop at its limits, so 3e9 gives
    // 2,147,483,647.
    struct Case {
        float value;
        int language;
        bool digitwise;
        const char* expected;
    };
    // The "_" is the separator handed in by the caller, and it shows which languages use it in
    // place of a fixed mark. Languages 1 and 9 leave four digits whole and group from five on, so
    // 5000 stays while 12345 becomes 12_345; language 7 groups 1234 already. The unknown language
    // 42 formats like 0.
    const Case cases[] = {
        {999.0f, 0, false, "999"},
        {1000.0f, 0, false, "1,000"},
        {1234567.0f, 0, false, "1,234,567"},
        {1000000.0f, 2, false, "1.000.000"},
        {12345.0f, 1, false, "12_345"},
        {5000.0f, 1, false, "5000"},
        {9999.0f, 4, false, "9999"},
        {1234.0f, 7, false, "1_234"},
        {1234.0f, 9, false, "1234"},
        {10000.0f, 9, false, "10_000"},
        {1001.0f, 6, false, "1,001"},
        {-1500.0f, 0, false, "-1500"},
        {-2.5f, 0, false, "-2"},
        {2.25f, 0, false, "2.25"},
        {1234.5f, 0, false, "1,234.50"},
        {1234.5f, 2, false, "1.234,50"},
        {1.5f, 2, true, "1,50"},
        {0.05f, 0, true, "0.05"},
        {0.29f, 0, true, "0.29"},
        {2.05f, 0, true, "2.04"},
        {1.07f, 8, false, "1.07"},
        {3e9f, 0, false, "2,147,483,647"},
        {-3e9f, 0, false, "-2147483648"},
        {1000.0f, 42, false, "1,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.language);
        EXPECT_STREQ(TextTable::FormatNumber(c.value, c.language, "_", c.digitwise), c.expected);
    }
    EXPECT_STREQ(TextTable::FormatNumber(__builtin_nanf(""), 0, "_", false), "0");
    // Without a separator the digits stay together.
    EXPECT_STREQ(TextTable::FormatNumber(12345.0f, 7, nullptr, false), "12345");
    // A separator of several bytes goes in whole at both places. The expected literal is split
    // because the digits after \xaf would be read as part of the escape.
    EXPECT_STREQ(TextTable::FormatNumber(1234567.0f, 7, "\xe2\x80\xaf", false), "1\xe2\x80\xaf"
                                                                                "234\xe2\x80\xaf"
                                                                                "567");

    TextTable table;
    // A table that has loaded nothing formats like language 0.
    EXPECT_STREQ(table.FormatNumberLocal(12345.0f, false), "12,345");
}
