// The popup's offers: bag slots for an item that does not fit, the pack that covers a
// shortfall, and the revive list with its purchases.
#include "game/characters/Player.h"
#include "gui/GuiList.h"
#include "gui/GuiSprite.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/PopupElements.h"
#include "tests/gui/menus/ShopFixture.h"

#include <algorithm>

namespace {

using namespace popup_elements;
using popup_fixture::ProductAmounts;
using shop_fixture::ShopTest;

// Catalogue rows 0 to 5 are coin packs, 6 to 11 cash packs.
constexpr int32_t CashRow = 6;

class PopupPurchaseTest : public ShopTest {
protected:
    bool Called(const std::string& call) const {
        const auto& calls = popupServices->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    size_t ReviveCards() const {
        const auto* list =
            dynamic_cast<const GuiList*>(popup.GetPage()->GetElement(ReviveListElement));
        return list ? list->GetDisplay().size() : 0;
    }
};

TEST_F(PopupPurchaseTest, TheShortfallFindsTheSmallestCoveringPackElseTheLargest) {
    ProductAmounts packs({{0, 1000}, {1, 5000}, {2, 5000}, {3, 20000}});
    Wallet(300, 0);
    struct Case {
        int32_t price, currency, row;
    } cases[] = {
        {4000, Inventory::Coins, 1},  // shortfall 3700: the first of the two 5000 packs
        {30000, Inventory::Coins, 3}, // nothing covers 29700: the largest
        {200, Inventory::Coins, 0},   // already covered: the smallest
        {10, Inventory::Cash, -1},    // no cash pack has an amount
        {10, 2, -1},                  // no pack kind for another currency
    };
    for (const Case& c : cases)
        EXPECT_EQ(Popup::FindProductForShortfall(c.price, c.currency), c.row) << c.price;

    // Without a pack the plain message of the currency stands in.
    for (const auto& [currency, text] :
         {std::pair<int32_t, const char*>{Inventory::Cash, "no cash"}, {2, "no cash"}}) {
        popup.ShowNotEnoughCurrency(10, currency);
        EXPECT_EQ(popup.GetKind(), Popup::KindMessage);
        EXPECT_EQ(popup.GetText(), text);
        popup.Close();
    }
}

TEST_F(PopupPurchaseTest, TheOfferShowsItsPackByKindAndOrderAndItsButtonsBuyOrOpenTheStore) {
    ProductAmounts packs({{0, 1000}, {1, 2000}, {2, 5000}});
    Wallet(0, 0);
    popup.ShowNotEnoughCurrency(4000, Inventory::Coins);
    ASSERT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    EXPECT_EQ(popup.GetOfferProduct(), 2);
    EXPECT_EQ(Texts(164), std::vector<std::string>{"third coin pack"});
    EXPECT_EQ(Texts(146), std::vector<std::string>{"no coins"});
    ASSERT_EQ(Texts(166).size(), 1u);
    EXPECT_NE(Texts(166)[0].find("coins"), std::string::npos) << Texts(166)[0];
    const auto* icon = dynamic_cast<const GuiSprite*>(popup.GetPage()->GetElement(PackIconElement));
    const auto* currency =
        dynamic_cast<const GuiSprite*>(popup.GetPage()->GetElement(ShortIconElement));
    ASSERT_TRUE(icon && currency);
    EXPECT_EQ(icon->frame, 234);
    EXPECT_EQ(currency->frame, 232);

    // Buying with no menu open opens the pause menu and closes the offer.
    Tap(Popup::PackBuyButton);
    EXPECT_TRUE(Called("menu 3"));
    EXPECT_FALSE(popup.IsVisible());

    // The store button opens the store on the currency's page.
    popup.ShowNotEnoughCurrency(4000, Inventory::Coins);
    Tap(Popup::StoreButton);
    EXPECT_TRUE(Called("store 0"));
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(PopupPurchaseTest, BuyingSlotsPaysEachSlotsPriceAndTheNextSlotCostsMore) {
    inventory.SetUpgradeBasePrice(50);
    inventory.SetCapacity(10);
    Wallet(2000, 0);
    popup.ShowItemCallback(nullptr, nullptr, 2);
    ASSERT_EQ(popup.GetKind(), Popup::KindItem);
    EXPECT_NE(Texts(201).at(0).find("650"), std::string::npos) << Texts(201)[0];
    Tap(Popup::SlotBuyButton);
    // 50 x 13 + 50 x 15.
    EXPECT_EQ(inventory.GetCoins(), 600);
    EXPECT_EQ(inventory.GetCapacity(), 12);
    EXPECT_EQ(Tracked().back(), (RecordingServices::Tracked{3025, 1400, 12}));
    EXPECT_EQ(record.saves, 1);
    EXPECT_FALSE(popup.IsVisible());

    ItemDef* tonic = Item(ItemDef::TypeConsumable, 10, 0);
    popup.ShowItem(tonic, 10, Inventory::Coins);
    EXPECT_NE(Texts(201).at(0).find("850"), std::string::npos) << Texts(201)[0];
}

TEST_F(PopupPurchaseTest, SlotsThatCannotBePaidOpenTheShortfallOverTheOfferAndChangeNothing) {
    ProductAmounts packs({{0, 1000}});
    Wallet(100, 0);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 10, 0);
    popup.ShowItem(tonic, 10, Inventory::Coins);
    Tap(Popup::SlotBuyButton);
    EXPECT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    EXPECT_EQ(popup.GetShortAmount(), 750);
    EXPECT_EQ(inventory.GetCapacity(), Inventory::StartCapacity);
    EXPECT_EQ(inventory.GetCoins(), 100);
    EXPECT_EQ(record.saves, 0);
    Tap(ShortfallCloseButton); // closing the shortfall returns to the slot offer
    EXPECT_EQ(popup.GetKind(), Popup::KindItem);
    EXPECT_EQ(popup.GetShownItem(), tonic);
}

TEST_F(PopupPurchaseTest, TheOfferedItemIsBoughtAfterTheSlotsOrTheSlotsStayWhenItsPriceFails) {
    ProductAmounts packs({{CashRow, 50}});
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 0, 40);
    tonic->freePeriodMs = 60000.0f;
    Inventory::Entry* entry = inventory.GetEntry(tonic);
    entry->freeTimeLeft = 0;

    // The item's cash cannot be paid: the slot is kept and saved, the item is not added.
    Wallet(750, 10);
    popup.ShowItemEntry(tonic, 40, Inventory::Cash);
    Tap(Popup::SlotBuyButton);
    EXPECT_EQ(inventory.GetCapacity(), 6);
    EXPECT_EQ(inventory.GetItemCount(tonic), 0);
    EXPECT_EQ(inventory.GetCash(), 10);
    EXPECT_EQ(record.saves, 1);
    EXPECT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    EXPECT_EQ(popup.GetShortAmount(), 40);
    EXPECT_EQ(popup.GetShortCurrency(), Inventory::Cash);
    popup.Close();

    // Paid: the item is added and tracked, and its free timer starts again.
    Wallet(1250, 40);
    popup.ShowItemEntry(tonic, 40, Inventory::Cash);
    Tap(Popup::SlotBuyButton);
    EXPECT_EQ(inventory.GetCapacity(), 7);
    EXPECT_EQ(inventory.GetItemCount(tonic), 1);
    EXPECT_EQ(inventory.GetCash(), 0);
    EXPECT_GT(entry->freeTimeLeft, 0);
    EXPECT_EQ(record.tracked.back(), (std::pair<const ItemDef*, int32_t>{tonic, 4258}));
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(PopupPurchaseTest, AFullBagOfThirtyTwoSlotsOnlyTellsSo) {
    inventory.SetCapacity(32);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 10, 0);
    popup.ShowItem(tonic, 10, Inventory::Coins);
    EXPECT_EQ(popup.GetKind(), Popup::KindMessage);
    EXPECT_EQ(popup.GetText(), "bag full");
}

TEST_F(PopupPurchaseTest, TheReviveListSellsTheShopsHealthItemsAndComesBackUnderAShortfall) {
    ProductAmounts packs({{CashRow, 50}});
    ItemDef* bandage = Item(ItemDef::TypeConsumable, 30, 0, 20);
    Item(ItemDef::TypeAmmunition, 5, 0, 6);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 0, 8, 80);
    Wallet(0, 3);
    popup.ShowList();
    EXPECT_EQ(record.saves, 1);
    ASSERT_EQ(popup.GetReviveEntries().size(), 2u);
    EXPECT_EQ(popup.GetReviveEntries()[1].item, tonic);
    EXPECT_EQ(ReviveCards(), 2u);

    // Too little cash: the shortfall over the list; closing it shows the same list.
    popup.BuyAndUseEntry(1, Inventory::Cash);
    EXPECT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    Tap(ShortfallCloseButton);
    EXPECT_EQ(popup.GetKind(), Popup::KindList);
    EXPECT_EQ(ReviveCards(), 2u);
    EXPECT_EQ(inventory.GetCash(), 3);

    // Cards outside the list and a use of an item not owned change nothing.
    for (auto [entry, currency] : {std::pair{2, 0}, {-1, 0}, {99, 1}, {0, -1}})
        popup.BuyAndUseEntry(entry, currency);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_TRUE(record.tracked.empty());

    // The first card's coin button buys the first entry.
    Wallet(30, 3);
    const auto* list = dynamic_cast<const GuiList*>(popup.GetPage()->GetElement(ReviveListElement));
    auto* card = dynamic_cast<GuiItemCard*>(list->GetDisplay().at(0));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->GetCoinButton(), nullptr);
    bed.menus->ClearEvents();
    bed.menus->PushEvent(card->GetCoinButton());
    card->Update(MenuTestBed::StepMs, 0, 0);
    bed.menus->ClearEvents();
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_EQ(inventory.GetCoins(), 0);
    EXPECT_EQ(record.tracked.back(), (std::pair<const ItemDef*, int32_t>{bandage, 13729}));
    EXPECT_TRUE(Called("death scene ends"));
}

TEST_F(PopupPurchaseTest, OwnedHealthItemsAreTheListAndReviveToTheirAmountWithinTheMaximum) {
    Player player;
    player.maxHealth = 100.0f;
    world.SetPlayer(&player);
    ItemDef* bandage = Item(ItemDef::TypeConsumable, 30, 0, 20);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 0, 8, 500);
    Item(ItemDef::TypeConsumable, 5, 0, 10); // not owned: left out
    for (ItemDef* item : {bandage, tonic, tonic}) inventory.AddItem(item, false, false);
    popup.ShowList();
    ASSERT_EQ(popup.GetReviveEntries().size(), 2u);
    EXPECT_EQ(popup.GetReviveEntries()[1].item, tonic);

    for (auto [entry, health] : {std::pair{1, 100.0f}, {0, 20.0f}}) {
        popup.ShowList();
        player.health = 0.0f;
        popup.BuyAndUseEntry(entry, -1);
        EXPECT_FALSE(popup.IsVisible());
        EXPECT_EQ(player.health, health) << entry;
    }
    EXPECT_EQ(inventory.GetItemCount(tonic), 1);
    world.SetPlayer(nullptr);
}

} // namespace
