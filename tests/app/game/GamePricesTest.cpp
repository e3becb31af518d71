#include "app/game/GS_GamePlay.h"
#include "game/quests/Inventory.h"
#include "gui/menus/Popup.h"
#include "store/DynamicPricingDB.h"
#include "store/DynamicPricingDataChangedEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::common::online::services::DynamicPricingDataChangedEvent;
using game::common::online::services::DynamicPricingDB;

constexpr int32_t CoinItem = 40;
constexpr int32_t CashItem = 41;
constexpr int32_t UnpricedKindItem = 42;
constexpr int32_t OtherKind = 2;

class GamePricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        inventory.AddShopEntry({CoinItem, 0, 99, 0});
        inventory.AddShopEntry({CashItem, 99, 0, 0});
        inventory.AddShopEntry({UnpricedKindItem, 7, 0, 0});
        inventory.SetUpgradeBasePrice(1);
        play = std::make_unique<GS_GamePlay>();
        db = DynamicPricingDB::GetInstance();
        ASSERT_NE(db, nullptr) << "the gameplay state makes the database";
        db->SetPrice({CoinItem, DynamicPricingDB::CurrencyCoins, 120, 0, 0, 0.25f});
        db->SetPrice({CashItem, DynamicPricingDB::CurrencyCash, 3, 0, 0, 0.5f});
        db->SetPrice({UnpricedKindItem, DynamicPricingDB::CurrencyCoins, 500, 0, 0, 0.0f});
        db->SetPrice({GS_GamePlay::UpgradeItemId, DynamicPricingDB::CurrencyCoins, 900, 0, 0, 0});
    }

    static game::common::EventPtr Changed() {
        return std::make_shared<DynamicPricingDataChangedEvent>(
            std::vector<DynamicPricingDataChangedEvent::Item>{
                {CoinItem, DynamicPricingDataChangedEvent::KindItem},
                {CashItem, DynamicPricingDataChangedEvent::KindBundle},
                {UnpricedKindItem, OtherKind},
                {GS_GamePlay::UpgradeItemId, DynamicPricingDataChangedEvent::KindItem}});
    }

    Inventory inventory;
    Popup popup;
    std::unique_ptr<GS_GamePlay> play;
    DynamicPricingDB* db = nullptr;
};

TEST_F(GamePricesTest, ADispatchedEventPricesTheShopOnce) {
    play->Enter();
    play->Leave();
    play->Enter();
    EXPECT_EQ(db->ListenerCount(DynamicPricingDB::PricesAvailable), 1)
        << "entering again registers no second listener";

    db->Dispatch(Changed());
    const Inventory::ShopEntry* coin = inventory.FindShopEntry(CoinItem);
    EXPECT_EQ(coin->coinPrice, 120);
    EXPECT_EQ(coin->cashPrice, 0) << "a coin price clears the cash price";
    EXPECT_EQ(coin->discountPercent, 25);
    const Inventory::ShopEntry* cash = inventory.FindShopEntry(CashItem);
    EXPECT_EQ(cash->coinPrice, 0);
    EXPECT_EQ(cash->cashPrice, 3);
    EXPECT_EQ(cash->discountPercent, 50);
    EXPECT_EQ(inventory.FindShopEntry(UnpricedKindItem)->coinPrice, 7)
        << "only kinds 0 and 1 are priced";
    EXPECT_EQ(inventory.GetUpgradeBasePrice(), 900);
    EXPECT_EQ(inventory.FindShopEntry(GS_GamePlay::UpgradeItemId), nullptr);
    EXPECT_FALSE(popup.IsVisible()) << "no promotions";
}

TEST_F(GamePricesTest, PromotionsShowThePopupOnlyAfterTheFirstData) {
    play->Enter();
    db->SetPromotions(CashItem, {5});
    db->Dispatch(Changed());
    EXPECT_FALSE(popup.IsVisible()) << "data version 0";

    db->SetDataVersion(3);
    db->Dispatch(Changed());
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindPromotion);
}

TEST_F(GamePricesTest, NoListenerBeforeEnterAndNoDatabaseAfterTheState) {
    db->Dispatch(Changed());
    EXPECT_EQ(inventory.FindShopEntry(CoinItem)->coinPrice, 0);
    play.reset();
    EXPECT_EQ(DynamicPricingDB::GetInstance(), nullptr);
}

} // namespace
