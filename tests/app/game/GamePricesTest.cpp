/*
 * Price replies, from the server or the cache, pass through the pricing database to the entered
 * gameplay state, which writes them into the shop's item definitions and the upgrade base price.
 * The fixture registers its own items in an inventory and creates the state, which brings the
 * database with it. Nothing is priced until the state is entered, and a reply fed in earlier is
 * kept and delivered on entry.
 */
#include "app/game/GS_GamePlay.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/menus/Popup.h"
#include "platform/HostFolders.h"
#include "store/DynamicPricingDB.h"
#include "store/pricing/XmlPricingData.h"
#include "tests/support/PricingReplyText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::common::online::services::DynamicPricingDB;

constexpr int32_t CoinItem = 40;
constexpr int32_t CashItem = 41;
constexpr int32_t UnpricedItem = 42;
constexpr bool FromServer = true;
constexpr bool FromCache = false;
// The clock's 1000 s lie inside this window.
const char* const WindowStart = "1970-01-01 00:00:00";
// 1000 s after the epoch is 00:16:40 on the first day, so a promotion with this window is running.
const char* const WindowEnd = "1970-01-02 00:00:00";

class GamePricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetHostSdGameFolder(sd.Path().c_str());
        // The shop's definitions as a level gives them, with their prices of the level.
        Define(coinItem, CoinItem, 0, 99);
        Define(cashItem, CashItem, 99, 0);
        Define(unpricedItem, UnpricedItem, 7, 0);
        Define(noIdItem, 0, 5, 0);
        inventory.SetUpgradeBasePrice(1);
        // The host folder is set before the state is created, and TearDown destroys the state
        // before clearing it, so the state and its database never run without the folder.
        play = std::make_unique<GS_GamePlay>();
        db = DynamicPricingDB::GetInstance();
        ASSERT_NE(db, nullptr) << "the gameplay state makes the database";
    }
    void TearDown() override {
        play.reset();
        SetHostSdGameFolder(nullptr);
    }

    void Define(ItemDef& item, int32_t pricingId, int32_t coins, int32_t cash) {
        item.dynamicPricingId = pricingId;
        item.coinPrice = coins;
        item.cashPrice = cash;
        // The entry holds the item's address, so prices applied through the inventory show up in
        // the fixture's own members.
        inventory.AddEntry({&item, 0});
    }

    // Feeds in one reply with base prices of 120 coins, 6 cash and 900 coins for the upgrade. A
    // rebate of 0 sends no promotion at all; any other value applies to item 41 only.
    static void Apply(int32_t rebate, bool fromServer) {
        std::vector<ReplyPromotion> promotions;
        if (rebate) promotions.push_back({5, WindowStart, WindowEnd, rebate, "[41]"});
        XmlPricingData reply;
        ASSERT_TRUE(reply.SetText(PricingReplyText({{CoinItem, "coin", 120, 150},
                                                    {CashItem, "cash", 6, 6},
                                                    {GS_GamePlay::UpgradeItemId, "coin", 900, 0}},
                                                   promotions),
                                  fromServer));
    }

    UtcZone utc;
    TestClock clock{1000};
    TempDir sd;
    Inventory inventory;
    ItemDef coinItem, cashItem, unpricedItem, noIdItem;
    Popup popup;
    std::unique_ptr<GS_GamePlay> play;
    // Not owned: the pointer dangles once the gameplay state is destroyed.
    DynamicPricingDB* db = nullptr;
};

TEST_F(GamePricesTest, ADispatchedEventPricesTheShopOnce) {
    play->Enter();
    play->Leave();
    play->Enter();
    EXPECT_EQ(db->ListenerCount(DynamicPricingDB::PricesAvailable), 1)
        << "entering again registers no second listener";

    Apply(50, FromCache);
    EXPECT_EQ(coinItem.coinPrice, 120);
    EXPECT_EQ(coinItem.cashPrice, 0) << "a coin price clears the cash price";
    EXPECT_EQ(coinItem.discount, 0.0f);
    EXPECT_EQ(cashItem.coinPrice, 0);
    // Half of the base price of 6.
    EXPECT_EQ(cashItem.cashPrice, 3);
    EXPECT_FLOAT_EQ(cashItem.discount, 50.0f) << "the discount in percent";
    EXPECT_EQ(unpricedItem.coinPrice, 7) << "an item the service does not price keeps its price";
    EXPECT_EQ(noIdItem.coinPrice, 5) << "a definition without a pricing id is never priced";
    EXPECT_EQ(inventory.GetUpgradeBasePrice(), 900);
    // The upgrade's id sets the inventory's base price and belongs to no item, so looking it up
    // finds nothing.
    EXPECT_EQ(inventory.FindPricedItem(GS_GamePlay::UpgradeItemId), nullptr);
    EXPECT_FALSE(popup.IsVisible()) << "cached prices are no news";
}

TEST_F(GamePricesTest, PromotionsFromTheServerShowThePopup) {
    play->Enter();
    Apply(0, FromServer);
    EXPECT_FALSE(popup.IsVisible()) << "no promotions";

    Apply(25, FromServer);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindPromotion);
    // A quarter off 6 is 4.5, which ends up as a whole price of 4.
    EXPECT_EQ(cashItem.cashPrice, 4);
}

TEST_F(GamePricesTest, AWithdrawnSaleGivesTheShopItsPriceBack) {
    play->Enter();
    Apply(50, FromServer);
    ASSERT_EQ(cashItem.cashPrice, 3);
    // Closed by hand, so that the last check sees only what the second reply does.
    popup.Close();
    Apply(0, FromServer);
    EXPECT_EQ(cashItem.cashPrice, 6);
    EXPECT_EQ(cashItem.discount, 0.0f);
    EXPECT_FALSE(popup.IsVisible()) << "no sale left to announce";
}

TEST_F(GamePricesTest, ANewListenerIsPricedFromTheDataAndTheDatabaseGoesWithTheState) {
    Apply(0, FromCache);
    EXPECT_EQ(coinItem.coinPrice, 0) << "nobody listens yet";
    play->Enter();
    EXPECT_EQ(coinItem.coinPrice, 120) << "the new listener hears of everything stored";
    // Destroying the state takes the database along, and TearDown's own reset then finds nothing
    // left to destroy.
    play.reset();
    EXPECT_EQ(DynamicPricingDB::GetInstance(), nullptr);
}

} // namespace
