// Adding, stacking, rolling, removing and using items, and the two balances.
#include "game/quests/Inventory.h"

#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Three registered items cover the main kinds: ammunition that spills over stacks, a consumable
// that stacks by the unit, and a weapon that is only counted. The player is set in the world
// because using an item or winning experience changes the player.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() {
        // One add of ammunition brings 30 units for stacks of 20. For the potion 25 is the health
        // that each unit restores, not a number of units.
        ammo = Item(ItemDef::TypeAmmunition, 20, 30);
        potion = Item(ItemDef::TypeConsumable, 10, 25);
        rifleItem = Item(ItemDef::TypeWeapon, 0, 0);
        rifleItem->weapon = &rifle;
        // Two levels of 100 and 200 experience.
        def.levels.levels = {{100, 2, 100.0f}, {200, 1, 100.0f}};
        // Experience is measured against this definition's levels, so it has to be set before any
        // is given.
        player.definition = &def;
        player.maxHealth = 100.0f;
        // Starts below the maximum so that healing has a visible effect.
        player.health = 40.0f;
        world.SetPlayer(&player);
    }
    // The player is destroyed before the world, being declared after it, so the world must let go
    // of it first.
    ~InventoryTest() override { world.SetPlayer(nullptr); }

    ItemDef* Item(int32_t type, int32_t stackSize, int32_t amount) {
        // Each item has its own allocation. The inventory and the tests keep plain pointers, which
        // must survive the growth of the vector.
        auto& item = items.emplace_back(std::make_unique<ItemDef>());
        item->itemType = type;
        item->stackSize = stackSize;
        item->amount = amount;
        inventory.RegisterItem(item.get());
        return item.get();
    }
    // Returns a pointer to const because RollLoot takes its list in that form. The fixture keeps
    // ownership.
    const ItemLoot* Loot(ItemDef* item, float chance) {
        auto& entry = loot.emplace_back(std::make_unique<ItemLoot>());
        entry->item = item;
        entry->chance = chance;
        return entry.get();
    }
    // The units of each stack in order, without the items, so a whole layout can be compared in
    // one line.
    std::vector<int32_t> StackUnits() const {
        std::vector<int32_t> units;
        for (const Inventory::Entry& stack : inventory.GetStacks()) units.push_back(stack.owned);
        return units;
    }

    World world;
    PlayerDef def;
    Player player;
    WeaponDef rifle;
    Inventory inventory;
    std::vector<std::unique_ptr<ItemDef>> items;
    std::vector<std::unique_ptr<ItemLoot>> loot;
    ItemDef* ammo;
    ItemDef* potion;
    ItemDef* rifleItem;
};

TEST_F(InventoryTest, AmmunitionFillsStacksOfItsSizeAndCountsEveryUnit) {
    ASSERT_TRUE(inventory.AddItem(ammo, false, false));
    // The second add shows the topping up: 10 of its 30 units complete the open stack and the
    // other 20 form a new one.
    EXPECT_EQ(StackUnits(), (std::vector<int32_t>{20, 10}));
    EXPECT_EQ(inventory.GetItemCount(ammo), 30);
    // The open stack is topped up before a new one starts.
    ASSERT_TRUE(inventory.AddItem(ammo, false, false));
    EXPECT_EQ(StackUnits(), (std::vector<int32_t>{20, 20, 20}));
    EXPECT_EQ(inventory.GetItemCount(ammo), 60);
    EXPECT_EQ(inventory.FindAmmoEntry(ammo->ammoType)->item, ammo);

    // For ammunition the amount is the number of units added, so 0 leaves nothing to place and the
    // add reports failure.
    ItemDef* empty = Item(ItemDef::TypeAmmunition, 20, 0);
    EXPECT_FALSE(inventory.AddItem(empty, false, false)) << "an amount of 0 adds nothing";
    // No stack size: one unit per stack rather than stacks that hold nothing.
    ItemDef* loose = Item(ItemDef::TypePlain, 0, 0);
    EXPECT_TRUE(inventory.AddItem(loose, false, false));
    EXPECT_EQ(StackUnits().back(), 1);
}

TEST_F(InventoryTest, AtCapacityStackablesFailAndChangeNothingWhileCountedItemsStillFit) {
    ItemDef* hat = Item(ItemDef::TypePlain, 1, 0);
    // A stack size of 1 makes each hat take a slot. The two zeros are the same flags that are
    // written as false elsewhere.
    for (int i = 0; i < Inventory::StartCapacity; ++i) ASSERT_TRUE(inventory.AddItem(hat, 0, 0));
    const std::vector<int32_t> full = StackUnits();
    EXPECT_FALSE(inventory.AddItem(potion, false, false));
    EXPECT_FALSE(inventory.AddItem(ammo, false, false));
    EXPECT_EQ(StackUnits(), full);
    EXPECT_EQ(inventory.GetItemCount(potion), 0);
    // A weapon is counted in its entry and needs no slot, so it fits even when the stacks are
    // full.
    EXPECT_TRUE(inventory.AddItem(rifleItem, false, false));
    EXPECT_EQ(inventory.GetItemCount(rifleItem), 1);

    // One slot left: ammunition places what fits and reports success; the open stack at the
    // capacity is not topped up.
    inventory.SetCapacity(Inventory::StartCapacity + 1);
    // Of the 30 units 20 fill the one free slot and the other 10 are lost. That still counts as
    // success, while the next add places nothing and fails.
    EXPECT_TRUE(inventory.AddItem(ammo, false, false));
    EXPECT_EQ(StackUnits().back(), 20);
    EXPECT_EQ(inventory.GetItemCount(ammo), 20);
    EXPECT_FALSE(inventory.AddItem(ammo, false, false));
    EXPECT_EQ(inventory.GetItemCount(ammo), 20);
}

TEST_F(InventoryTest, LootIsGivenOnlyWhenEveryWinnerFits) {
    inventory.SetCapacity(Inventory::StartCapacity);
    ItemDef* brick = Item(ItemDef::TypePlain, 1, 0);
    for (int i = 0; i < Inventory::StartCapacity - 1; ++i) inventory.AddItem(brick, false, false);
    // One slot left: the rifle fits, the ammunition takes the slot (20 of its 30 units), the
    // potion finds none: one miss, and nothing is given.
    const std::vector<const ItemLoot*> roll = {Loot(rifleItem, 100.0f), Loot(ammo, 100.0f),
                                               Loot(potion, 100.0f)};
    // Compared again after the roll to show that the trial fitting left the real stacks alone.
    const std::vector<int32_t> before = StackUnits();
    std::vector<ItemDef*> given;
    // The return value is the number of winners that found no room, so 0 means that everything was
    // given.
    EXPECT_EQ(inventory.RollLoot(roll, true, true, false, false, &given), 1);
    EXPECT_TRUE(given.empty()) << "a miss gives nothing, so nothing is reported given";
    EXPECT_EQ(StackUnits(), before);
    for (const ItemDef* item : {potion, ammo, rifleItem})
        EXPECT_EQ(inventory.GetItemCount(item), 0);
    // The potion takes the last slot, so both ammunition entries miss. Misses are counted per
    // entry, even for the same item.
    const std::vector<const ItemLoot*> twoMisses = {Loot(potion, 100.0f), Loot(ammo, 100.0f),
                                                    Loot(ammo, 100.0f)};
    EXPECT_EQ(inventory.RollLoot(twoMisses, true, true, false, false), 2);

    // An entry with chance 0 and one without an item are neither winners nor misses. The potion
    // takes the free slot and the rifle needs none.
    const std::vector<const ItemLoot*> fits = {Loot(potion, 100.0f), Loot(rifleItem, 100.0f),
                                               Loot(ammo, 0.0f), Loot(nullptr, 100.0f)};
    EXPECT_EQ(inventory.RollLoot(fits, true, false, false, false, &given), 0);
    EXPECT_EQ(given, (std::vector<ItemDef*>{potion, rifleItem})) << "the winners, in loot order";
    EXPECT_EQ(inventory.GetItemCount(potion), 1);
    EXPECT_EQ(inventory.GetItemCount(rifleItem), 1);
    EXPECT_EQ(inventory.GetItemCount(ammo), 0);
}

TEST_F(InventoryTest, LootFlagsChooseWhichEntriesTakePart) {
    potion->autopick = true;
    const std::vector<const ItemLoot*> roll = {Loot(potion, 100.0f), Loot(rifleItem, 100.0f)};
    // With the first flag false, autopick items do not take part. That leaves the rifle as the
    // only winner.
    EXPECT_EQ(inventory.RollLoot(roll, false, false, false, false), 0);
    EXPECT_EQ(inventory.GetItemCount(potion), 0) << "autopick items are left out";
    EXPECT_EQ(inventory.GetItemCount(rifleItem), 1);
    // Only wanted items: none without a quest step that wants them, then only those.
    EXPECT_EQ(inventory.RollLoot(roll, true, false, false, true), 0);
    EXPECT_EQ(inventory.GetItemCount(potion), 0);
    // Static, so that the lambda can read it without capturing anything.
    static const ItemDef* wanted = nullptr;
    wanted = potion;
    Inventory::questHooks.isItemWanted = [](const ItemDef* item) { return item == wanted; };
    EXPECT_EQ(inventory.RollLoot(roll, true, false, false, true), 0);
    // The hooks belong to the class and not to one inventory, so they are put back before another
    // test can run into them.
    Inventory::questHooks = {};
    EXPECT_EQ(inventory.GetItemCount(potion), 1);
    // Still the one rifle from the first roll: it was not wanted, so a chance of 100 did not help
    // it.
    EXPECT_EQ(inventory.GetItemCount(rifleItem), 1);
}

TEST_F(InventoryTest, AnExperienceWinnerIsAppliedOnceAndNeverStacked) {
    ItemDef* xp = Item(ItemDef::TypeConsumable, 5, 30);
    xp->stat = ItemDef::StatExperience;
    // The 30 go straight to the player's experience. If the item were stacked as well, the same
    // reward could be used a second time.
    EXPECT_EQ(inventory.RollLoot({Loot(xp, 100.0f)}, true, true, true, false), 0);
    EXPECT_EQ(player.experience, 30);
    EXPECT_TRUE(inventory.GetStacks().empty());
    // A negative amount gives what is missing to the next level.
    xp->amount = -1;
    inventory.AddItem(xp, false, false);
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.experience, 0);
}

TEST_F(InventoryTest, BalancesRefuseToGoNegativeAndSaturateUpwards) {
    // The managers are not handed to the inventory. They only have to exist while money is added,
    // so that the unlocking can take place.
    AchievementManager achievements;
    SoundManager sound;
    inventory.AddMoney(49999, Inventory::Coins);
    EXPECT_FALSE(achievements.IsUnlocked(Inventory::RichAchievement)) << "49999 is not enough";
    // Takes the coins back to 0, so the cash is tested with no coins beside it.
    inventory.AddMoney(-49999, Inventory::Coins);
    inventory.AddMoney(49999, Inventory::Cash);
    // Cash reaches 99999, well above the amount that unlocks with coins, and still has no effect.
    inventory.AddMoney(50000, Inventory::Cash);
    EXPECT_FALSE(achievements.IsUnlocked(Inventory::RichAchievement)) << "cash does not count";
    inventory.AddMoney(49999, Inventory::Coins);
    // Brings the coins from 49999 to 50000, the first balance that unlocks.
    inventory.AddMoney(1, Inventory::Coins);
    EXPECT_TRUE(achievements.IsUnlocked(Inventory::RichAchievement));
    // Taking 100 from 50 is refused and leaves all 50, while taking exactly 50 is allowed and
    // leaves 0. At the top, 5 more than one below the maximum would overflow, so the balance stops
    // at the maximum and the call still reports success.
    struct Case {
        int32_t start, amount;
        bool accepted;
        int32_t after;
    } cases[] = {
        {50, -100, false, 50},
        {50, -50, true, 0},
        {0, 49999, true, 49999},
        {std::numeric_limits<int32_t>::max() - 1, 5, true, std::numeric_limits<int32_t>::max()},
    };
    for (int32_t currency : {Inventory::Coins, Inventory::Cash})
        for (const Case& c : cases) {
            // Each case begins with an empty wallet, so the first amount added is the starting
            // balance. Running the table for both currencies shows that they keep the same rules.
            Inventory wallet;
            wallet.AddMoney(c.start, currency);
            EXPECT_EQ(wallet.AddMoney(c.amount, currency), c.accepted) << c.start << c.amount;
            EXPECT_EQ(currency == Inventory::Coins ? wallet.GetCoins() : wallet.GetCash(), c.after);
        }
}

TEST_F(InventoryTest, RemovingTakesFromTheLastStackBackAndDropsEmptiedStacks) {
    ItemDef* gem = Item(ItemDef::TypePlain, 4, 0);
    ItemDef* other = Item(ItemDef::TypePlain, 4, 0);
    // Five gems make stacks of 4 and 1. The two gems added after the other item go into that open
    // stack and make it 3, although it is no longer the last one.
    for (int i = 0; i < 5; ++i) inventory.AddItem(gem, false, false);
    inventory.AddItem(other, false, false);
    for (int i = 0; i < 2; ++i) inventory.AddItem(gem, false, false);
    // The gem's stacks of 4 and 3 with the other item's stack between them.
    ASSERT_EQ(StackUnits(), (std::vector<int32_t>{4, 3, 1}));
    // The gem's last stack gives its 3 and is dropped, then the first gives 2 of its 4. The other
    // item's stack is passed over and moves up.
    EXPECT_EQ(inventory.RemoveItem(gem, 5), 5);
    EXPECT_EQ(StackUnits(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(inventory.GetStacks()[0].item, gem);
    EXPECT_EQ(inventory.GetItemCount(gem), 2);
    // The return value is what was really taken. Callers that ask for too much get the 2 that were
    // left.
    EXPECT_EQ(inventory.RemoveItem(gem, 9), 2) << "no more than there are";
    EXPECT_EQ(StackUnits(), (std::vector<int32_t>{1}));
    EXPECT_EQ(inventory.GetStacks()[0].item, other);
    EXPECT_EQ(inventory.RemoveItem(gem, 1), 0);

    inventory.AddItem(rifleItem, false, false);
    EXPECT_EQ(inventory.RemoveItem(rifleItem, 1), 0) << "weapons and up are never removed";
    ItemDef coins;
    coins.itemType = ItemDef::TypeCoins;
    EXPECT_EQ(inventory.RemoveItem(&coins, 1), 0);

    // The steps hear of every removal that took units.
    static int removals = 0;
    // Reset because a static keeps its value when the test is run again in the same process.
    removals = 0;
    Inventory::questHooks.itemsRemoved = [] { ++removals; };
    inventory.AddItem(gem, false, false);
    // The first removal takes the only gem and is reported. The second finds none, so the hook
    // stays silent and the total is 1.
    inventory.RemoveItem(gem, 1);
    inventory.RemoveItem(gem, 1);
    Inventory::questHooks = {};
    EXPECT_EQ(removals, 1);
}

TEST_F(InventoryTest, UsingAnItemRemovesItsUnitsAndAppliesItsEffect) {
    player.AllocateSlots(2);
    // The slot holds the same definition that the rifle item points to, which is how using the
    // item finds the slot to mark as owned and select.
    player.GetSlot(1)->definition = &rifle;
    inventory.AddItem(rifleItem, false, false);
    inventory.UseItem(rifleItem, 1);
    inventory.UseItem(rifleItem, 1);
    EXPECT_EQ(inventory.GetItemCount(rifleItem), 1) << "a weapon is used any number of times";
    EXPECT_TRUE(player.GetSlot(1)->owned);
    EXPECT_EQ(player.GetCurrent(), player.GetSlot(1));

    // Health: amount per unit used; a negative amount heals fully; no unit held heals by 0.
    inventory.AddItem(potion, false, false);
    inventory.AddItem(potion, false, false);
    // Five are asked for but only two are held, so the heal is 2 * 25 = 50 and health goes from 40
    // to 90.
    inventory.UseItem(potion, 5);
    EXPECT_FLOAT_EQ(player.health, 90.0f);
    EXPECT_EQ(inventory.GetItemCount(potion), 0);
    player.health = 10.0f;
    // An amount of -1 would fill the health, but with no potion held even that must change
    // nothing.
    potion->amount = -1;
    inventory.UseItem(potion, 1);
    EXPECT_FLOAT_EQ(player.health, 10.0f);
    inventory.AddItem(potion, false, false);
    inventory.UseItem(potion, 1);
    EXPECT_FLOAT_EQ(player.health, 100.0f);

    // The gauge grows within its maximum and restarts its refill timer.
    ItemDef* tonic = Item(ItemDef::TypeConsumable, 5, 2);
    tonic->stat = ItemDef::StatGauge;
    // 2 + 2 would be 4, so the result of 3 shows the limit at work. The timer starts at 5 so that
    // its reset can be seen.
    player.maxEnergy = 3;
    player.energy = 2;
    player.energyRefillMs = 5;
    inventory.AddItem(tonic, false, false);
    inventory.UseItem(tonic, 1);
    EXPECT_EQ(player.energy, 3);
    EXPECT_EQ(player.energyRefillMs, Player::EnergyRefillPeriodMs);

    ItemDef* coat = Item(ItemDef::TypeOutfit, 0, 0);
    // Slot and part are different numbers, so the check below would notice if they were swapped.
    // The coat is still held after use, like the weapon.
    coat->outfitSlot = 1;
    coat->outfitPart = 2;
    inventory.AddItem(coat, false, false);
    inventory.UseItem(coat, 1);
    EXPECT_EQ(player.outfitParts[1], 2);
    EXPECT_EQ(inventory.GetItemCount(coat), 1);
}

TEST_F(InventoryTest, ShopBarsSpanEveryRegisteredWeaponAndHorseOwnedOrNot) {
    // These are the starting values of the searches, returned unchanged when nothing qualifies.
    // The rifle is registered but has no projectile, so it does not count as a weapon with a
    // range.
    EXPECT_FLOAT_EQ(inventory.GetMinWeaponRange(), 9999.0f) << "no weapon with a range";
    EXPECT_FLOAT_EQ(inventory.GetMinHorseSpeed(), 99999.0f) << "no horse";
    EXPECT_FLOAT_EQ(inventory.GetMaxHorseStamina(), 0.0f);

    projectileDef bullet;
    bullet.travelDistance = 250.0f;
    WeaponDef pistol;
    pistol.weaponType = 1;
    pistol.primaryProjectile = &bullet;
    // The weapon is attached after the item is registered and still counts, so the range is read
    // when it is asked for. With a single ranged weapon, minimum and maximum are the same.
    Item(ItemDef::TypeWeapon, 0, 0)->weapon = &pistol; // rifle has no range: melee-like
    EXPECT_FLOAT_EQ(inventory.GetMinWeaponRange(), 250.0f);
    EXPECT_FLOAT_EQ(inventory.GetMaxWeaponRange(), 250.0f);

    // The two horses are set up so that neither leads in everything: the stallion has the higher
    // top speed and recovery, the mare the higher plain speed and stamina.
    VehicleDef mare, stallion;
    mare.maxSpeed = 10.0f;
    mare.maxSpeedNoBoost = 0.5f;
    mare.staminaTime = 4000;
    mare.staminaRestoreDelay = 500;
    stallion.maxSpeed = 14.0f;
    stallion.maxSpeedNoBoost = 0.25f;
    stallion.staminaTime = 3000;
    stallion.staminaRestoreDelay = 0; // restores at once
    Item(ItemDef::TypeHorse, 0, 0)->vehicle = &mare;
    Item(ItemDef::TypeHorse, 0, 0)->vehicle = &stallion;
    Item(ItemDef::TypeHorse, 0, 0); // no vehicle: left out
    // The plain speed is the top speed times the factor without boost: 10 * 0.5 = 5 for the mare
    // and 14 * 0.25 = 3.5 for the stallion.
    EXPECT_FLOAT_EQ(inventory.GetMaxHorseSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(inventory.GetMinHorseSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(inventory.GetMaxHorseTopSpeed(), 14.0f);
    EXPECT_FLOAT_EQ(inventory.GetMinHorseTopSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(inventory.GetMaxHorseStamina(), 4000.0f);
    EXPECT_FLOAT_EQ(inventory.GetMinHorseStamina(), 3000.0f);
    // Recovery is one divided by the delay, 1 / 500 for the mare. A delay of 0 cannot be divided
    // by and counts as 1, the stallion's value.
    EXPECT_FLOAT_EQ(inventory.GetMaxHorseStaminaRecovery(), 1.0f);
    EXPECT_FLOAT_EQ(inventory.GetMinHorseStaminaRecovery(), 1.0f / 500.0f);
}

} // namespace
