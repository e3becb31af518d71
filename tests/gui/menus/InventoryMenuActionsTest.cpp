// The inventory menu's card requests as it serves them on each tab: prices and currencies,
// refusals and their popups, the free-purchases switch, tracking, sounds and saves.
#include "game/characters/Player.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "tests/gui/menus/ShopFixture.h"

#include <algorithm>

namespace {

using popup_fixture::ProductAmounts;
using shop_fixture::ShopTest;

// The tab decides what a request's value means: on the bag tab a stack's index, on the shop tabs
// an inventory entry, on the upgrades tab a code made of kind and level.
constexpr int32_t BagTab = 0, ConsumablesTab = 1, HorsesTab = 2, ClothesTab = 3, WeaponsTab = 4,
                  UpgradesTab = 5, OffersTab = 6;
using Event = RecordingServices::Tracked;

// Each test files a request with the menu, serves it once through Serve, and then checks the
// wallet, the inventory, the tracking, the saves, the sounds and the popup. The player is a member
// here, so the world is given it on construction and loses it again before it is destroyed.
class InventoryMenuActionsTest : public ShopTest {
protected:
    InventoryMenuActionsTest() {
        player.maxHealth = 100.0f;
        world.SetPlayer(&player);
        bed.TakeSounds();
    }
    ~InventoryMenuActionsTest() override {
        // The switch is static; left on, it would make purchases free in the tests that follow.
        InventoryMenu::freePurchases = false;
        world.SetPlayer(nullptr);
    }
    void Serve(int32_t tab) {
        // Written directly and not through SetTab, so that what a test sees comes from serving the
        // request. Any number may be passed, and one test uses that for tabs that do not exist.
        Menu().tab = tab;
        Menu().ServePendingRequest();
    }
    bool Played(const std::string& sound) {
        // Taking the sounds also empties the record, so a sound can be asked for once, and asking
        // for one drops the others gathered with it.
        const auto sounds = bed.TakeSounds();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
    int32_t EntryOf(const ItemDef* item) const { return item->inventoryIndex; }
    // A rifle item whose weapon sits in the player's slot 0, not yet owned.
    ItemDef* Rifle(int32_t coinPrice) {
        rifle.clipSize = 6;
        player.AllocateSlots(1);
        // The slot and the item share one definition, and that is what links them: buying the item
        // makes slot 0 the current one, and its upgrade request finds weapon slot 0.
        player.GetSlot(0)->definition = &rifle;
        ItemDef* item = Item(ItemDef::TypeWeapon, coinPrice, 0);
        item->weapon = &rifle;
        return item;
    }

    Player player;
    WeaponDef rifle;
};

TEST_F(InventoryMenuActionsTest, ABagSlotCostsMoreWithEachSlotAndIsTrackedAndSaved) {
    struct Case {
        int32_t capacity, price;
    } cases[] = {{5, 750}, {6, 1250}, {31, 13750}};
    // The price starts at 750 for capacity 5 and grows by 500 a slot: 6 gives 1250, and 31 gives
    // 750 + 26 * 500 = 13750. The wallet holds exactly that, so a price that is off by anything
    // shows up as coins left over or as a refusal.
    for (const Case& c : cases) {
        inventory.SetCapacity(c.capacity);
        Wallet(c.price, 0);
        const int32_t saves = record.saves;
        // Stacks are numbered from 0, so a value equal to the capacity is the place just past the
        // last slot, and buying there means buying a slot.
        Menu().RequestBuy(c.capacity, InventoryMenu::CoinCurrency);
        Serve(BagTab);
        EXPECT_EQ(inventory.GetCoins(), 0) << c.capacity;
        EXPECT_EQ(inventory.GetCapacity(), c.capacity + 1);
        // The event carries the price paid and the capacity after the purchase, not before it.
        EXPECT_EQ(Tracked().back(), (Event{3025, c.price, c.capacity + 1}));
        EXPECT_EQ(record.saves, saves + 1);
        EXPECT_TRUE(Played("sfx_ui_item_buy"));
    }
    // One coin short: the shortfall, and the bag stays as it is.
    inventory.SetCapacity(5);
    Wallet(749, 0);
    const size_t tracked = Tracked().size();
    Menu().RequestBuy(5, InventoryMenu::CoinCurrency);
    Serve(BagTab);
    EXPECT_EQ(inventory.GetCapacity(), 5);
    EXPECT_EQ(inventory.GetCoins(), 749);
    EXPECT_EQ(Tracked().size(), tracked);
    EXPECT_TRUE(popup.IsVisible());
}

TEST_F(InventoryMenuActionsTest, ABagStackIsBoughtAgainForCashWhenItHasACashPrice) {
    ItemDef* both = Item(ItemDef::TypeConsumable, 30, 2);
    ItemDef* coinsOnly = Item(ItemDef::TypeConsumable, 30, 0);
    inventory.AddItem(both, false, false);
    inventory.AddItem(coinsOnly, false, false);
    Wallet(100, 10);
    // The card's currency does not decide here. Stack 0 is asked for in coins but has a cash
    // price, so it takes 2 cash and leaves 8; stack 1 is asked for in cash but has none, so it
    // takes 30 coins and leaves 70.
    Menu().RequestBuy(0, InventoryMenu::CoinCurrency);
    Serve(BagTab);
    Menu().RequestBuy(1, InventoryMenu::CashCurrency);
    Serve(BagTab);
    EXPECT_EQ(inventory.GetCash(), 8);
    EXPECT_EQ(inventory.GetCoins(), 70);
    EXPECT_EQ(inventory.GetItemCount(both), 2);
    EXPECT_EQ(inventory.GetItemCount(coinsOnly), 2);
    EXPECT_EQ(record.tracked.size(), 2u);
    EXPECT_EQ(record.saves, 2);

    // Too little cash: the shortfall, nothing added.
    Wallet(100, 1);
    // The 100 coins would cover the coin price of 30, but there is no falling back to it once the
    // item has a cash price.
    Menu().RequestBuy(0, InventoryMenu::CoinCurrency);
    Serve(BagTab);
    EXPECT_EQ(inventory.GetItemCount(both), 2);
    EXPECT_EQ(inventory.GetCash(), 1);
}

TEST_F(InventoryMenuActionsTest, AFreeByTimerPurchasePaysNothingStartsTheTimerAndIsSaved) {
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 40, 3);
    tonic->freePeriodMs = 60000.0f;
    // Zero time left means that the free unit is ready. Getting it must set the time running
    // again, which is why a value above zero is expected afterwards.
    inventory.GetEntry(tonic)->freeTimeLeft = 0;
    Wallet(0, 0);
    Menu().RequestBuy(EntryOf(tonic), InventoryMenu::FreeByTimer);
    Serve(ConsumablesTab);
    EXPECT_EQ(inventory.GetItemCount(tonic), 1);
    EXPECT_GT(inventory.GetEntry(tonic)->freeTimeLeft, 0);
    EXPECT_EQ(record.saves, 1);
    // The free unit is tracked with the same number as the weapon granted by the freePurchases
    // switch further down.
    EXPECT_EQ(record.tracked.back(), (std::pair<const ItemDef*, int32_t>{tonic, 4258}));
    // A consumable offers no share.
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(InventoryMenuActionsTest, HorsesAndClothesAreUsedAtOnceAndOfferAShare) {
    ItemDef* horse = Item(ItemDef::TypeHorse, 500, 0);
    ItemDef* hat = Item(ItemDef::TypeOutfit, 0, 4);
    hat->outfitSlot = 1;
    hat->outfitPart = 3;
    struct Case {
        ItemDef* item;
        int32_t tab, payWith, coinsLeft, cashLeft;
    } cases[] = {{horse, HorsesTab, InventoryMenu::CoinCurrency, 0, 4},
                 {hat, ClothesTab, InventoryMenu::CashCurrency, 0, 0}};
    // One wallet for both purchases in turn: the horse takes the 500 coins and leaves the 4 cash,
    // which the hat then takes.
    Wallet(500, 4);
    for (const Case& c : cases) {
        Menu().RequestBuy(EntryOf(c.item), c.payWith);
        Serve(c.tab);
        EXPECT_EQ(inventory.GetCoins(), c.coinsLeft) << c.tab;
        EXPECT_EQ(inventory.GetCash(), c.cashLeft) << c.tab;
        EXPECT_EQ(popup.GetKind(), Popup::KindPurchaseShare) << c.tab;
        // Closed so that the next round's popup has to be opened by its own purchase.
        popup.Close();
    }
    // The hat's part number is in its outfit slot without any equip request, so buying it also put
    // it on.
    EXPECT_EQ(player.outfitParts[1], 3);
    EXPECT_EQ(record.saves, 2);
    EXPECT_EQ(Menu().listBuilds, 2);
}

TEST_F(InventoryMenuActionsTest, AnItemThatDoesNotFitOffersSlotsAndTakesNoMoney) {
    // A different item in each round, so each takes a slot of its own and the bag is full. The
    // tonic below is one more item and finds no stack to join.
    for (int32_t n = 0; n < Inventory::StartCapacity; ++n)
        inventory.AddItem(Item(ItemDef::TypeConsumable, 1, 0), false, false);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 40, 0);
    Wallet(100, 0);
    Menu().RequestBuy(EntryOf(tonic), InventoryMenu::CoinCurrency);
    Serve(ConsumablesTab);
    EXPECT_EQ(popup.GetKind(), Popup::KindItem);
    EXPECT_EQ(popup.GetShownItem(), tonic);
    EXPECT_TRUE(popup.HasOfferEntry());
    // Room is settled before payment: had the money gone first, 60 coins would be left.
    EXPECT_EQ(inventory.GetCoins(), 100);
    EXPECT_EQ(record.saves, 0);
}

TEST_F(InventoryMenuActionsTest, FreePurchasesGrantWeaponsAndUpgradesButNotTheOtherTabs) {
    ItemDef* item = Rifle(500);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 40, 0);
    Wallet(0, 0);
    // First with the switch off: an empty wallet against a price of 500 is refused, which shows
    // that the later grant comes from the switch.
    Menu().RequestBuy(EntryOf(item), InventoryMenu::CoinCurrency);
    Serve(WeaponsTab);
    EXPECT_EQ(inventory.GetItemCount(item), 0);
    EXPECT_EQ(record.saves, 0);
    popup.Close();

    InventoryMenu::freePurchases = true;
    Menu().RequestBuy(EntryOf(item), InventoryMenu::CoinCurrency);
    Serve(WeaponsTab);
    // The wallet is still empty, so this sound plays although the weapon is granted; it is no sign
    // of a refusal while the switch is on.
    EXPECT_TRUE(Played("sfx_ui_not_enough_money"));
    EXPECT_EQ(player.GetCurrent(), player.GetSlot(0));
    EXPECT_EQ(popup.GetKind(), Popup::KindPurchaseShare);
    EXPECT_EQ(record.saves, 1);
    EXPECT_EQ(record.tracked.back(), (std::pair<const ItemDef*, int32_t>{item, 4258}));
    popup.Close();

    rifle.upgradePrice[WeaponDef::UpgradeDamage][0] = 100;
    Menu().weaponSlot = 0;
    // An upgrade code is kind * UpgradeLevels + level, with levels counted from 0, so this is the
    // first damage level. Its price of 100 is waived by the switch too.
    Menu().RequestBuy(WeaponDef::UpgradeDamage * WeaponDef::UpgradeLevels, 0);
    Serve(UpgradesTab);
    EXPECT_EQ(player.GetSlot(0)->GetUpgradeLevel(WeaponDef::UpgradeDamage), 1);

    // The switch is still on, but a consumable has to be paid for, and with no coins nothing is
    // added.
    Menu().RequestBuy(EntryOf(tonic), InventoryMenu::CoinCurrency);
    Serve(ConsumablesTab);
    EXPECT_EQ(inventory.GetItemCount(tonic), 0);
}

TEST_F(InventoryMenuActionsTest, UpgradesPayInTheirCurrencyTrackTheirIdAndTheFifthIsAMastery) {
    Rifle(0);
    Menu().weaponSlot = 0;
    // Arrays are indexed by kind and by level from 0, so index 4 is the fifth level, the mastery.
    constexpr int32_t Clip = WeaponDef::UpgradeClip, Levels = WeaponDef::UpgradeLevels;
    rifle.upgradePrice[Clip][0] = 100;
    rifle.upgradeTrackingId[Clip][0] = 7001;
    rifle.upgradePrice[Clip][4] = 100;
    rifle.upgradeCashPrice[Clip][4] = 9;
    rifle.upgradeTrackingId[Clip][4] = 7005;
    Wallet(100, 9);
    Menu().RequestBuy(Clip * Levels, InventoryMenu::CoinCurrency);
    Serve(UpgradesTab);
    EXPECT_EQ(inventory.GetCoins(), 0);
    EXPECT_EQ(player.GetSlot(0)->GetUpgradeLevel(Clip), 1);
    EXPECT_TRUE(Played("sfx_ui_upgrade"));
    EXPECT_EQ(Tracked().back(), (Event{3026, 7001, 100}));

    // The fifth level asks cash when it has a cash price.
    Menu().RequestBuy(Clip * Levels + 4, InventoryMenu::CoinCurrency);
    // The level has both prices and the request says coins, yet the 9 cash are taken, and 9 is
    // also the amount tracked. The weapon goes from level 1 straight to 5: a request is not
    // refused for the levels in between.
    Serve(UpgradesTab);
    EXPECT_EQ(inventory.GetCash(), 0);
    EXPECT_EQ(player.GetSlot(0)->GetUpgradeLevel(Clip), 5);
    EXPECT_TRUE(Played("sfx_ui_quest_mastery_achieved"));
    EXPECT_EQ(Tracked().back(), (Event{3026, 7005, 9}));
    EXPECT_EQ(record.saves, 2);

    // Refused: the shortfall, and the grid forgets its selection.
    rifle.upgradePrice[WeaponDef::UpgradeRate][0] = 100;
    // Both currencies are used up by now, so the price of 100 cannot be met.
    Menu().RequestBuy(WeaponDef::UpgradeRate * Levels, InventoryMenu::CoinCurrency);
    Serve(UpgradesTab);
    EXPECT_EQ(player.GetSlot(0)->GetUpgradeLevel(WeaponDef::UpgradeRate), 0);
    EXPECT_EQ(Menu().selection, InventoryMenu::NoSelection);
    EXPECT_TRUE(popup.IsVisible());

    // Codes beyond the kinds and a slot the player lacks buy nothing.
    popup.Close();
    // Money for anything, so that a refusal below can only come from the slot or the code.
    Wallet(1000, 100);
    // Pairs of slot and code. The first two name a real slot with a code past the last kind; the
    // other two use a valid code with slots the player does not have, since Rifle allocates just
    // slot 0.
    for (auto [slot, code] : {std::pair{0, 20}, {0, 99}, {3, 0}, {-1, 0}}) {
        Menu().weaponSlot = slot;
        Menu().RequestBuy(code, InventoryMenu::CoinCurrency);
        Serve(UpgradesTab);
    }
    EXPECT_EQ(inventory.GetCoins(), 1000);
    EXPECT_EQ(inventory.GetCash(), 100);
}

TEST_F(InventoryMenuActionsTest, TheUpgradeRequestOpensTheGridOfTheSelectedWeapon) {
    ItemDef* item = Rifle(0);
    item->texts[ItemDef::NameText] = 4321;
    // The request carries an inventory entry, and serving it turns that into a weapon slot and
    // moves to the upgrades tab. The selection is dropped on the way, because there a value is
    // read as an upgrade code and the old entry number would point at some upgrade.
    Menu().RequestUpgradeScreen(EntryOf(item));
    Serve(WeaponsTab);
    EXPECT_EQ(Menu().tab, UpgradesTab);
    EXPECT_EQ(Menu().weaponSlot, 0);
    EXPECT_EQ(Menu().weaponNameText, 4321);
    EXPECT_EQ(Menu().selection, InventoryMenu::NoSelection);
    EXPECT_TRUE(Played("sfx_ui_select"));
}

TEST_F(InventoryMenuActionsTest, DiscardingAmmunitionDropsTheStackAndOtherItemsOneUnit) {
    ItemDef* shells = Item(ItemDef::TypeAmmunition, 5, 0, 6);
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 5, 0);
    inventory.AddItem(shells, false, false);
    inventory.AddItem(tonic, false, false);
    inventory.AddItem(tonic, false, false);
    // The later stack goes first. Discarding the shells removes stack 0 and moves the tonic down
    // to it, so in the other order index 1 would no longer be the tonic.
    for (int32_t stack : {1, 0}) {
        Menu().RequestDiscard(stack);
        // The sound belongs to the request, so it is heard before the request is served and before
        // the question is answered.
        EXPECT_TRUE(Played(InventoryMenu::DiscardSound));
        Serve(BagTab);
        ASSERT_EQ(popup.GetKind(), Popup::KindQuestion);
        EXPECT_TRUE(Menu().discardQuestionOpen);
        popup.Choose(Popup::AnswerYes);
        // Answering the popup discards nothing yet; the menu picks the answer up in this separate
        // call.
        Menu().ServeDiscardAnswer();
        EXPECT_EQ(Menu().selection, InventoryMenu::NoSelection);
    }
    EXPECT_EQ(inventory.GetItemCount(tonic), 1);
    EXPECT_EQ(inventory.GetItemCount(shells), 0);

    // No keeps the stack.
    Menu().RequestDiscard(0);
    // Stack 0 is the tonic by now: the shells are gone and one of its two units is left.
    Serve(BagTab);
    popup.Choose(Popup::AnswerNo);
    Menu().ServeDiscardAnswer();
    EXPECT_EQ(inventory.GetItemCount(tonic), 1);
}

TEST_F(InventoryMenuActionsTest, OneRequestIsServedInItsOrderAndNoSelectionDoesNothing) {
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 5, 0);
    Wallet(5, 0);
    // Filed with the buy last, yet the buy is the one served. The other two are dropped and not
    // kept for a later step, as the cleared flags show, and no discard question opens.
    Menu().RequestEquip(EntryOf(tonic));
    Menu().RequestDiscard(EntryOf(tonic));
    Menu().RequestBuy(EntryOf(tonic), InventoryMenu::CoinCurrency);
    Serve(ConsumablesTab);
    EXPECT_EQ(inventory.GetItemCount(tonic), 1);
    EXPECT_FALSE(Menu().pendingBuy || Menu().pendingEquip || Menu().pendingDiscard);
    EXPECT_FALSE(Menu().discardQuestionOpen);
    bed.TakeSounds();

    // Without a selection buy, equip and discard do nothing; use only plays its sound.
    const int32_t builds = Menu().listBuilds;
    Menu().RequestBuy(InventoryMenu::NoSelection, InventoryMenu::CoinCurrency);
    Serve(ConsumablesTab);
    Menu().RequestEquip(InventoryMenu::NoSelection);
    Serve(ConsumablesTab);
    Menu().RequestDiscard(InventoryMenu::NoSelection);
    Serve(BagTab);
    Menu().RequestUse(InventoryMenu::NoSelection);
    Serve(BagTab);
    // An unchanged count shows that none of the four requests got as far as rebuilding the list.
    EXPECT_EQ(Menu().listBuilds, builds);
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_TRUE(Played("sfx_ui_item_use"));

    // Using a stack uses one unit.
    Menu().RequestUse(0);
    // The bag holds one unit, the tonic bought above. Using it up empties the stack, so the
    // selection must go as well.
    Serve(BagTab);
    EXPECT_EQ(inventory.GetItemCount(tonic), 0);
    EXPECT_EQ(Menu().selection, InventoryMenu::NoSelection);
}

TEST_F(InventoryMenuActionsTest, HostileCardValuesAndProductRowsChangeNothing) {
    ItemDef* offer = Item(ItemDef::TypeProduct, 0, 0);
    // A full wallet again, so that lack of money cannot be what stops a purchase.
    Wallet(1000, 1000);
    // The item is a real entry, and just its product row lies outside the catalogue, so the row
    // has to be checked before it is used as an index.
    for (int32_t row : {-1, 28, 99999}) {
        offer->packProductRow = row;
        Menu().RequestBuy(EntryOf(offer), InventoryMenu::CoinCurrency);
        Serve(OffersTab);
    }
    for (int32_t tab :
         {BagTab, ConsumablesTab, HorsesTab, ClothesTab, WeaponsTab, UpgradesTab, OffersTab, 9, -3})
        for (int32_t value : {1, 57, 1 << 30}) {
            // No request is checked when it is filed; the value meets the tab in Serve. Tabs 9 and
            // -3 do not exist and must serve nothing.
            Menu().RequestBuy(value, InventoryMenu::CashCurrency);
            Serve(tab);
            Menu().RequestEquip(value);
            Serve(tab);
            Menu().RequestUpgradeScreen(value);
            // Served on the weapons tab in every round, as that is where this request is answered;
            // the next Serve sets the tab back.
            Serve(WeaponsTab);
            Menu().RequestUse(value);
            Serve(tab);
        }
    EXPECT_EQ(inventory.GetCoins(), 1000);
    EXPECT_EQ(inventory.GetCash(), 1000);
    EXPECT_TRUE(record.tracked.empty());
}

} // namespace
