/*
 * Checks how InAppPurchaseMgr saves and reloads its consumables and its pending purchases. The
 * expected bytes are built by hand, wrapped by WriteTable under the table's key, and compared with
 * the manager's file as a whole. For the loading tests the same helpers plant a good or damaged
 * table first, because the consumables are read when a manager is constructed; the pending queue
 * needs its own LoadPendingPurchases call.
 */
#include "store/PurchaseSaves.h"
#include "engine/core/SaveFileSettings.h"
#include "tests/store/StoreTestBed.h"
#include "tools/lib/KeyValueFileWriter.h"
#include "tools/lib/StreamWriter.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the bytes untranslated. A file that cannot be opened reads as an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fields stand in the order the blob stores them, with the format last. The ConsumableItem
// initialisers below put the format before the prices, so values cannot be pasted across
// unchanged.
struct Record {
    std::string id, title, url;
    float basePrice, appStorePrice;
    int32_t amount;
    std::string format;
};

// The blob the way the layout spells it, written independently of the store's code.
std::vector<uint8_t> ConsumablesBlob(const std::vector<Record>& records,
                                     std::optional<uint32_t> count = std::nullopt) {
    StreamWriter out;
    // A given count replaces the real one, which lets a test promise more records than follow.
    out.U32(count.value_or(static_cast<uint32_t>(records.size())));
    for (const Record& r : records) {
        out.String(r.id);
        out.String(r.title);
        out.String(r.url);
        out.F32(r.basePrice);
        out.F32(r.appStorePrice);
        out.S32(r.amount);
        out.String(r.format);
    }
    return out.Data();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure therefore
// ends only this helper, and the calling test runs on, marked as failed.
void WriteTable(const std::string& path, const char* key, const std::vector<uint8_t>& blob) {
    KeyValueFileWriter file;
    file.Blob(key, blob);
    ASSERT_TRUE(file.SaveFile(path, GetSaveScrambleByte()));
}

// Comparing bit patterns demands an exact round trip: unlike ==, it tells 0.0 from -0.0.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

class PurchaseSavesTest : public StoreTest {};

// The items are added as b, a but expected in the file as a, b, so the order on disk follows the
// id and not the order of adding.
TEST_F(PurchaseSavesTest, ConsumablesFileMatchesTheToolsFileByteForByte) {
    InAppPurchaseMgr manager(saves.Path());
    ConsumableList list;
    list["b"] = {"Bee", "bee url", "%sUSD", 1.99f, 0.0f, 7};
    list["a"] = {"Ay", "", "%sEUR", 0.5f, 2.0f, -3};
    manager.OnItemListReceived(list);
    // The manager takes the contents over and leaves the caller's list empty.
    EXPECT_TRUE(list.empty());

    const std::string expected = saves.File("expected");
    WriteTable(expected, PurchaseSaves::ConsumablesKey,
               ConsumablesBlob({{"a", "Ay", "", 0.5f, 2.0f, -3, "%sEUR"},
                                {"b", "Bee", "bee url", 1.99f, 0.0f, 7, "%sUSD"}}));
    EXPECT_EQ(ReadFile(saves.File(PurchaseSaves::ConsumablesTableName)), ReadFile(expected));

    // A second manager on the same folder can know only what the first one saved.
    InAppPurchaseMgr reloaded(saves.Path());
    ASSERT_EQ(reloaded.GetProductIds(), (std::vector<std::string>{"a", "b"}));
    ConsumableItem b;
    ASSERT_TRUE(reloaded.GetConsumable("b", b));
    EXPECT_EQ(Bits(b.basePrice), Bits(1.99f));
    EXPECT_EQ(b.title, "Bee");
    EXPECT_EQ(b.URL, "bee url");
    EXPECT_EQ(b.currencyFormat, "%sUSD");
    EXPECT_EQ(b.incCashAmount, 7);
    EXPECT_EQ(reloaded.GetConsumable("a").appStorePrice, 2.0f);
}

TEST_F(PurchaseSavesTest, EachBuyRewritesThePendingQueue) {
    InAppPurchaseMgr manager(saves.Path());
    manager.Init();
    for (int i = 0; i < 3; ++i) manager.Buy("6223", nullptr, nullptr);
    EXPECT_EQ(manager.GetPendingQueue(), (std::vector<uint8_t>{1, 1, 1}));

    const std::string expected = saves.File("expected");
    // The count 3 takes four bytes, lowest first, then comes one byte per purchase. Those bytes
    // are 0 although the running manager holds 1 for each, which is why the reloaded queue below
    // is three zeros.
    WriteTable(expected, PurchaseSaves::PendingKey, {3, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ReadFile(saves.File(PurchaseSaves::PendingTableName)), ReadFile(expected));

    InAppPurchaseMgr reloaded(saves.Path());
    reloaded.LoadPendingPurchases();
    EXPECT_EQ(reloaded.GetPendingQueue(), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(PurchaseSavesTest, ADuplicateIdKeepsTheFirstRecord) {
    WriteTable(saves.File(PurchaseSaves::ConsumablesTableName), PurchaseSaves::ConsumablesKey,
               ConsumablesBlob({{"x", "first", "", 1.0f, 0.0f, 1, "%s"},
                                {"x", "second", "", 2.0f, 0.0f, 2, "%s"}}));
    InAppPurchaseMgr manager(saves.Path());
    ASSERT_EQ(manager.GetConsumables().size(), 1u);
    EXPECT_EQ(manager.GetConsumable("x").title, "first");
    EXPECT_EQ(manager.GetConsumable("x").incCashAmount, 1);
}

TEST_F(PurchaseSavesTest, DamagedBlobsLoadAsMissing) {
    std::vector<uint8_t> whole = ConsumablesBlob({{"x", "t", "u", 1.0f, 0.0f, 1, "%s"}});
    std::vector<uint8_t> lyingCount = ConsumablesBlob({{"x", "t", "u", 1.0f, 0.0f, 1, "%s"}}, 2);
    std::vector<uint8_t> hugeCount = ConsumablesBlob({}, 0xFFFFFFFFu);
    std::vector<uint8_t> longText = whole;
    // Bytes 0 to 3 hold the count, so index 4 is the first byte of the first id's length.
    longText[4] = 0xFF; // the id's length runs past the blob
    // In order: the last byte missing, the count itself cut to three bytes, a count of 2 over one
    // record, the largest count over no records, and a text longer than the blob.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(whole.begin(), whole.end() - 1),
        std::vector<uint8_t>(whole.begin(), whole.begin() + 3),
        lyingCount,
        hugeCount,
        longText,
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Each pass overwrites the same table and builds a new manager, so no case sees the result
        // of another.
        WriteTable(saves.File(PurchaseSaves::ConsumablesTableName), PurchaseSaves::ConsumablesKey,
                   damaged[i]);
        InAppPurchaseMgr manager(saves.Path());
        EXPECT_FALSE(manager.HasConsumables());
    }
    EXPECT_FALSE(PurchaseSaves::DecodePending(hugeCount.data(), 4));
    // The count says 5 but only two entries follow: six bytes where nine are needed.
    const uint8_t shortQueue[] = {5, 0, 0, 0, 0, 0};
    EXPECT_FALSE(PurchaseSaves::DecodePending(shortQueue, sizeof shortQueue));
}

// The first blob has no bytes at all, not even a count; the second is just the four bytes of a
// zero count. Neither may be taken for a list with items.
TEST_F(PurchaseSavesTest, EmptyAndZeroCountBlobsGiveAnEmptyList) {
    for (const std::vector<uint8_t>& blob : {std::vector<uint8_t>{}, ConsumablesBlob({})}) {
        WriteTable(saves.File(PurchaseSaves::ConsumablesTableName), PurchaseSaves::ConsumablesKey,
                   blob);
        InAppPurchaseMgr manager(saves.Path());
        EXPECT_FALSE(manager.HasConsumables());
    }
}
