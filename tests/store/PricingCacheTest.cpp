/*
 * Checks how the pricing database keeps the last reply on disk and loads it again. A cache holds
 * one key byte, a four-byte type id, a four-byte length and the text, with everything after the
 * key XORed with it. Replies are delivered through a database to write the cache, or bytes are
 * placed there by hand before a new database is built. The last test kills the writer at several
 * stages and requires one complete reply to remain.
 */
#include "engine/core/Random.h"
#include "platform/AndroidLog.h"
#include "tests/store/PricingTestBed.h"
#include "tests/support/KillAtWriteStage.h"
#include "tools/lib/PricingCacheWriter.h"
#include "tools/lib/StreamWriter.h"

#include <fstream>
#include <iterator>

namespace {

const std::vector<ReplyItem> TwoItems = {{3, "coin", 10, 12}, {5, "cash", 2, 2}};

class PricingCacheTest : public PricingTest {
protected:
    PricingCacheTest() {
        // A fixed seed makes the drawn keys the same in every run, so the comparison of two keys
        // cannot fail now and then by chance.
        RandomSeed(1);
        AndroidLogClearCapture();
    }

    std::vector<uint8_t> ReadCache() const {
        // A cache that does not exist reads as an empty vector, because the stream iterators meet
        // the end at once.
        std::ifstream file(CachePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void WriteCache(const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(SaveBytes(CachePath(), bytes));
    }
    // The text of a cache file, decoded.
    static std::string TextOf(const std::vector<uint8_t>& file) {
        std::string text;
        // The text starts at index 9, after 1 key byte, 4 type bytes and 4 length bytes. An empty
        // vector gives an empty text without touching index 0.
        for (size_t i = 9; i < file.size(); ++i) text.push_back(char(file[i] ^ file[0]));
        return text;
    }
};

TEST_F(PricingCacheTest, AChangingReplyIsWrittenUnderAFreshKey) {
    DynamicPricingDB db;
    RecordsData({MakeItem(1, 10)}, {}).Deliver(true, "abc");
    std::vector<uint8_t> first = ReadCache();
    ASSERT_EQ(first.size(), 12u);
    const uint8_t key = first[0];
    EXPECT_LT(key, 255);
    // Type 1 and length 3 are stored with the low byte first, then the text: 4 + 4 + 3 = 11 bytes,
    // which with the key make the 12 checked above.
    const std::vector<uint8_t> plain = {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(first[i + 1], plain[i] ^ key) << "byte " << i + 1;

    // The price moves from 10 to 11 so that the reply counts as a change and is written again,
    // although its text is the same.
    RecordsData({MakeItem(1, 11)}, {}).Deliver(true, "abc");
    std::vector<uint8_t> second = ReadCache();
    EXPECT_NE(second[0], key) << "each write draws its key";
    EXPECT_EQ(TextOf(second), "abc");
}

TEST_F(PricingCacheTest, TheNextDatabaseLoadsTheCacheAsNotFromTheServer) {
    const std::string reply = PricingReplyText(TwoItems);
    // XOR with 0 changes nothing, so this cache is readable as it lies on disk.
    WriteCache(PricingCacheFile{0, PricingCacheFile::XmlReply, reply, {}}.Bytes());
    DynamicPricingDB db;
    PriceItem item;
    ASSERT_TRUE(db.FindItem(5, item)) << "a key of 0 reads plain";
    EXPECT_EQ(item.priceType, PriceItem::Cash);
    EXPECT_EQ(item.currentPrice, 2);
    EXPECT_FALSE(db.IsDataFromServer());
    std::vector<uint8_t> rewritten = ReadCache();
    EXPECT_NE(rewritten[0], 0) << "applying the cache writes it again";
    EXPECT_EQ(TextOf(rewritten), reply);

    // A non-zero key takes the same load path through real decoding.
    WriteCache(PricingCacheFile{200, PricingCacheFile::XmlReply, reply, {}}.Bytes());
    DynamicPricingDB keyed;
    EXPECT_TRUE(keyed.FindItem(3, item));
}

TEST_F(PricingCacheTest, BadFilesLoadNothing) {
    const std::string reply = PricingReplyText(TwoItems);
    const int32_t size = static_cast<int32_t>(reply.size());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    std::vector<uint8_t> cut = PricingCacheFile{9, PricingCacheFile::XmlReply, reply, {}}.Bytes();
    // The length field still names the full text, so it now claims one byte more than there is.
    cut.resize(cut.size() - 1);
    // A null third field means that nothing may be logged. The last field of PricingCacheFile
    // overrides the stored length, and {} keeps the true one. Below 9 bytes the header is
    // incomplete and is passed over silently; exactly 9 bytes is a whole header with an empty
    // text, which gets as far as the parser.
    const std::vector<Case> cases = {
        {"empty", {}, nullptr},
        {"8 bytes", std::vector<uint8_t>(8, 0), nullptr},
        {"9 bytes: an empty text is read and refused",
         PricingCacheFile{4, PricingCacheFile::XmlReply, "", {}}.Bytes(), "no element"},
        {"other type", PricingCacheFile{4, 2, reply, {}}.Bytes(), "unknown type"},
        {"cut text", cut, "cut short"},
        {"negative length", PricingCacheFile{4, PricingCacheFile::XmlReply, reply, -1}.Bytes(),
         "cut short"},
        {"length past the end",
         PricingCacheFile{4, PricingCacheFile::XmlReply, reply, size + 1}.Bytes(), "cut short"},
        {"huge length", PricingCacheFile{4, PricingCacheFile::XmlReply, reply, INT32_MAX}.Bytes(),
         "cut short"},
        {"no XML", PricingCacheFile{4, PricingCacheFile::XmlReply, "<<<", {}}.Bytes(), "refused"},
    };
    for (const Case& c : cases) {
        AndroidLogClearCapture();
        WriteCache(c.bytes);
        DynamicPricingDB db;
        std::vector<PriceItem> items;
        EXPECT_FALSE(db.GetAllItems(items)) << c.name;
        if (c.logged)
            EXPECT_TRUE(AndroidLogContains("PRICING", c.logged)) << c.name;
        else
            EXPECT_TRUE(AndroidLogCapture().empty()) << c.name;
    }
}

TEST_F(PricingCacheTest, NoFileAndAnUnwritableFolderAreHarmless) {
    {
        DynamicPricingDB db;
        std::vector<PriceItem> items;
        EXPECT_FALSE(db.GetAllItems(items));
    }
    // The folder does not exist, so the cache cannot be written, but the delivered data must still
    // be usable.
    SetHostSdGameFolder((sd.Path() + "/missing").c_str());
    DynamicPricingDB db;
    RecordsData({MakeItem(1, 10)}, {}).Deliver();
    PriceItem item;
    EXPECT_TRUE(db.FindItem(1, item)) << "the data in memory stays";
}

// A cache file that reads whole: its length field names exactly the bytes that follow.
bool ReadsWhole(const std::vector<uint8_t>& file, std::string& text) {
    if (file.size() < 9) return false;
    uint32_t length = 0;
    // The bytes are widened to unsigned before the shift, since shifting the top byte by 24 could
    // overflow a signed int.
    for (int i = 0; i < 4; ++i) length |= uint32_t(file[5 + i] ^ file[0]) << (8 * i);
    // Equality catches both a cut text and leftover bytes behind it.
    if (length != file.size() - 9) return false;
    text.clear();
    for (size_t i = 9; i < file.size(); ++i) text.push_back(char(file[i] ^ file[0]));
    return true;
}

TEST_F(PricingCacheTest, AKillWhileTheCacheIsWrittenLeavesTheOldOrTheNewReply) {
    using Stage = WholeFileWriter::Stage;
    constexpr int Kills = 20;
    // The key byte, the type id, the length and the text: four writes.
    constexpr int Writes = 4;
    const struct {
        Stage stage;
        // With a step of 1 the kills cycle through the four writes: kill 0 hits write 1, kill 3
        // write 4 and kill 4 write 1 again. A step of 0 stays at the first occurrence.
        int occurrenceStep;
        // Tells which reply must survive: the new one once the replacement has happened, the old
        // one at any stage before it.
        bool replaced;
    } points[] = {{Stage::Opened, 0, false},
                  {Stage::PartWritten, 1, false},
                  {Stage::Synced, 0, false},
                  {Stage::Replaced, 0, true}};
    for (const auto& point : points) {
        for (int kill = 0; kill < Kills; ++kill) {
            const std::string before = "old reply " + std::to_string(kill);
            // The new text is far longer than the old, so a mixture of the two would not match its
            // length field.
            const std::string next = std::string(20000, 'n') + std::to_string(kill);
            {
                DynamicPricingDB db;
                // Old prices run from 10 to 29 and new ones from 100 to 119, so they never
                // coincide and each delivery is a change that gets written.
                RecordsData({MakeItem(1, 10 + kill)}, {}).Deliver(true, before);
            }
            const int occurrence = 1 + (point.occurrenceStep * kill) % Writes;
            std::string why;
            ASSERT_TRUE(KillAtWriteStage(
                point.stage, occurrence,
                [&] {
                    DynamicPricingDB db;
                    RecordsData({MakeItem(1, 100 + kill)}, {}).Deliver(true, next);
                },
                &why))
                << why;
            std::string text;
            ASSERT_TRUE(ReadsWhole(ReadCache(), text)) << int(point.stage) << " " << occurrence;
            EXPECT_EQ(text, point.replaced ? next : before)
                << int(point.stage) << " " << occurrence;
        }
    }
}

} // namespace
