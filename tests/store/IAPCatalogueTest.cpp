/*
 * Drives one in-app purchase catalogue from no price list, through a received list, to a purchase.
 * A list takes two steps to arrive: it is pushed to the StoreHandOver singleton, then
 * OnItemListReceived makes the catalogue apply it to its entries and to the shared IAPProducts
 * table. The bed's clock sets the refresh time, and its request counter, host and services record
 * what the catalogue asked for or showed.
 */
#include "tests/store/StoreTestBed.h"

namespace {
// Gives a list with one product, keyed by its store id. The title is derived from the id, so a
// test can tell which record reached an entry.
ConsumableList StoreList(const std::string& id, int32_t amount, float price,
                         const std::string& format) {
    ConsumableList list;
    list[id] = {"Title " + id, "", format, price, 0.0f, amount};
    return list;
}
} // namespace

class IAPCatalogueTest : public CountingStoreTest {
protected:
    IAPCatalogue catalogue{saves.Path()};
};

TEST_F(IAPCatalogueTest, BeforeAnyListEntriesArePlaceholders) {
    EXPECT_TRUE(catalogue.RefreshPrices());
    EXPECT_TRUE(catalogue.AreEntriesFilled());
    for (int32_t row = 0; row < IAPCatalogue::EntryCount; ++row) {
        const IAPCatalogueEntry& entry = catalogue.GetEntry(row);
        EXPECT_EQ(entry.label, "Placeholder");
        EXPECT_EQ(entry.price, 0.0f);
        EXPECT_EQ(entry.contentId, IAPProducts()[row].contentId);
        EXPECT_EQ(IAPCatalogue::FormatPrice(entry.price, entry.priceFormat), "");
    }
    // Rows 0 to 17 follow 2100 plus the row, but row 27 gives 579, so the id cannot be computed
    // from the row alone.
    EXPECT_EQ(IAPProductTitleText(0), 2100);
    EXPECT_EQ(IAPProductTitleText(11), 2111);
    EXPECT_EQ(IAPProductTitleText(17), 2117);
    EXPECT_EQ(IAPProductTitleText(12), 2112);
    EXPECT_EQ(IAPProductTitleText(27), 579);
}

TEST_F(IAPCatalogueTest, RefreshAsksEveryTimeWithoutAListAndHourlyWithOne) {
    catalogue.RefreshPrices();
    catalogue.RefreshPrices();
    EXPECT_EQ(requests, 2);

    StoreHandOver::Get().PushItemList(StoreList("6223", 1000, 0.99f, "%sUSD"));
    catalogue.OnItemListReceived();
    clock.Set(200000, 0);
    catalogue.RefreshPrices();
    EXPECT_EQ(requests, 3);
    // One second short of an hour after the last request sends nothing; at exactly 3600 seconds
    // the request goes out, so the limit is inclusive.
    clock.Set(200000 + 3599, 0);
    catalogue.RefreshPrices();
    EXPECT_EQ(requests, 3);
    clock.Set(200000 + 3600, 0);
    catalogue.RefreshPrices();
    EXPECT_EQ(requests, 4);
}

TEST_F(IAPCatalogueTest, AListPricesItsProductsAndZeroesTheOthers) {
    catalogue.RefreshPrices();
    // A non-zero start value is needed to show that applying the list really clears the products
    // it leaves out.
    for (IAPProduct& product : IAPProducts()) product.amount = 5;
    StoreHandOver::Get().PushItemList(StoreList("6223", 1000, 0.99f, "%sUSD"));
    catalogue.OnItemListReceived();

    EXPECT_EQ(IAPProducts()[0].amount, 1000);
    for (int32_t row = 1; row < IAPCatalogue::EntryCount; ++row)
        EXPECT_EQ(IAPProducts()[row].amount, 0) << row;
    const IAPCatalogueEntry& entry = catalogue.GetEntry(0);
    EXPECT_EQ(entry.price, 0.99f);
    EXPECT_EQ(entry.title, "Title 6223");
    EXPECT_EQ(entry.label, "");
    EXPECT_EQ(entry.priceFormat, "%sUSD");
    EXPECT_EQ(catalogue.GetEntry(1).label, "Placeholder"); // unlisted entries stay
    EXPECT_EQ(services.rebuilds, 1);
    // The list was saved and is held: the next refresh's callback applies it again.
    EXPECT_TRUE(InAppPurchaseMgr(saves.Path()).HasConsumables());
}

TEST_F(IAPCatalogueTest, FormatPriceCopiesTheFormatLiterally) {
    const std::string number = IAPCatalogue::FormatPrice(0.99f, "%s");
    ASSERT_FALSE(number.empty());
    // The inserted number ends in a space, which separates it from the currency in "%sUSD".
    EXPECT_EQ(number.back(), ' ');
    EXPECT_EQ(IAPCatalogue::FormatPrice(0.99f, "%sUSD"), number + "USD");
    // The first %s alone is replaced. Later specifiers are plain text, so a format from the store
    // cannot make the code read arguments that do not exist.
    EXPECT_EQ(IAPCatalogue::FormatPrice(0.99f, "%s%n%s%x"), number + "%n%s%x");
    EXPECT_EQ(IAPCatalogue::FormatPrice(0.99f, "no slot %d"), "no slot %d");
}

TEST_F(IAPCatalogueTest, BuyQueuesTheStartEventAndAsksTheStore) {
    catalogue.BuyProduct(0, 0);
    Json::Value data = LastEvent(IAPCatalogue::StartEventType);
    EXPECT_EQ(data["product"].asString(), "com.quorvel.Kestrin.coins0001k");
    // A source of 0 is left out of the event, while 4258 below is written.
    EXPECT_FALSE(data.isMember("source"));
    EXPECT_EQ(IAPCatalogue::GetLastPurchaseSource(), 0);
    EXPECT_EQ(catalogue.GetManager()->GetPendingQueue().size(), 1u);

    catalogue.BuyProduct(5, 4258);
    EXPECT_EQ(LastEvent(IAPCatalogue::StartEventType)["source"].asInt(), 4258);
    EXPECT_EQ(IAPCatalogue::GetLastPurchaseSource(), 4258);
    EXPECT_EQ(host.purchases, (std::vector<std::string>{"6223", "6233"}));
}

TEST_F(IAPCatalogueTest, OfflineBuyShowsTheToastAndSendsNothing) {
    services.online = false;
    catalogue.BuyProduct(3, 11727);
    EXPECT_EQ(services.toasts, std::vector<int32_t>{IAPCatalogue::OfflineText});
    EXPECT_TRUE(host.purchases.empty());
    EXPECT_TRUE(catalogue.GetManager()->GetPendingQueue().empty());
    // The start event is queued even when the purchase itself is stopped by being offline.
    EXPECT_EQ(EventCount(IAPCatalogue::StartEventType), 1u);
    catalogue.BuyProduct(99, 0); // no such row
    EXPECT_EQ(EventCount(IAPCatalogue::StartEventType), 1u);
}
