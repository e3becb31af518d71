// The quick-buy offer: which item it offers while health is low or ammunition short, its price,
// and what buying it charges, gives and reports.
#include "game/quests/Inventory.h"

#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "gui/menus/Popup.h"
#include "tests/support/InstalledGameScreens.h"
#include "tests/support/RecordingInventoryServices.h"
#include "tests/support/TestClock.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ServicesRecord = test_support::InventoryServicesRecord;
using RecordingServices = test_support::RecordingInventoryServices;

// The offer is worked out by UpdatePopup from the player's state and then settled by
// BuySelectedItem or GivePendingItem. The services are replaced by a recorder, so saves and
// reported purchases can be counted.
class InventoryQuickBuyTest : public ::testing::Test {
protected:
    InventoryQuickBuyTest() {
        InventoryServices::Install(std::make_unique<RecordingServices>(record));
        // A maximum of 100 lets the health values in the tests be read as percentages.
        player.maxHealth = 100.0f;
        player.health = 100.0f;
        world.SetPlayer(&player);
    }
    ~InventoryQuickBuyTest() override {
        // The world and the services hold on to members of this fixture, so both are detached
        // before those members are destroyed.
        world.SetPlayer(nullptr);
        InventoryServices::Install(nullptr);
    }
    ItemDef* Item(int32_t type, int32_t amount, int32_t coinPrice, int32_t cashPrice,
                  int32_t ammoType = 0) {
        // Held by pointer, so items returned earlier stay valid as more are added. Registration
        // follows the order of the calls, which matters where several items compete for the offer.
        auto& item = items.emplace_back(std::make_unique<ItemDef>());
        item->itemType = type;
        item->ammoType = ammoType;
        item->amount = amount;
        item->stackSize = 10;
        item->coinPrice = coinPrice;
        item->cashPrice = cashPrice;
        inventory.RegisterItem(item.get());
        return item.get();
    }
    // Health that only a consumable of the missing amount would fill.
    void Hurt(float health) {
        // Health is set before the update because the update chooses the offer. Tests call this
        // again after a purchase, since settling an offer clears it.
        player.health = health;
        inventory.UpdatePopup(40);
    }

    TestClock clock;
    ServicesRecord record;
    World world;
    Player player;
    test_support::InstalledGameScreens screens;
    Popup popup;
    Inventory inventory;
    std::vector<std::unique_ptr<ItemDef>> items;
};

TEST_F(InventoryQuickBuyTest, LowHealthOffersTheHealBestMatchingWhatIsMissing) {
    // The first two rows hold the same amounts in opposite order, and each time the one registered
    // first wins over the other. In the last row 81 is missing, and the 50 registered after the
    // full heal replaces it.
    struct Case {
        std::vector<int32_t> amounts; // in registration order; -1 heals fully
        float health;
        int32_t offered; // index into amounts
    } cases[] = {
        {{25, 95, -1}, 10.0f, 2}, // 95 does not beat 25 here, a full heal does
        {{95, 25}, 10.0f, 0},
        {{10, 30}, 4.0f, 1}, // below 5 health is low whatever the maximum
        {{-1, 50}, 19.0f, 1},
    };
    for (const Case& c : cases) {
        // A new inventory per case keeps earlier heals out of the choice. The vector gets its full
        // size before any address is taken, so the registered pointers hold.
        Inventory fresh;
        std::vector<ItemDef> heals(c.amounts.size());
        for (size_t i = 0; i < heals.size(); ++i) {
            heals[i].itemType = ItemDef::TypeConsumable;
            heals[i].amount = c.amounts[i];
            heals[i].coinPrice = 10;
            fresh.RegisterItem(&heals[i]);
        }
        player.health = c.health;
        fresh.UpdatePopup(40);
        EXPECT_EQ(fresh.GetPendingItem(), &heals[size_t(c.offered)]) << c.health;
    }
    // The limit is exclusive: 20 of 100 is exactly 0.2 and gets no offer, while 19 in the last
    // case above did.
    player.health = 20.0f; // 0.2 of the maximum is not low
    // A heal is on sale here, so an empty offer can only come from the health not being low.
    Item(ItemDef::TypeConsumable, 10, 5, 0);
    inventory.UpdatePopup(40);
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);
}

TEST_F(InventoryQuickBuyTest, AnOwnedHealIsOfferedForNothingAndUsedWithoutBuying) {
    ItemDef* bandage = Item(ItemDef::TypeConsumable, 30, 50, 0);
    inventory.AddItem(bandage, false, false);
    Hurt(10.0f);
    ASSERT_EQ(inventory.GetPendingItem(), bandage);
    // The bandage costs 50 coins in the shop, but a unit already held makes the offer free.
    EXPECT_EQ(inventory.GetPendingPrice(), 0);
    inventory.BuySelectedItem();
    // 10 + 30 = 40, and the single unit held is used up. The use is saved, but it is not reported
    // as a purchase.
    EXPECT_FLOAT_EQ(player.health, 40.0f);
    EXPECT_EQ(inventory.GetItemCount(bandage), 0);
    EXPECT_EQ(record.saves, 1);
    EXPECT_TRUE(record.tracked.empty());
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);
}

TEST_F(InventoryQuickBuyTest, BuyingChargesThePriceGivesTheItemAndReportsIt) {
    // The coin price is 0 and the cash price 3, which is what makes this a cash offer.
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 30, 0, 3);
    Hurt(10.0f);
    ASSERT_EQ(inventory.GetPendingItem(), tonic);
    EXPECT_EQ(inventory.GetPendingCurrency(), Inventory::Cash);
    EXPECT_EQ(inventory.GetPendingPrice(), 3);
    // Short of cash: the not-enough-currency popup, and nothing changes hands.
    inventory.AddMoney(2, Inventory::Cash);
    inventory.BuySelectedItem();
    EXPECT_TRUE(popup.IsVisible());
    // No cash pack is known here: the plain message stands in for the offer.
    EXPECT_EQ(popup.GetKind(), Popup::KindMessage);
    EXPECT_EQ(inventory.GetCash(), 2);
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);

    // The failed purchase dropped the offer and left a popup open. The popup is closed and Hurt is
    // called again to get a new offer.
    popup.Close();
    inventory.AddMoney(5, Inventory::Cash);
    Hurt(10.0f);
    inventory.BuySelectedItem();
    // The 2 left from the refused attempt plus 5 make 7, less the price of 3.
    EXPECT_EQ(inventory.GetCash(), 4);
    EXPECT_FLOAT_EQ(player.health, 40.0f) << "a bought heal is used at once";
    EXPECT_EQ(inventory.GetItemCount(tonic), 0);
    EXPECT_EQ(record.saves, 1);
    ASSERT_EQ(record.tracked.size(), 1u);
    EXPECT_EQ(record.tracked[0].first, tonic);
    EXPECT_EQ(record.tracked[0].second, 11728);
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(InventoryQuickBuyTest, AnItemThatDoesNotFitIsShownAndNotCharged) {
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 30, 40, 0);
    ItemDef* brick = Item(ItemDef::TypePlain, 0, 0, 0);
    // Replaces the helper's stack size of 10. Otherwise ten bricks would share a slot and the loop
    // would not fill the inventory.
    brick->stackSize = 1;
    for (int i = 0; i < Inventory::StartCapacity; ++i) inventory.AddItem(brick, false, false);
    // 100 coins cover the price of 40, so lack of room is the only thing that can stop the
    // purchase.
    inventory.AddMoney(100, Inventory::Coins);
    Hurt(10.0f);
    ASSERT_EQ(inventory.GetPendingItem(), tonic);
    inventory.BuySelectedItem();
    // The popup shows the item with its price instead of selling it. Coins and health are both
    // unchanged, so neither the charge nor the heal took place.
    EXPECT_EQ(popup.GetShownItem(), tonic);
    EXPECT_EQ(popup.GetShownPrice(), 40);
    EXPECT_EQ(inventory.GetCoins(), 100);
    EXPECT_FLOAT_EQ(player.health, 10.0f);
}

TEST_F(InventoryQuickBuyTest, AFreeItemCostsNothingUntilItsPeriodRunsAgain) {
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 30, 40, 0);
    tonic->freePeriodMs = 3600000.0f;
    // The period is an hour and the time left is 0, so the item is free right now although it is
    // priced at 40 coins.
    inventory.GetEntry(tonic)->freeTimeLeft = 0;
    Hurt(10.0f);
    EXPECT_EQ(inventory.GetPendingPrice(), 0);
    inventory.BuySelectedItem();
    EXPECT_FLOAT_EQ(player.health, 40.0f);
    EXPECT_EQ(inventory.GetEntry(tonic)->freeTimeLeft, 3600000) << "the timer restarts";
    // One second of the restarted hour has passed, so the free offer is not due and the full price
    // returns.
    clock.AdvanceMs(1000);
    Hurt(10.0f);
    EXPECT_EQ(inventory.GetPendingPrice(), 40);
}

TEST_F(InventoryQuickBuyTest, ShortAmmunitionOffersTheWeaponsAmmunitionUntilItIsNoLongerShort) {
    WeaponDef rifle;
    rifle.weaponType = 1;
    // The ammunition registered first has type 1 and the shells type 2, so the offer must follow
    // the weapon's type and not the order of registration.
    rifle.ammoType = 2;
    rifle.clipSize = 6;
    // The slot has to exist before it can be given a definition. With 2 of 6 rounds loaded and
    // none held, the weapon counts as short.
    player.AllocateSlots(1);
    player.GetSlot(0)->definition = &rifle;
    player.SelectWeapon(0, false, false);
    player.GetSlot(0)->rounds = 2;
    Item(ItemDef::TypeAmmunition, 10, 5, 0, 1);
    ItemDef* shells = Item(ItemDef::TypeAmmunition, 10, 5, 0, 2);
    inventory.UpdatePopup(40);
    EXPECT_EQ(inventory.GetPendingItem(), shells);
    // 2 loaded and 10 held are more than a clip: the offer ends.
    inventory.AddItem(shells, false, false);
    inventory.UpdatePopup(40);
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);
    // Given for nothing: added and used.
    inventory.RemoveItem(shells, 10);
    inventory.UpdatePopup(40);
    ASSERT_EQ(inventory.GetPendingItem(), shells);
    inventory.GivePendingItem();
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);
    // Giving adds the full amount of 10, and using it takes one unit away.
    EXPECT_EQ(inventory.GetItemCount(shells), 9);
}

TEST(InventoryOfferPriceTest, ThePriceFormatTakesOneTextAndTheLabelStaysShort) {
    // The price is inserted as text with its thousands grouped, so a format is accepted only with
    // a single %s. Any other format, or none, falls back to the bare number, and the format is not
    // run with arguments it does not match. The last row would be 17 characters long and is cut to
    // 14, which here loses the price itself.
    struct Case {
        const char* format;
        int32_t price;
        const char* label;
    } cases[] = {
        {"%s coins", 250, "250 coins"},
        {"Buy: %s", 1500, "Buy: 1,500"},
        {"%d coins", 250, "250"}, // another conversion: the number alone
        {"%s%s", 250, "250"},     // one conversion too many
        {"%n", 250, "250"},
        {nullptr, 7, "7"},
        {"A long price of %s", 9, "A long price o"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inventory::FormatOfferPrice(c.format, c.price), c.label)
            << (c.format ? c.format : "null");
}

} // namespace
