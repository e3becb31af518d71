/*
 * Follows a purchase manager as it asks for item lists, receives them, saves them and answers
 * lookups. A received list replaces the held one and runs the callback that was kept from the last
 * request. A second manager built on the same save path shows what was stored.
 */
#include "tests/store/StoreTestBed.h"

#include "platform/AndroidLog.h"

namespace {

ConsumableList OneItem(const std::string& id) {
    ConsumableList list;
    list[id] = {"title", "url", "%sUSD", 1.0f, 0.0f, 10};
    return list;
}

} // namespace

class InAppPurchaseMgrTest : public CountingStoreTest {};

TEST_F(InAppPurchaseMgrTest, ASecondInitKeepsTheBackend) {
    InAppPurchaseMgr manager(saves.Path());
    EXPECT_EQ(manager.GetBackend(), nullptr);
    manager.Init();
    BillingBackend* first = manager.GetBackend();
    ASSERT_NE(first, nullptr);
    manager.Init();
    EXPECT_EQ(manager.GetBackend(), first);
}

TEST_F(InAppPurchaseMgrTest, TheCallbackRunsAtOnceOnlyWhenAListIsHeld) {
    InAppPurchaseMgr manager(saves.Path());
    manager.Init();
    int32_t calls = 0;
    manager.RequestItemList([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(requests, 1);
    ConsumableList list = OneItem("6223");
    manager.OnItemListReceived(list);
    EXPECT_EQ(calls, 1);

    manager.RequestItemList([&] { ++calls; });
    EXPECT_EQ(calls, 2); // at once, and again when the next list comes
    // An empty list counts as an answer too: it runs the kept callback and replaces the held
    // items, so nothing from the earlier list survives.
    ConsumableList empty;
    manager.OnItemListReceived(empty);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(manager.HasConsumables());
    EXPECT_FALSE(InAppPurchaseMgr(saves.Path()).HasConsumables()); // the empty list was saved
}

TEST_F(InAppPurchaseMgrTest, AnEmptyCallbackClearsTheKeptOne) {
    InAppPurchaseMgr manager(saves.Path());
    manager.Init();
    int32_t calls = 0;
    manager.RequestItemList([&] { ++calls; });
    // Passing nullptr replaces the counting callback, so the list that arrives next has nothing to
    // call.
    manager.RequestItemList(nullptr);
    ConsumableList list = OneItem("6223");
    manager.OnItemListReceived(list);
    EXPECT_EQ(calls, 0);
}

TEST_F(InAppPurchaseMgrTest, GetConsumableOfAnUnknownIdLeavesTheRecord) {
    InAppPurchaseMgr manager(saves.Path());
    ConsumableList list = OneItem("6223");
    manager.OnItemListReceived(list);
    // The record is filled beforehand so that a failed lookup which overwrote it would show.
    ConsumableItem kept{"mine", "", "", 5.0f, 0.0f, 5};
    EXPECT_FALSE(manager.GetConsumable("nope", kept));
    EXPECT_EQ(kept.title, "mine");
    EXPECT_TRUE(manager.GetConsumable("6223", kept));
    EXPECT_EQ(kept.incCashAmount, 10);
}

TEST_F(InAppPurchaseMgrTest, DumpListsEveryEntryInKeyOrder) {
    InAppPurchaseMgr manager(saves.Path());
    AndroidLogClearCapture();
    manager.DumpConsumables();
    // With no items the dump prints nothing at all, not even the separator.
    EXPECT_EQ(AndroidLogTexts("stdout"), "");
    ConsumableList list = OneItem("b");
    list["a"] = {"A", "u", "%s", 0.5f, 0.0f, 3};
    manager.OnItemListReceived(list);
    // Clearing after the list is received keeps earlier log text out of the way, because the first
    // entry must be found at position 0.
    AndroidLogClearCapture();
    manager.DumpConsumables();
    std::string out = AndroidLogTexts("stdout");
    // The list was filled with b before a, yet a is Item 1: the numbering follows the sorted keys,
    // not the order of insertion.
    EXPECT_EQ(out.find("------------------\nItem 1\n        pid: a\n        title: A\n"), 0u)
        << out;
    EXPECT_NE(out.find("Item 2\n        pid: b\n"), std::string::npos);
    EXPECT_NE(out.find("        incCashAmount: 3\n"), std::string::npos);
}
