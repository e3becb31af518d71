/*
 * Tests the Android billing backend against the test bed's host and services: the walk through the
 * product categories, the items built from its pages, purchases, and two text helpers. Lists and
 * results are read back from the shared StoreHandOver, whose queues are emptied by each take. By
 * default the host answers at once, so one RequestItemList call completes a whole walk; with
 * answers off, the test ends each page itself.
 */
#include "app/android/InAppBillingBridge.h"
#include "tests/store/StoreTestBed.h"

namespace {
// Compared whole with the categories the host was asked for, so both order and spelling count.
const std::vector<std::string> WalkOrder = {
    "star",
    "coin",
    "health",
    "xp",
    "Starter Pack",
    "Bandit Pack",
    "Browncoat Pack",
    "West Legend Pack",
    "Law Enforcement Pack",
    "Overkill Pack",
};
} // namespace

class BillingWalkTest : public StoreTest {
protected:
    // The lists handed over for the game thread.
    std::vector<ConsumableList> Lists() { return StoreHandOver::Get().TakeItemLists(); }
    AndroidBillingBackend backend;
};

// An offline call must not use up the one walk allowed per run.
TEST_F(BillingWalkTest, OfflineSendsNothingAndALaterCallWalks) {
    services.online = false;
    backend.RequestItemList(nullptr, nullptr);
    EXPECT_TRUE(host.categories.empty());
    services.online = true;
    backend.RequestItemList(nullptr, nullptr);
    EXPECT_EQ(host.categories, WalkOrder);
    EXPECT_EQ(services.restores, 1);
    EXPECT_EQ(Lists().size(), 1u);
    backend.RequestItemList(nullptr, nullptr); // once per run
    EXPECT_EQ(host.categories.size(), WalkOrder.size());
}

TEST_F(BillingWalkTest, AWalkDuringAWalkSendsNothing) {
    // Without answers the walk stays at its first category, so the second call meets a walk in
    // progress.
    host.answers = false;
    backend.RequestItemList(nullptr, nullptr);
    backend.RequestItemList(nullptr, nullptr);
    EXPECT_EQ(host.categories, std::vector<std::string>{"star"});
    // Ten pages end the walk. The list is checked before each page because it may be handed over
    // only after the last one, not piece by piece.
    for (size_t page = 1; page <= WalkOrder.size(); ++page) {
        EXPECT_TRUE(Lists().empty());
        OnHostItemPage(0); // an empty page still moves on
    }
    EXPECT_EQ(host.categories, WalkOrder);
    EXPECT_EQ(Lists().size(), 1u);
}

TEST_F(BillingWalkTest, PagesBuildTheItemsAndTheFirstRecordOfAnIdStays) {
    // The fields are id, title, description, cash amount, price and currency; the description ends
    // up in URL.
    host.pages["star"] = {{"6223", "Star coins", "desc", "1000", "0.99", "USD"}};
    // The repeated 6223 must lose to the one from "star", and "abc" and "x" are no numbers, so
    // both amounts become 0.
    host.pages["coin"] = {{"6223", "Coin coins", "", "5", "9", "EUR"},
                          {"6225", "More", "", "abc", "x", ""}};
    backend.RequestItemList(nullptr, nullptr);
    std::vector<ConsumableList> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    ConsumableList& list = lists[0];
    // Checked first because the lookups by operator[] below would silently add a missing id.
    ASSERT_EQ(list.size(), 2u);
    const ConsumableItem& star = list["6223"];
    EXPECT_EQ(star.title, "Star coins");
    EXPECT_EQ(star.URL, "desc");
    EXPECT_EQ(star.basePrice, 0.99f);
    EXPECT_EQ(star.incCashAmount, 1000);
    EXPECT_EQ(star.currencyFormat, "%sUSD");
    EXPECT_EQ(star.appStorePrice, 0.0f);
    EXPECT_EQ(list["6225"].incCashAmount, 0);
    EXPECT_EQ(list["6225"].basePrice, 0.0f);
    EXPECT_EQ(list["6225"].currencyFormat, "%s");
}

TEST_F(BillingWalkTest, OversizeValuesAreCutAndOversizeIdsSkipTheirItem) {
    // The 40-character id drops its whole item, since a cut id would name another product; the
    // long title and currency are only shortened, to 255 and 31 characters.
    host.pages["star"] = {{std::string(40, '7'), "n", "", "1", "1", "USD"},
                          {"6223", std::string(300, 'N'), "", "1", "1", std::string(40, 'C')}};
    backend.RequestItemList(nullptr, nullptr);
    std::vector<ConsumableList> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(lists[0]["6223"].title, std::string(255, 'N'));
    EXPECT_EQ(lists[0]["6223"].currencyFormat, "%s" + std::string(31, 'C'));
}

TEST_F(BillingWalkTest, BuyAsksTheHostUnlessTheProductWasRestored) {
    backend.Buy("6223");
    EXPECT_EQ(backend.GetState(), AndroidBillingBackend::StateBuying);
    EXPECT_EQ(host.purchases, std::vector<std::string>{"6223"});
    // Each Buy uses up one restored transaction: the two added here answer the first two calls,
    // and the third goes to the host.
    AddRestoredTransaction("6225");
    AddRestoredTransaction("6225");
    backend.Buy("6225");
    backend.Buy("6225");
    backend.Buy("6225");
    EXPECT_EQ(host.purchases, (std::vector<std::string>{"6223", "6225"}));
    std::vector<PurchaseResult> results = StoreHandOver::Get().TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].restored);
    EXPECT_EQ(results[0].productId, "6225");
}

TEST_F(BillingWalkTest, TheRequestNumberIsDecimalAndEmptyForZero) {
    EXPECT_EQ(BillingNumberText(0), "");
    EXPECT_EQ(BillingNumberText(1234), "1234");
    // The largest 64-bit value shows that no digits are lost.
    EXPECT_EQ(BillingNumberText(18446744073709551615ull), "18446744073709551615");
}

TEST_F(BillingWalkTest, CutsFallOnCharacterBoundaries) {
    const std::string text = "ab\xC3\xA9"; // a, b, e-acute
    // The size includes a terminator: 4 leaves room for three bytes, which would split the
    // two-byte last character, so only "ab" remains. With 5 all four bytes fit, and with 1 there
    // is room for none.
    EXPECT_EQ(CutToBuffer(text.data(), text.size(), 4).text, "ab");
    EXPECT_TRUE(CutToBuffer(text.data(), text.size(), 4).cut);
    EXPECT_EQ(CutToBuffer(text.data(), text.size(), 5).text, text);
    EXPECT_FALSE(CutToBuffer(text.data(), text.size(), 5).cut);
    EXPECT_EQ(CutToBuffer(text.data(), text.size(), 1).text, "");
}
