/*
 * Feeds server replies to a DynamicPricingDB and checks the change events it sends and the prices
 * its queries copy out. RecordsData builds a reply from items and promotions, Deliver hands it
 * over, and a ChangeRecorder keeps the events, of which the tests mostly read the last. Between
 * replies, Update starts and ends sales by the clock once enough step time has added up. Prices
 * come from a rule that can be replaced and is also tested by itself.
 */
#include "store/pricing/CompoundRebateRule.h"
#include "tests/store/PricingTestBed.h"

#include <sys/stat.h>

namespace {

// A sale from Before to Later spans Noon, the moment from which the timer test counts its seconds.
const char* const Before = "2030-06-15 11:00:00";
const char* const Noon = "2030-06-15 12:00:00";
const char* const Later = "2030-06-16 00:00:00";

using Changes = std::vector<PriceChange>;

class DynamicPricingDBTest : public PricingTest {
protected:
    bool CacheExists() const {
        struct stat info {};
        return stat(CachePath().c_str(), &info) == 0;
    }

    DynamicPricingDB db;
    ChangeRecorder recorder;
};

TEST_F(DynamicPricingDBTest, MergesRepliesAndReportsExactlyWhatChanged) {
    recorder.Listen(db);
    EXPECT_TRUE(recorder.events.empty()) << "an empty database sends no snapshot";
    RecordsData({MakeItem(3, 10), MakeItem(5, 20)}, {}).Deliver();
    ASSERT_EQ(recorder.events.size(), 1u);
    // Each change pairs an id with a code: 1 for a new record, 2 for one that is gone, 0 for one
    // that stays but changed.
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{3, 1}, {5, 1}}));
    EXPECT_TRUE(db.IsDataFromServer());

    // Removing the file first makes its absence below proof that the second reply wrote none. That
    // reply holds the same items in another order.
    std::remove(CachePath().c_str());
    RecordsData({MakeItem(5, 20), MakeItem(3, 10)}, {}).Deliver(false);
    EXPECT_EQ(recorder.events.size(), 1u) << "an identical reply is no news";
    EXPECT_FALSE(CacheExists()) << "and is not cached";
    EXPECT_FALSE(db.IsDataFromServer()) << "but its source is taken";

    RecordsData({MakeItem(5, 20), MakeItem(7, 1)}, {}).Deliver();
    ASSERT_EQ(recorder.events.size(), 2u);
    // Item 3 is missing from the reply and 7 is new; 5 came again unchanged and so is not listed.
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{3, 2}, {7, 1}}));
    EXPECT_TRUE(CacheExists());

    RecordsData({MakeItem(5, 21), MakeItem(7, 1)}, {}).Deliver();
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{5, 0}}));
    PriceItem item;
    ASSERT_TRUE(db.FindItem(5, item));
    EXPECT_EQ(item.currentPrice, 21);
}

TEST_F(DynamicPricingDBTest, PromotionChangesAlsoReportTheLinkedItems) {
    recorder.Listen(db);
    RecordsData({MakeItem(2, 10), MakeItem(4, 10), MakeItem(6, 10)}, {}).Deliver();
    // This reply drops item 4 and adds 8, while the sale lists 4 and also 99, which never existed.
    // The event first gives the reply's own changes, 4 and 8, then the items the sale reaches, 2
    // and 6, by id.
    RecordsData({MakeItem(2, 10), MakeItem(6, 10), MakeItem(8, 10)},
                {MakePromotion(9, 50, {6, 4, 2, 99}, Before, Later, true)})
        .Deliver();
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{9, 1}}));
    // The reply's own item changes stay, so the dropped item is still heard of.
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{4, 2}, {8, 1}, {2, 0}, {6, 0}}));
    std::vector<int32_t> linked;
    ASSERT_TRUE(db.GetPromotionItemIds(9, linked));
    EXPECT_EQ(linked, (std::vector<int32_t>{6, 2})) << "list order; unknown ids skipped";
    PriceItem item;
    db.FindItem(6, item);
    EXPECT_EQ(item.currentPrice, 5);
    EXPECT_FLOAT_EQ(item.discount, 0.5f);
}

// A reply that withdraws or narrows a sale names the items that lose it, so that the shop
// takes their prices back.
TEST_F(DynamicPricingDBTest, AWithdrawnSaleNamesTheItemsThatLoseIt) {
    struct Case {
        const char* what;
        std::vector<Promotion> then;
        Changes itemChanges;
    };
    const std::vector<PriceItem> items = {MakeItem(2, 10), MakeItem(4, 10), MakeItem(6, 10)};
    // The items of the old and the new sale are reported together. In "narrowed", 6 is named
    // though its price stays the same; in "moved", 4 is named for gaining the sale and 2 and 6 for
    // losing it.
    const std::vector<Case> cases = {
        {"withdrawn", {}, {{2, 0}, {6, 0}}},
        {"narrowed", {MakePromotion(9, 50, {6}, Before, Later, true)}, {{2, 0}, {6, 0}}},
        {"moved", {MakePromotion(9, 50, {4}, Before, Later, true)}, {{2, 0}, {4, 0}, {6, 0}}},
    };
    recorder.Listen(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the sale on 6 and 2 back in place, so that each case starts from the same state
        // whatever the one before left.
        RecordsData(items, {MakePromotion(9, 50, {6, 2}, Before, Later, true)}).Deliver();
        RecordsData(items, c.then).Deliver();
        EXPECT_EQ(recorder.Last().itemChanges, c.itemChanges);
        PriceItem item;
        ASSERT_TRUE(db.FindItem(2, item));
        EXPECT_EQ(item.currentPrice, 10) << "back to its own price";
        EXPECT_FLOAT_EQ(item.discount, 0.0f);
    }

    // A sale on every item names every item when it goes.
    RecordsData(items, {MakePromotion(3, 20, {}, Before, Later, true)}).Deliver();
    RecordsData(items, {}).Deliver();
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{3, PriceChange::Removed}}));
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{2, 0}, {4, 0}, {6, 0}}));
}

TEST_F(DynamicPricingDBTest, TheRuleCompoundsRebatesAndKeepsALeastPrice) {
    struct Case {
        std::vector<int32_t> rebates;
        int32_t price;
        int32_t current;
        float discount;
    };
    // Each rebate applies to what the one before left: 250 with 20 and 50 is 250 * 0.8 * 0.5 =
    // 100, a discount of 0.6. Fractions are dropped, so 7.5 becomes 7. A price above 0 never falls
    // below 1, while a price of 0 stays 0. A rebate over 100 counts as a full discount, and a
    // negative one raises the price.
    const std::vector<Case> cases = {
        {{}, 10, 10, 0.0f},   {{25}, 10, 7, 0.25f},          {{20, 50}, 250, 100, 0.6f},
        {{100}, 10, 1, 1.0f}, {{60, 60, 60}, 10, 1, 0.936f}, {{50}, 1, 1, 0.5f},
        {{90}, 3, 1, 0.9f},   {{-10}, 100, 110, -0.1f},      {{150}, 10, 1, 1.0f},
        {{50}, 0, 0, 0.5f},
    };
    CompoundRebateRule rule;
    for (const Case& c : cases) {
        std::vector<Promotion> promotions;
        for (int32_t rebate : c.rebates)
            promotions.push_back(MakePromotion(1, rebate, {}, Before, Later, true));
        PriceItem item = MakeItem(1, c.price);
        rule.Apply(item, promotions);
        EXPECT_EQ(item.currentPrice, c.current) << c.price << " with " << c.rebates.size();
        EXPECT_NEAR(item.discount, c.discount, 1e-5) << c.price;
    }
}

TEST_F(DynamicPricingDBTest, TheSaleTimerStartsAndEndsPromotionsByTheSecond) {
    // Promotions 10, 11 and 12 arrive inactive and 13 active, so the changes seen later come from
    // the timer and not from the reply.
    RecordsData({MakeItem(1, 100), MakeItem(2, 100)},
                {MakePromotion(10, 20, {1}, Noon, "2030-06-15 12:00:05", false),
                 MakePromotion(11, 50, {2}, "2030-06-15 13:00:00", Later, false),
                 MakePromotion(12, 10, {}, "", Later, false),
                 MakePromotion(13, 10, {1}, Before, "", true)})
        .Deliver();
    recorder.Listen(db);
    // Listening to a filled database brings a snapshot at once; it is dropped so that only timer
    // events are counted.
    recorder.events.clear();

    // 4999 ms is one short of the period, and the next step of 1 ms completes it: step times add
    // up across updates.
    application.SetStepTime(SaleTimerMs - 1);
    db.Update();
    EXPECT_TRUE(recorder.events.empty()) << "the timer waits 5000 ms of steps";
    application.SetStepTime(1);
    db.Update();
    ASSERT_EQ(recorder.events.size(), 1u);
    // 10 starts at its start second, 12 has no start, 13 has no end.
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{10, 0}, {12, 0}, {13, 2}}));
    // Item 2 is named because of promotion 12, which has no item list and so covers every item;
    // its own sale, 11, starts only at 13:00.
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{1, 0}, {2, 0}}));
    PriceItem item;
    db.FindItem(1, item);
    // 100 * 0.8 * 0.9 = 72.
    EXPECT_EQ(item.currentPrice, 72) << "20 % and the 10 % for all items";
    Promotion promotion;
    EXPECT_FALSE(db.FindPromotion(13, promotion)) << "removed after the event";

    // One step now lasts a whole period, so every Update from here on checks the sales.
    application.SetStepTime(SaleTimerMs);
    clock.Set(NoonSeconds + 5, 0);
    db.Update();
    ASSERT_EQ(recorder.events.size(), 1u) << "the expiration second still runs";
    // Promotion 10 ends at 12:00:05 and is removed one second later. Item 1 keeps the 10 % of
    // promotion 12, which gives 90.
    clock.Set(NoonSeconds + 6, 0);
    db.Update();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{10, 2}}));
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{1, 0}}));
    db.FindItem(1, item);
    EXPECT_EQ(item.currentPrice, 90);
    EXPECT_FALSE(db.FindPromotion(10, promotion));

    // 5400 seconds after noon is 13:30, half an hour into promotion 11. The 1800 below go back to
    // 12:30, before its start, and a running sale found outside its time is removed, not put back
    // to waiting.
    clock.Set(NoonSeconds + 5400, 0);
    db.Update();
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{11, 0}}));
    clock.Set(NoonSeconds + 1800, 0);
    db.Update();
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{11, 2}}))
        << "a clock set back ends a running sale";
    EXPECT_FALSE(db.FindPromotion(11, promotion));
}

TEST_F(DynamicPricingDBTest, QueriesCopyOutAndLeaveUnknownIdsAlone) {
    RecordsData({MakeItem(3, 10), MakeItem(4, 10), MakeItem(5, 10)},
                {MakePromotion(1, 10, {3}, Before, Later, true),
                 MakePromotion(2, 10, {4, 3}, Noon, Later, false)})
        .Deliver();
    // The item already in the vector stays: found prices are appended. The call answers false
    // because 99 is unknown, but still delivers item 3.
    std::vector<PriceItem> found{MakeItem(0, 0)};
    EXPECT_FALSE(db.GetItemPrices({3, 99}, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].id, 3);

    std::vector<Promotion> running;
    // A known item without a sale answers true with an empty list; only an unknown id answers
    // false.
    EXPECT_TRUE(db.GetActivePromotionsForItem(5, running));
    EXPECT_TRUE(running.empty());
    EXPECT_FALSE(db.GetActivePromotionsForItem(99, running));
    // Promotion 2 also lists item 3, but it came inactive and no Update runs here to start it, so
    // only promotion 1 counts.
    EXPECT_TRUE(db.GetActivePromotionsForItem(3, running));
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].id, 1);

    std::vector<PriceItem> onSale;
    db.GetItemsOnSale(onSale);
    ASSERT_EQ(onSale.size(), 1u);
    EXPECT_EQ(onSale[0].id, 3);
    // The 42 shows that this query replaces the vector's contents, unlike GetItemPrices.
    std::vector<int32_t> ids{42};
    EXPECT_TRUE(db.GetPromotionItemIds(2, ids));
    EXPECT_TRUE(ids.empty()) << "an inactive promotion has no links";
    EXPECT_FALSE(db.GetPromotionItemIds(7, ids));
    // Promotion 2 is inactive and 7 unknown, so only promotion 1 adds an item.
    db.CollectPromotionItemIds({2, 1, 7}, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{3}));
    std::vector<PriceItem> items;
    EXPECT_TRUE(db.GetAllItems(items));
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(DynamicPricingDBTest, NewListenersAndANewRuleHearOfEverything) {
    RecordsData({MakeItem(3, 10), MakeItem(1, 10)}, {MakePromotion(8, 50, {}, Before, Later, true)})
        .Deliver();
    ChangeRecorder first;
    first.Listen(db);
    recorder.Listen(db);
    ASSERT_EQ(recorder.events.size(), 1u);
    // The snapshot lists each record as new and in order of id, though the reply had 3 before 1.
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{1, 1}, {3, 1}}));
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{8, 1}}));
    // One event from its own registration and one from the recorder's, since a snapshot goes to
    // all listeners.
    EXPECT_EQ(first.events.size(), 2u) << "the listeners already there hear it again";

    class HalfPrice : public PriceRule {
    public:
        void Apply(PriceItem& item, const std::vector<Promotion>&) const override {
            // Gives 10 / 2 = 5, the price the 50 % sale had already set, so the new rule changes
            // no item.
            item.currentPrice = item.priceValue / 2;
        }
    };
    db.SetPriceCalculator(std::make_unique<HalfPrice>());
    EXPECT_TRUE(recorder.Last().itemChanges.empty()) << "50 % either way";
    EXPECT_EQ(recorder.events.size(), 2u) << "an empty event is still sent";
}

} // namespace

// Thousands of items and hundreds of sales on all of them: a new reply merges each record once
// and the all-items sales apply to every item without a link per item and sale.
TEST_F(DynamicPricingDBTest, LargeRepliesMergeAndAllItemSalesPriceEveryItem) {
    constexpr int32_t ItemCount = 20000;
    constexpr int32_t SaleCount = 200;
    recorder.Listen(db);
    std::vector<PriceItem> firstItems;
    for (int32_t id = 1; id <= ItemCount; ++id) firstItems.push_back(MakeItem(id, 1000));
    RecordsData(firstItems, {}).Deliver();
    ASSERT_EQ(recorder.Last().itemChanges.size(), static_cast<size_t>(ItemCount));

    // Every other item changes its price, the first half goes, as many new ones come.
    std::vector<PriceItem> items;
    // The ids run from 10001 to 30000: 1 to 10000 are dropped and 20001 to 30000 are new. Odd ids
    // cost 2000 and even ones 1000.
    for (int32_t id = ItemCount / 2 + 1; id <= ItemCount + ItemCount / 2; ++id)
        items.push_back(MakeItem(id, id % 2 ? 2000 : 1000));
    std::vector<Promotion> sales;
    // These 200 sales take 0 % off, so they add to the work and to the running lists without
    // moving a price; only the two sales after them do.
    for (int32_t id = 1; id <= SaleCount; ++id)
        sales.push_back(MakePromotion(id, 0, {}, Before, Later, true));
    sales.push_back(MakePromotion(SaleCount + 1, 50, {}, Before, Later, true));
    sales.push_back(MakePromotion(SaleCount + 2, 20, {ItemCount}, Before, Later, true));
    RecordsData(items, sales).Deliver();

    const Changes& changes = recorder.Last().itemChanges;
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(),
                            [](const PriceChange& c) { return c.code == PriceChange::Removed; }),
              ItemCount / 2);
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(),
                            [](const PriceChange& c) { return c.code == PriceChange::Added; }),
              ItemCount / 2);
    PriceItem item;
    ASSERT_TRUE(db.FindItem(ItemCount - 1, item));
    EXPECT_EQ(item.currentPrice, 1000) << "half of 2000";
    ASSERT_TRUE(db.FindItem(ItemCount, item));
    // Item 20000 is the only one in the last sale: 1000 * 0.5 * 0.8 = 400.
    EXPECT_EQ(item.currentPrice, 400) << "half, then a fifth off, of 1000";
    EXPECT_FALSE(db.FindItem(1, item));

    std::vector<int32_t> linked;
    ASSERT_TRUE(db.GetPromotionItemIds(SaleCount + 1, linked));
    // The sale was sent with an empty list, yet the query answers with the id of every current
    // item, lowest first.
    EXPECT_EQ(linked.size(), static_cast<size_t>(ItemCount));
    EXPECT_EQ(linked.front(), ItemCount / 2 + 1);
    std::vector<Promotion> running;
    ASSERT_TRUE(db.GetActivePromotionsForItem(ItemCount, running));
    // All 202 sales cover item 20000, and they must come out sorted by id.
    ASSERT_EQ(running.size(), static_cast<size_t>(SaleCount + 2));
    EXPECT_TRUE(std::is_sorted(running.begin(), running.end(), IdBefore));
    std::vector<PriceItem> onSale;
    db.GetItemsOnSale(onSale);
    EXPECT_EQ(onSale.size(), static_cast<size_t>(ItemCount));
}
