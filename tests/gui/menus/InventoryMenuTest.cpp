/*
 * Drives the shop and bag menu through a shared bed and compares what it shows with results worked
 * out by hand. A typical test registers item definitions, starts the bed, opens the menu on a tab,
 * then reads card values, texts and the selection, or pushes an event and lets the menu update. A
 * card's value is an inventory index on the shop shelves but a stack or slot index on the bag tab,
 * so it is not the card's position in the list. Selecting in the list and adopting the selection
 * in the menu are separate steps, which is why many checks stand after a step.
 */
#include "gui/menus/InventoryMenu.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiButton.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/Popup.h"
#include "tests/gui/menus/InventoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace inventory_fixture;
using Menu7 = InventoryMenu;

// GoogleTest builds a new fixture object for each test, so items and services do not carry over
// between tests. Loops inside one test do share them, which is why such loops close all menus
// before opening again.
class InventoryMenuTest : public ::testing::Test {
protected:
    InventoryBed shop;
};

// The bag tab makes one card for each slot and adds the offer while a further slot can be bought.
// With two stacks and capacity 5, values 0 and 1 are the stacks, 2 to 4 the empty slots and 5 the
// offer.
TEST_F(InventoryMenuTest, TheBagShowsItsStacksEmptySlotsAndTheSlotOffer) {
    struct Case {
        int32_t capacity;
        std::vector<int32_t> values; // stack indices, empty slots, then the slot offer
        // Zero marks the case without an offer; the price also decides how many cards are
        // expected.
        int32_t offerPrice;
    };
    // The priced rows lie on one line, 500 more for each slot: capacity 31 costs 750 + 26 * 500 =
    // 13750. Rows with an empty value list check just the card count and the last card, since
    // their lists would be long.
    const Case cases[] = {
        {5, {0, 1, 2, 3, 4, 5}, 750},
        {6, {0, 1, 2, 3, 4, 5, 6}, 1250},
        {31, {}, 13750},
        {Menu7::MaxBagCapacity, {}, 0},
    };
    ItemDef& potion = shop.Item(ItemDef::TypeConsumable);
    ItemDef& bullets = shop.Item(ItemDef::TypeConsumable);
    bullets.stat = ItemDef::StatGauge;
    shop.Stack(potion, 3);
    shop.Stack(bullets, 1);
    shop.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        shop.inventory.SetCapacity(c.capacity);
        shop.bed.menus->DoCloseAll();
        shop.Open(Menu7::BagTab);
        const std::vector<int32_t> values = shop.CardValues();
        // This has to stop the test on a mismatch, because the checks below index cards by
        // position. Capacity 5 gives 6 cards, while the greatest capacity gives exactly as many
        // cards as slots.
        ASSERT_EQ(values.size(), size_t(c.capacity + (c.offerPrice ? 1 : 0)));
        if (!c.values.empty()) {
            EXPECT_EQ(values, c.values);
        }
        // The stacks count their units; a health potion is of no use at full health.
        EXPECT_EQ(shop.Card(0)->GetIcon(), 0);
        // Nameless cards take their icons from the second sheet.
        constexpr int32_t EmptySlotIcon = GuiItemCard::SecondSheetFrom + 49;
        // Card 2 is the first slot behind the two stacks.
        EXPECT_EQ(shop.Card(2)->GetIcon(), EmptySlotIcon);
        const GuiItemCard* last = shop.Card(values.size() - 1);
        if (c.offerPrice) {
            // The offer carries the capacity as its value, one past the last slot index, so it
            // cannot be mistaken for a stack or an empty slot.
            EXPECT_EQ(last->value, c.capacity);
            EXPECT_EQ(last->GetIcon(), 48);
            ASSERT_NE(last->GetCoinButton(), nullptr);
            EXPECT_EQ(Menu7::BagSlotPrice(shop.inventory.GetUpgradeBasePrice(), c.capacity),
                      c.offerPrice);
        } else {
            EXPECT_EQ(last->GetIcon(), EmptySlotIcon);
        }
    }
}

// The previewed item depends on which range the selected value falls in: a stack shows its own
// item, a slot behind the stacks the empty slot display, and the value equal to the capacity the
// capacity display.
TEST_F(InventoryMenuTest, TheBagPreviewsEachStackAndTheDisplayItemsOfTheSlotCards) {
    ItemDef& potion = shop.Item(ItemDef::TypeConsumable);
    ItemDef& bullets = shop.Item(ItemDef::TypeConsumable);
    // Two of each display type: the first of each is shown.
    ItemDef& satchel = shop.Item(ItemDef::TypeCapacityDisplay);
    shop.Item(ItemDef::TypeCapacityDisplay);
    ItemDef& hook = shop.Item(ItemDef::TypeEmptySlotDisplay);
    shop.Item(ItemDef::TypeEmptySlotDisplay);
    shop.Stack(potion, 3);
    shop.Stack(bullets, 1);
    shop.inventory.SetCapacity(5);
    shop.Start();
    shop.Open(Menu7::BagTab);
    InventoryMenu& menu = shop.Menu();
    ASSERT_EQ(shop.CardValues(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // With two stacks and capacity 5, values 2 and 4 are different empty slots that share one
    // display item, and 5 is the offer.
    const std::pair<int32_t, const ItemDef*> cases[] = {
        {1, &bullets}, {0, &potion}, {2, &hook}, {4, &hook}, {5, &satchel}};
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value);
        menu.SelectListEntry(value, false);
        // Called directly, so the preview is checked right after the selection without a step of
        // the whole bed.
        menu.UpdateBagSelection();
        EXPECT_EQ(menu.GetSelectedIndex(), value);
        EXPECT_EQ(menu.previewItem, shown);
    }
}

// The comparison is checked in both directions for every pair. Equal entries have to give false
// both ways, as a strict ordering demands; a true there would put an item before itself.
TEST_F(InventoryMenuTest, ShopOrderComparesOrderThenFreeThenLevelAndCoinsThenCash) {
    struct Side {
        int32_t order, coins, cash, level;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool aFirst, bFirst;
    };
    // Later criteria count only when the earlier ones tie: order 1 at 900 coins and level 9 still
    // precedes a free item of order 2, and a free item of level 5 precedes a priced one of level
    // 0. In the row of coins against cash, the coin item's cash price of 0 is below 20, so it
    // comes first.
    const Case cases[] = {
        {"smaller order wins over everything", {1, 900, 0, 9}, {2, 0, 0, 0}, true, false},
        {"free before priced", {3, 0, 0, 5}, {3, 10, 0, 0}, true, false},
        {"free before cash-priced", {3, 0, 0, 0}, {3, 0, 5, 0}, true, false},
        {"coins: lower level first", {3, 500, 0, 1}, {3, 100, 0, 2}, true, false},
        {"coins, equal level: cheaper first", {3, 100, 0, 2}, {3, 500, 0, 2}, true, false},
        {"coins against cash: by cash price", {3, 100, 0, 0}, {3, 0, 20, 0}, true, false},
        {"two cash prices", {3, 0, 30, 0}, {3, 0, 20, 0}, false, true},
        {"equal entries", {3, 10, 0, 1}, {3, 10, 0, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemDef a, b;
        a.shopOrder = c.a.order, a.coinPrice = c.a.coins, a.cashPrice = c.a.cash;
        a.level = c.a.level;
        b.shopOrder = c.b.order, b.coinPrice = c.b.coins, b.cashPrice = c.b.cash;
        b.level = c.b.level;
        EXPECT_EQ(Menu7::ShopOrder(a, b), c.aFirst);
        EXPECT_EQ(Menu7::ShopOrder(b, a), c.bFirst);
    }
}

// All three consumable entries share one shop order, so price decides: the free item 1, then item
// 2 at 10 coins, then item 0 at 50. Ammunition stands on the same shelf as consumables, the horse
// does not.
TEST_F(InventoryMenuTest, TheListStandsInShopOrderAndEnteringSelectsTheFirstCard) {
    ItemDef& late = shop.Item(ItemDef::TypeConsumable, 0, 50);
    ItemDef& free = shop.Item(ItemDef::TypeAmmunition);
    ItemDef& cheap = shop.Item(ItemDef::TypeConsumable, 0, 10);
    shop.Item(ItemDef::TypeHorse, 0, 10); // not on this shelf
    late.shopOrder = free.shopOrder = cheap.shopOrder = 1;
    shop.Start();
    shop.Menu().selection = 2; // stored before the push
    shop.Open(Menu7::ConsumablesTab);
    // The values are inventory indices in display order, so the selection stored as 2 would have
    // been the second card; entering replaces it with the first card's value, 1.
    EXPECT_EQ(shop.CardValues(), (std::vector<int32_t>{1, 2, 0}));
    // The next update adopted the first card: its texts fill the information side.
    EXPECT_EQ(shop.Menu().GetSelectedIndex(), 1);
    EXPECT_EQ(shop.Texts(Menu7::NameLine), std::vector<std::string>{"item 1"});
    EXPECT_EQ(shop.Texts(Menu7::DescriptionBlock), std::vector<std::string>{"about 1"});
    EXPECT_EQ(shop.Texts(Menu7::Title), std::vector<std::string>{"Shop"});
    // A rebuild keeps the selection, also 0, and takes it again in the next update.
    shop.Menu().selection = 0;
    shop.Menu().RebuildItemList();
    // Card 2 is the third in the list and carries value 0, the selection kept across the rebuild.
    // The list highlights it at once; the menu's own adoption is checked after the next step.
    EXPECT_EQ(shop.List().GetSelection(), std::vector<GuiElement*>{shop.Card(2)});
    shop.bed.Step();
    EXPECT_EQ(shop.Menu().GetSelectedIndex(), 0);
    const std::vector<std::string> sounds = shop.bed.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Menu7::ItemSelectSound), 1);
    // Rebuilding leaves one title and one name.
    shop.Menu().RebuildItemList();
    shop.bed.Step();
    // Texts left over from the previous build would show up here as a second title or name.
    EXPECT_EQ(shop.Texts(Menu7::Title).size(), 1u);
    EXPECT_EQ(shop.Texts(Menu7::NameLine).size(), 1u);
}

// Coins and cash compare in a circle (x before y by coins, y before z and z before x by cash):
// a long shelf of such items still lists each item once.
TEST_F(InventoryMenuTest, AShelfWhosePricesCompareInACircleListsEveryItemOnce) {
    // Three items a round give 120 entries, a shelf well beyond a handful.
    constexpr int32_t Rounds = 40;
    for (int32_t i = 0; i < Rounds; ++i) {
        for (const int32_t coins : {5, 10, 0}) {
            // x costs 5 coins and 10 cash, y 10 coins, z 5 cash. Between x and y the coins branch
            // decides, by level 1 against 2; y precedes z because its cash is 0 against 5; z
            // precedes x with 5 cash against 10.
            const int32_t cash = coins == 5 ? 10 : coins == 10 ? 0 : 5;
            ItemDef& item = shop.Item(ItemDef::TypeConsumable, 0, coins, cash);
            item.level = coins == 10 ? 2 : 1;
            item.shopOrder = 1;
        }
    }
    shop.Start();
    shop.Open(Menu7::ConsumablesTab);
    std::vector<int32_t> values = shop.CardValues();
    // Sorting drops the display order, which the circle leaves open, so that the list can be
    // compared with 0 to 119.
    std::sort(values.begin(), values.end());
    std::vector<int32_t> every(3 * Rounds);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(values, every);
}

// The player's level 2 is below the items' level 5 and none is owned, so the card is locked on all
// four shelves. What differs is the description: the consumable keeps its own text while the
// horse, outfit and weapon show the locked text.
TEST_F(InventoryMenuTest, AnUnownedItemAboveTheLevelIsLockedOnTheEquipmentShelvesOnly) {
    WeaponDef rifleDef;
    WeaponDef* rifle = &rifleDef;
    // The types stand in tab order, so the item for a tab has the inventory index tab - 1.
    // Reordering this list breaks the expected card values below.
    const int32_t types[] = {ItemDef::TypeConsumable, ItemDef::TypeHorse, ItemDef::TypeOutfit,
                             ItemDef::TypeWeapon};
    for (int32_t type : types) {
        ItemDef& item = shop.Item(type, 0, 100);
        item.level = 5;
        item.sellable = true;
        if (type == ItemDef::TypeWeapon) item.weapon = rifle;
    }
    shop.bed.services->playerLevel = 2;
    // An item of the weapon type gets a card only if its weapon is in a slot; without this line
    // the weapons shelf would be empty.
    shop.shelf.slots = {rifle};
    shop.Start();
    for (int32_t tab = Menu7::ConsumablesTab; tab <= Menu7::WeaponsTab; ++tab) {
        SCOPED_TRACE(tab);
        shop.bed.menus->DoCloseAll();
        shop.Open(tab);
        ASSERT_EQ(shop.CardValues(), std::vector<int32_t>{tab - 1});
        const std::string expected = tab == Menu7::ConsumablesTab ? "about 0" : "Locked";
        EXPECT_EQ(shop.Texts(Menu7::DescriptionBlock), std::vector<std::string>{expected});
        EXPECT_TRUE(shop.Card(0)->IsLocked());
    }
}

// Items 0, 1 and 2 are the pistol, rifle and knife, all owned. Ownership alone is not enough for a
// card, since the weapon must also stand in one of the shelf's slots.
TEST_F(InventoryMenuTest, WeaponsShowOnlyWhenASlotHoldsThemAndTheCurrentOneIsEquipped) {
    WeaponDef pistolDef, rifleDef, knifeDef;
    WeaponDef *pistol = &pistolDef, *rifle = &rifleDef, *knife = &knifeDef;
    for (WeaponDef* weapon : {pistol, rifle, knife}) {
        ItemDef& item = shop.Item(ItemDef::TypeWeapon, 1, 100);
        item.sellable = true;
        item.weapon = weapon;
    }
    shop.shelf.slots = {knife, pistol};
    // The knife is the default: the previous slot's pistol counts as current.
    shop.shelf.defaultWeapon = knife;
    shop.shelf.current = 0;
    shop.shelf.previous = 1;
    shop.Start();
    shop.Open(Menu7::ConsumablesTab);
    // Switching by a tab button's value, here the weapons button's, changes the shelf in place
    // without closing the menu.
    shop.Menu().SwitchTab(633);
    EXPECT_EQ(shop.Menu().GetTab(), Menu7::WeaponsTab);
    // The rifle, owned but in no slot, has no card.
    EXPECT_EQ(shop.CardValues(), (std::vector<int32_t>{0, 2}));
    // The tab selects the current weapon, not the first card.
    shop.bed.Step();
    EXPECT_EQ(shop.Menu().GetSelectedIndex(), 0);
    // Two numberings meet here: the pistol is item 0 in the inventory but stands in slot 1 behind
    // the knife.
    EXPECT_EQ(shop.Menu().weaponSlot, 1);
    EXPECT_EQ(shop.bed.services->tracked.size(), 1u);
}

// The equipment menu's opening on the equipped item: the card of that item is the selected one
// of the list, once; the next opening starts at the first card again.
TEST_F(InventoryMenuTest, AnOpeningOnAnItemSelectsItsCardOnce) {
    WeaponDef pistolDef, rifleDef;
    WeaponDef *pistol = &pistolDef, *rifle = &rifleDef;
    // The pointers outlive further additions, so the fixture must keep an item at its address
    // while others are added. Other tests hold references across additions in the same way.
    std::vector<ItemDef*> weapons;
    for (WeaponDef* weapon : {pistol, rifle}) {
        ItemDef& item = shop.Item(ItemDef::TypeWeapon, 1, 100);
        item.sellable = true;
        item.weapon = weapon;
        weapons.push_back(&item);
    }
    shop.shelf.slots = {pistol, rifle};
    shop.Start();
    // Gives -1 unless exactly one card is chosen, so that both a missing and a double selection
    // fail the comparisons.
    auto selected = [&] {
        const auto& chosen = shop.List().GetSelection();
        return chosen.size() == 1 ? chosen.front()->value : -1;
    };
    // The wish is given before the menu is pushed and has to last until that opening, where it
    // takes precedence over the first card.
    shop.Menu().OpenOn(weapons[1]);
    shop.Open(Menu7::WeaponsTab);
    ASSERT_EQ(shop.CardValues(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(selected(), 1);
    shop.bed.menus->DoCloseAll();
    shop.Open(Menu7::WeaponsTab);
    EXPECT_EQ(selected(), 0) << "forgotten after its opening";
}

// Back has two meanings. From the upgrades tab it leads to the weapons tab with the same weapon
// chosen; from the weapons tab it closes the menu.
TEST_F(InventoryMenuTest, BackOnTheUpgradeGridReturnsToTheWeaponShownAndElsewhereCloses) {
    WeaponDef pistolDef, rifleDef;
    WeaponDef *pistol = &pistolDef, *rifle = &rifleDef;
    for (WeaponDef* weapon : {pistol, rifle}) {
        ItemDef& item = shop.Item(ItemDef::TypeWeapon, 1, 100);
        item.sellable = true;
        item.weapon = weapon;
    }
    shop.shelf.slots = {pistol, rifle};
    shop.Start();
    shop.Open(Menu7::WeaponsTab);
    // The rifle's card is chosen, then its upgrades are opened.
    shop.List().SelectItem(shop.Card(1));
    // The list's choice reaches the menu in its update, and the weapon slot follows from it.
    // Without this step the upgrades would not belong to the rifle.
    shop.bed.Step();
    ASSERT_EQ(shop.Menu().weaponSlot, 1);
    shop.Menu().SetTab(Menu7::UpgradesTab);
    // Setting the tab does not by itself bring the page up to date in this test; the rebuild
    // follows so that the visibility checked below belongs to the upgrades tab.
    shop.Menu().RebuildItemList();
    EXPECT_FALSE(shop.Element(Menu7::AllButUpgradesA)->IsVisible());
    EXPECT_TRUE(shop.Element(Menu7::ReturnButton)->IsVisible());
    shop.bed.services->backRequest = true;
    shop.bed.Step();
    EXPECT_EQ(shop.Menu().GetTab(), Menu7::WeaponsTab);
    EXPECT_EQ(shop.bed.menus->GetTopMenuId(), Menu7::Id);
    EXPECT_EQ(shop.List().GetSelection(), std::vector<GuiElement*>{shop.Card(1)});
    // The return has already highlighted the card in the list; the menu's selected index is
    // checked one update later.
    shop.bed.Step();
    EXPECT_EQ(shop.Menu().GetSelectedIndex(), 1);
    // On the weapons tab the back key closes the menu.
    shop.bed.services->backRequest = true;
    shop.bed.Step();
    shop.bed.Step();
    EXPECT_NE(shop.bed.menus->GetTopMenuId(), Menu7::Id);
}

// The same button of the info box leads to two places, chosen by the text shown: a full bag goes
// to the bag tab with the slot offer selected, the other text to the offers tab.
TEST_F(InventoryMenuTest, TheInfoBoxShopButtonOpensTheSlotOfferOnlyForAFullBag) {
    shop.Item(ItemDef::TypeProduct);
    shop.Start();
    for (int32_t text : {Menu7::BagFullText, Menu7::ShopTitleText}) {
        SCOPED_TRACE(text);
        shop.bed.menus->DoCloseAll();
        shop.Open(Menu7::ConsumablesTab);
        shop.Menu().ShowInfoText(text);
        // While the box is up neither the HUD nor the page is updated.
        const int32_t hudRuns = shop.bed.services->hudTouchRuns;
        // A full step of the bed with the box up must leave the touch counter where it was, which
        // shows that the box blocks input handling below it.
        shop.bed.Step();
        EXPECT_EQ(shop.bed.services->hudTouchRuns, hudRuns);
        // Its buttons are only drawn and updated by the menu; the event is as the page gives it.
        shop.bed.menus->PushEvent(shop.Element(Menu7::InfoButtonB));
        shop.Menu().Update(MenuTestBed::StepMs);
        EXPECT_FALSE(shop.Menu().IsInfoBoxShown());
        if (text == Menu7::BagFullText) {
            EXPECT_EQ(shop.Menu().GetTab(), Menu7::BagTab);
            // The slot offer's card, whose value is the capacity, is the selection.
            EXPECT_EQ(shop.Menu().GetSelectedIndex(), shop.inventory.GetCapacity());
        } else {
            EXPECT_EQ(shop.Menu().GetTab(), Menu7::OffersTab);
        }
    }
}

TEST_F(InventoryMenuTest, TheTabBarMarksTheShelfShownAndItsButtonsSwitchShelves) {
    shop.Item(ItemDef::TypeHorse);
    shop.Item(ItemDef::TypeOutfit);
    shop.Start();
    shop.Open(Menu7::HorsesTab);
    // The horses' button sits in its selected holder, the others in their plain ones.
    const auto buttonIn = [this](int32_t holder) -> GuiButton* {
        // Gives null for an element that is not a group, for an empty group and for a first child
        // that is not a button, so null can be read as an empty holder. The lookup runs anew on
        // each call because a change of shelf builds the bar again and an earlier pointer may be
        // stale.
        auto* group = dynamic_cast<GuiGroup*>(shop.Element(holder));
        return group && !group->GetChildren().empty()
                   ? dynamic_cast<GuiButton*>(group->GetChildren().front())
                   : nullptr;
    };
    ASSERT_NE(buttonIn(82), nullptr);
    EXPECT_EQ(buttonIn(82)->value, 630);
    // Each tab has a plain and a selected holder, and its button sits in one of them: for horses
    // 70 stays empty while 82 is filled.
    EXPECT_EQ(buttonIn(70), nullptr);
    for (int32_t holder : {72, 68, 66, 74}) EXPECT_NE(buttonIn(holder), nullptr) << holder;
    EXPECT_EQ(shop.Menu().GetWeaponsTabButton(), buttonIn(66));
    // Cleared so that the count below covers the switch alone and not the opening.
    shop.bed.services->tracked.clear();
    shop.bed.menus->PushEvent(buttonIn(68));
    shop.Menu().Update(MenuTestBed::StepMs);
    EXPECT_EQ(shop.Menu().GetTab(), Menu7::ClothesTab);
    EXPECT_EQ(shop.CardValues(), std::vector<int32_t>{1});
    ASSERT_EQ(shop.bed.services->tracked.size(), 1u);
    // The bar was built again for the new shelf.
    ASSERT_NE(buttonIn(80), nullptr);
    EXPECT_EQ(buttonIn(80)->value, 632);
}

// A card needs more than an item of the right type: free cash appears once and only while ready,
// and a pack must be among the available rows. Row 3 has an amount but is not available, so item 4
// gets no card in either round.
TEST_F(InventoryMenuTest, TheFreeCashCardShowsOnceAndOnlyWhileTheOfferIsReady) {
    ItemDef& firstCash = shop.Item(ItemDef::TypeFreeCash);
    shop.Item(ItemDef::TypeFreeCash);
    ItemDef& gems = shop.Item(ItemDef::TypeProduct);
    ItemDef& pack = shop.Item(ItemDef::TypePack);
    ItemDef& soldOut = shop.Item(ItemDef::TypePack);
    gems.packProductRow = 1;
    pack.packProductRow = 2;
    soldOut.packProductRow = 3;
    shop.shelf.amounts = {{1, 100}, {2, 5}, {3, 5}};
    shop.shelf.availablePacks = {2};
    // Order 10 puts entry 0 behind entry 1, so the surviving free cash card carries value 1
    // although entry 0 was added first.
    firstCash.shopOrder = 10; // the card is the first free cash in list order: entry 1
    shop.Start();
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        shop.bed.services->freeCashReady = ready;
        shop.bed.menus->DoCloseAll();
        shop.Open(Menu7::OffersTab);
        const std::vector<int32_t> expected =
            ready ? std::vector<int32_t>{1, 2, 3} : std::vector<int32_t>{2, 3};
        EXPECT_EQ(shop.CardValues(), expected);
    }
    // Looking at a product card tracks it.
    EXPECT_EQ(shop.shelf.viewed.back(), 1);
}

namespace {

// A click on a card's element as the card's own update sees it.
void Click(GuiItemCard& card, int32_t element) {
    // The event goes into the shared queue, the card's update reads it, and the queue is then
    // emptied. Without the clearing the same click could be seen again by a later update.
    InterfaceManager::GetInstance()->PushEvent(card.GetElement(element));
    card.Update(MenuTestBed::StepMs, 0, 0);
    InterfaceManager::GetInstance()->ClearEvents();
}

} // namespace

// Clicking the free cash card asks the host to show its offer and holds the menu music back until
// the next rebuild. The same click on the product card changes neither.
TEST_F(InventoryMenuTest, TheFreeCashCardOpensTheHostsOfferOverASilencedMenu) {
    shop.Item(ItemDef::TypeFreeCash);
    ItemDef& gems = shop.Item(ItemDef::TypeProduct);
    gems.packProductRow = 1;
    shop.shelf.amounts = {{1, 100}};
    // Set before the opening, because the free cash card is made only when the offer is ready as
    // the list is built.
    shop.bed.services->freeCashReady = true;
    shop.Start();
    shop.Open(Menu7::OffersTab);
    InventoryMenu& menu = shop.Menu();
    ASSERT_EQ(shop.CardValues(), (std::vector<int32_t>{0, 1}));
    ASSERT_TRUE(shop.Card(0)->IsFreeCashCard());
    ASSERT_FALSE(shop.Card(1)->IsFreeCashCard());
    // A product card's background only selects it.
    Click(*shop.Card(1), GuiItemCard::MainButton);
    EXPECT_EQ(shop.bed.services->freeCashShows, 0);
    EXPECT_FALSE(menu.noMenuMusic);
    Click(*shop.Card(0), GuiItemCard::MainButton);
    EXPECT_EQ(shop.bed.services->freeCashShows, 1);
    EXPECT_TRUE(menu.noMenuMusic);
    // The next rebuild lets the menu music start again.
    menu.RebuildItemList();
    EXPECT_FALSE(menu.noMenuMusic);
}

// The highlight draws the real tab button, so it has to bring the button to full scale and lay it
// out for its current area first.
TEST_F(InventoryMenuTest, TheTutorialHighlightDrawsTheWeaponsTabButtonFullSizeAndLaidOut) {
    shop.Item(ItemDef::TypeHorse);
    shop.Start();
    shop.Open(Menu7::HorsesTab);
    GuiButton* button = shop.Menu().GetWeaponsTabButton();
    ASSERT_NE(button, nullptr);
    // A shrunk button whose area changed since its last layout: 4 + 9 middle columns of 4.
    button->leftW = button->rightW = 2;
    button->midW = 4;
    // The two ends take 4 of the 42 units, leaving 38: nine whole middle columns of 4 make 36, so
    // the laid out content is 40 wide and 2 units stay unused.
    button->SetArea({0, 0, 42, 20});
    button->scale = 0.5f;
    // Other requests leave it alone.
    for (int32_t what : {634, 0, -1}) shop.Menu().DrawTutorialHighlight(what);
    EXPECT_FLOAT_EQ(button->scale, 0.5f);
    // Setting the area alone does not lay the button out; this makes sure the width of 40 further
    // down comes from the highlight.
    EXPECT_NE(button->GetContentWidth(), 40.0f);
    shop.Menu().DrawTutorialHighlight(633);
    EXPECT_FLOAT_EQ(button->scale, 1.0f);
    EXPECT_FLOAT_EQ(button->GetContentWidth(), 40.0f);
}

// Bad input is treated in two ways: an unknown or null item leaves selection and currency as they
// were, while an index outside the inventory clears the selection.
TEST_F(InventoryMenuTest, HostileIndicesSelectNothing) {
    ItemDef& potion = shop.Item(ItemDef::TypeConsumable);
    ItemDef stranger;
    shop.Start();
    shop.Open(Menu7::ConsumablesTab);
    InventoryMenu& menu = shop.Menu();
    menu.SelectItemDef(&potion, Menu7::CashCurrency);
    EXPECT_EQ(menu.GetSelectedIndex(), 0);
    // Items the inventory does not hold leave selection and currency alone.
    menu.SelectItemDef(&stranger, Menu7::FreeByTimer);
    menu.SelectItemDef(nullptr, Menu7::FreeByTimer);
    EXPECT_EQ(menu.GetSelectedIndex(), 0);
    EXPECT_EQ(menu.GetCurrency(), Menu7::CashCurrency);
    // With one item in the inventory, 1 is the first index out of range.
    for (int32_t i : {-1, 1, 1 << 30}) {
        menu.SelectListEntry(i, false);
        EXPECT_EQ(menu.GetSelectedIndex(), Menu7::NoSelection);
    }
    // A stale selection that no card carries highlights nothing.
    menu.selection = 77;
    // The rebuild keeps the stale 77 as the menu's selection instead of clearing it, so code that
    // uses the selection as an index has to check its range.
    menu.RebuildItemList();
    EXPECT_EQ(menu.GetSelectedIndex(), 77);
    // Tab-like and foreign values change nothing; a tab value switches.
    for (int32_t value : {627, 628, 634, -5, 1 << 30}) menu.SwitchTab(value);
    EXPECT_EQ(menu.GetTab(), Menu7::ConsumablesTab);
    // An unknown tab number is ignored and the current tab stays.
    menu.SetTab(42);
    EXPECT_EQ(menu.GetTab(), Menu7::ConsumablesTab);
    // A card whose inventory index equals a tab value is a card, not a tab button.
    GuiElement* button = shop.Card(0)->GetElement(GuiItemCard::MainButton);
    ASSERT_NE(button, nullptr);
    // 633 is also the value of the weapons tab button. The menu must tell a tab button by more
    // than its value, or item 633 in a large inventory would switch the shelf when touched.
    button->value = 633;
    shop.bed.menus->PushEvent(button);
    menu.Update(MenuTestBed::StepMs);
    EXPECT_EQ(menu.GetTab(), Menu7::ConsumablesTab);
}

// Opening turns the field of view override on with the menu's own value; closing turns it off and
// puts the earlier value back if there was one.
TEST_F(InventoryMenuTest, TheMenuNarrowsTheViewWhileOpenAndGivesTheSavedOneBack) {
    // The camera is not handed to the menu anywhere here; the menu reaches it by itself, so it has
    // to exist before the opening.
    CameraManager camera(nullptr);
    shop.Start();
    // A negative value stands for nothing saved: after closing, the override is off but still
    // holds the menu's value. With 0.5 that number returns.
    for (float saved : {0.5f, -1.0f}) {
        SCOPED_TRACE(saved);
        camera.fovOverride = saved;
        camera.fovOverrideEnabled = false;
        shop.Open(Menu7::ConsumablesTab);
        EXPECT_TRUE(camera.fovOverrideEnabled);
        EXPECT_FLOAT_EQ(camera.fovOverride, Menu7::MenuFieldOfView);
        // The back button closes it: the menu leaves, and the stack's pop leaves it again.
        shop.bed.menus->PushEvent(shop.Element(Menu7::ReturnButton));
        shop.Menu().Update(MenuTestBed::StepMs);
        // Since leaving runs twice, the second run must not undo or overwrite what the first one
        // restored.
        shop.bed.Step();
        shop.bed.Step();
        EXPECT_NE(shop.bed.menus->GetTopMenuId(), Menu7::Id);
        EXPECT_FALSE(camera.fovOverrideEnabled);
        EXPECT_FLOAT_EQ(camera.fovOverride, saved < 0 ? Menu7::MenuFieldOfView : saved);
    }
}

// Ownership comes first: an unowned item gets neither the mark nor the equip action, even if it
// matches what is worn. For an owned one exactly one of the two shows.
TEST_F(InventoryMenuTest, HorsesAndClothesAreEquippedOnlyWhileOwnedAndWorn) {
    VehicleDef stallionDef, mareDef;
    VehicleDef *stallion = &stallionDef, *mare = &mareDef;
    struct Case {
        const char* name;
        int32_t type, owned;
        bool worn;
        bool inUse, equip;
    };
    const Case cases[] = {
        {"owned horse ridden", ItemDef::TypeHorse, 1, true, true, false},
        {"owned horse in the stable", ItemDef::TypeHorse, 1, false, false, true},
        {"unowned horse that is ridden", ItemDef::TypeHorse, 0, true, false, false},
        {"owned coat worn", ItemDef::TypeOutfit, 1, true, true, false},
        {"owned coat in the chest", ItemDef::TypeOutfit, 1, false, false, true},
        {"unowned coat matching the worn part", ItemDef::TypeOutfit, 0, true, false, false},
    };
    // All items get the same vehicle, slot and part, so type and ownership alone tell them apart.
    // They are added in the order of the cases, which makes the case number the inventory index.
    for (const Case& c : cases) {
        ItemDef& item = shop.Item(c.type, c.owned, 100);
        item.vehicle = stallion;
        item.outfitSlot = 1;
        item.outfitPart = 3;
    }
    shop.Start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        shop.shelf.horse = c.worn ? stallion : mare;
        // Slot 1 holds part 3, the items' own part, when worn, and part 2 otherwise.
        shop.shelf.outfit = {{1, c.worn ? 3 : 2}};
        shop.bed.menus->DoCloseAll();
        shop.Open(c.type == ItemDef::TypeHorse ? Menu7::HorsesTab : Menu7::ClothesTab);
        GuiItemCard* card = nullptr;
        // The card is searched by value because its place on the shelf depends on the shop order.
        // A null card marks the end of the list.
        for (size_t n = 0; shop.Card(n); ++n)
            if (shop.Card(n)->value == int32_t(i)) card = shop.Card(n);
        ASSERT_NE(card, nullptr);
        card->MarkSelected(); // a card offers its actions while selected
        EXPECT_EQ(card->GetElement(GuiItemCard::InUseMark)->IsVisible(), c.inUse);
        EXPECT_EQ(card->GetElement(GuiItemCard::EquipAction)->IsVisible(), c.equip);
    }
}

// The menu picks up the popup's answer in its next update while its question flag is set. Yes
// removes one unit of a consumable but the whole stack of ammunition; no removes nothing.
TEST_F(InventoryMenuTest, AYesToTheDiscardQuestionDropsOneUnitOrTheWholeAmmunitionStack) {
    Popup popup;
    ItemDef& potion = shop.Item(ItemDef::TypeConsumable);
    ItemDef& shells = shop.Item(ItemDef::TypeAmmunition);
    // One stacked unit of shells counts as 4, so the inventory reports 4 shells from the start.
    shells.amount = 4;
    shop.Stack(potion, 3);
    shop.Stack(shells, 1);
    shop.Start();
    struct Case {
        int32_t stack;
        Popup::Answer answer;
        int32_t potions, shells;
    };
    // The cases build on each other: the potion dropped in the second row is still missing in the
    // third, so reordering them changes the expected counts.
    const Case cases[] = {
        {0, Popup::AnswerNo, 3, 4},
        {0, Popup::AnswerYes, 2, 4},
        {1, Popup::AnswerYes, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack * 10 + c.answer);
        shop.bed.menus->DoCloseAll();
        shop.Open(Menu7::BagTab);
        shop.Menu().SelectListEntry(c.stack, true);
        // The selection has to be adopted before the question opens, since the answer acts on the
        // stack selected at that time.
        shop.bed.Step();
        ASSERT_EQ(shop.Menu().GetSelectedIndex(), c.stack);
        // Sets the state of an open question directly instead of going through the discard button.
        shop.Menu().discardQuestionOpen = true;
        popup.Choose(c.answer);
        shop.bed.Step();
        EXPECT_FALSE(shop.Menu().discardQuestionOpen);
        EXPECT_EQ(shop.inventory.GetItemCount(&potion), c.potions);
        EXPECT_EQ(shop.inventory.GetItemCount(&shells), c.shells);
    }
    // A stale stack index asks nothing of the inventory.
    shop.Menu().selection = 40;
    // Index 40 is far behind the stacks left; a yes must still pass without touching the
    // inventory, so the potions stay at 2.
    shop.Menu().discardQuestionOpen = true;
    popup.Choose(Popup::AnswerYes);
    shop.bed.Step();
    EXPECT_EQ(shop.inventory.GetItemCount(&potion), 2);
}

// A faster spin slows down to the minimum and keeps its sign: from -30 it settles at the negative
// minimum and neither stops nor turns round.
TEST_F(InventoryMenuTest, WithoutATouchThePreviewSpinsAtTwoInTheLastDirection) {
    shop.Start();
    shop.Open(Menu7::ConsumablesTab);
    EXPECT_FLOAT_EQ(shop.Menu().spinSpeed, Menu7::MinSpinSpeed);
    shop.Menu().spinSpeed = -30;
    // Enough steps for the spin to reach its floor; the exact rate of slowing is not checked.
    for (int32_t i = 0; i < 200; ++i) shop.bed.Step();
    EXPECT_FLOAT_EQ(shop.Menu().spinSpeed, -Menu7::MinSpinSpeed);
}

} // namespace
