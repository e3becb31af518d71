// The inventory's block of the player's common record, damaged blocks included, and the loot a
// character definition gives into the inventory.
#include "game/quests/Inventory.h"

#include "engine/core/MemoryStream.h"
#include "game/characters/CharacterDef.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "game/quests/LootList.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/TestClock.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/InventoryBlockWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the bytes out, so the result does not depend on the stream staying alive.
std::vector<uint8_t> Bytes(const MemoryStream& stream) {
    const ByteBuffer& buffer = stream.GetBuffer();
    return {buffer.Data(), buffer.Data() + buffer.Size()};
}

// Passes on what Load reports. An empty vector is a valid argument and stands for a block with no
// bytes at all.
bool LoadBytes(Inventory& inventory, const std::vector<uint8_t>& bytes) {
    MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString());
    return inventory.Load(in);
}

// Two named items in the level: ammunition in stacks of 20 and a rifle.
class InventoryRecordTest : public ::testing::Test {
protected:
    // These first two calls are made only to enter the names. Named asks for the same names again
    // once the level is installed.
    InventoryRecordTest() {
        // The scene takes the table's strings when it is installed: every name comes first.
        level.S("Ammo_Box");
        level.S("Rifle");
        level.Install();
        ammo = Named<ItemDef>("Ammo_Box");
        ammo->itemType = ItemDef::TypeAmmunition;
        // An amount above the stack size makes a single add spill over: 30 units become stacks of
        // 20 and 10.
        ammo->stackSize = 20;
        ammo->amount = 30;
        rifle = Named<ItemDef>("Rifle");
        rifle->itemType = ItemDef::TypeWeapon;
    }
    // Reads a new object of the given type under a name of the level. The fixture keeps the plain
    // pointer and does not delete it.
    template <class T>
    T* Named(const char* name) {
        EntityRecordDesc record;
        record.name = level.S(name);
        return level.ReadNew<T>(record);
    }
    // The two entries, in the order every inventory of the test registers them.
    void Register(Inventory& inventory) {
        // The order is part of the format: entries are stored as three numbers without a name, so
        // a block can be matched to items only by position.
        inventory.RegisterItem(ammo);
        inventory.RegisterItem(rifle);
    }
    // Builds the block through the normal calls. The ammunition makes two stacks, while the rifle
    // raises its entry's count and makes none.
    std::vector<uint8_t> SavedRecord() {
        Inventory inventory;
        Register(inventory);
        inventory.AddItem(ammo, false, false);
        inventory.AddItem(rifle, false, false);
        inventory.AddMoney(120, Inventory::Coins);
        inventory.AddMoney(4, Inventory::Cash);
        MemoryStream out;
        inventory.Save(out);
        return Bytes(out);
    }
    // An inventory with a rifle and 9 coins: what a refused block must leave as it is.
    void Prefill(Inventory& inventory) {
        Register(inventory);
        inventory.AddItem(rifle, false, false);
        inventory.AddMoney(9, Inventory::Coins);
    }
    // Looks at each part that a half-applied block could have changed. No stacks are expected
    // although a rifle is held, because weapons are only counted.
    void ExpectPrefilled(const Inventory& inventory, const std::string& what) {
        EXPECT_EQ(inventory.GetItemCount(ammo), 0) << what;
        EXPECT_EQ(inventory.GetItemCount(rifle), 1) << what;
        EXPECT_EQ(inventory.GetCoins(), 9) << what;
        EXPECT_EQ(inventory.GetCapacity(), Inventory::StartCapacity) << what;
        EXPECT_TRUE(inventory.GetStacks().empty()) << what;
    }

    TestClock clock;
    LevelFixture level;
    ItemDef* ammo;
    ItemDef* rifle;
};

TEST_F(InventoryRecordTest, EntriesBalancesCapacityAndStacksRoundTrip) {
    const std::vector<uint8_t> bytes = SavedRecord();
    // Per entry units, free time left and stamp; coins, cash, capacity; two named stacks.
    ASSERT_EQ(bytes.size(), 2u * 12 + 16 + 2 * (2 + 8 + 4));
    // Entries are 12 bytes each, so the rifle's units are at 12 and the balances begin at 24.
    // Capacity and stack count follow at 32 and 36.
    EXPECT_EQ(U32At(bytes, 0), 30u);
    EXPECT_EQ(U32At(bytes, 12), 1u);
    EXPECT_EQ(U32At(bytes, 24), 120u);
    EXPECT_EQ(U32At(bytes, 28), 4u);
    EXPECT_EQ(U32At(bytes, 32), uint32_t(Inventory::StartCapacity));
    EXPECT_EQ(U32At(bytes, 36), 2u);
    // The first stack starts at 40 with a two-byte name length, then eight letters from 42 and the
    // units at 50. The second starts at 54, which puts its units at 54 + 2 + 8 = 64.
    EXPECT_EQ(std::string(bytes.begin() + 42, bytes.begin() + 50), "Ammo_Box");
    EXPECT_EQ(U32At(bytes, 50), 20u);
    EXPECT_EQ(U32At(bytes, 64), 10u);

    Inventory loaded;
    Register(loaded);
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetItemCount(ammo), 30);
    EXPECT_EQ(loaded.GetItemCount(rifle), 1);
    EXPECT_EQ(loaded.GetCoins(), 120);
    EXPECT_EQ(loaded.GetCash(), 4);
    ASSERT_EQ(loaded.GetStacks().size(), 2u);
    EXPECT_EQ(loaded.GetStacks()[1].item, ammo);
    EXPECT_EQ(loaded.GetStacks()[1].owned, 10);
    MemoryStream again;
    loaded.Save(again);
    // Comparing the bytes also covers fields not checked one by one above, such as the stamps.
    EXPECT_EQ(Bytes(again), bytes);
}

TEST_F(InventoryRecordTest, ADamagedBlockIsRefusedWholeAndChangesNothing) {
    // A well-formed block that each case spoils in one way only, so that a refusal can be traced
    // to that damage.
    InventoryBlockWriter good;
    good.entries = {{30, 0, 0}, {1, 0, 0}};
    good.coins = 120;
    good.stacks = {{"Ammo_Box", 20}, {"Ammo_Box", 10}};
    const size_t whole = good.Bytes().size();
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    // The cuts of 0 and 11 bytes end before the first 12-byte entry is complete, and 28 falls
    // between coins and cash. Three bytes past the stack count's offset the count lacks a byte,
    // eight past it the first name has two of its letters, and the last cut takes one byte off the
    // final units.
    std::vector<Case> cases;
    // Cut inside the entries, the balances, at the stack count, inside a name and a count.
    for (size_t length : {size_t(0), size_t(11), size_t(28), good.StackCountOffset() + 3,
                          good.StackCountOffset() + 8, whole - 1})
        cases.push_back({"cut at " + std::to_string(length), good.Cut(length)});
    // Only the count is changed, with the bytes of two stacks behind it. So 3 already asks for
    // more than there is, -1 is no count at all, and the largest value must not be taken at its
    // word.
    for (int32_t count : {-1, 3, 6, 0x7FFFFFFF}) {
        InventoryBlockWriter bad = good;
        bad.stackCountOverride = count;
        cases.push_back({"stack count " + std::to_string(count), bad.Bytes()});
    }
    // More stacks than the block's capacity allows, with the bytes for them.
    InventoryBlockWriter crowded = good;
    // Here the bytes agree with the count, which leaves the capacity as the only ground for
    // refusal.
    crowded.stacks.assign(6, {"Rifle", 1});
    cases.push_back({"six stacks", crowded.Bytes()});
    for (const Case& c : cases) {
        // Each case starts from a new inventory, so a change let through by one block cannot hide
        // or cause a failure in the next.
        Inventory inventory;
        Prefill(inventory);
        EXPECT_FALSE(LoadBytes(inventory, c.bytes)) << c.what;
        ExpectPrefilled(inventory, c.what);
    }
}

TEST_F(InventoryRecordTest, OutOfRangeValuesAreHeldInAndUnknownStackNamesKeepTheirUnits) {
    InventoryBlockWriter block;
    // Negative numbers are well-formed data, so the block is accepted and each bad value is raised
    // to its lower limit: units -2, time -50 and coins -7 all become 0.
    block.entries = {{-2, -50, 0}, {4, 0, 0}};
    block.coins = -7;
    block.cash = 2;
    block.capacity = 2;
    block.stacks = {{"Nothing_Here", 3}, {"", -4}};
    Inventory inventory;
    Register(inventory);
    ASSERT_TRUE(LoadBytes(inventory, block.Bytes()));
    EXPECT_EQ(inventory.GetItemCount(ammo), 0);
    EXPECT_EQ(inventory.GetEntries()[0].freeTimeLeft, 0);
    EXPECT_EQ(inventory.GetItemCount(rifle), 4);
    EXPECT_EQ(inventory.GetCoins(), 0);
    EXPECT_EQ(inventory.GetCash(), 2);
    // The stored capacity of 2 is below the starting one, so the starting one holds.
    EXPECT_EQ(inventory.GetCapacity(), Inventory::StartCapacity);
    ASSERT_EQ(inventory.GetStacks().size(), 2u);
    // The name matches no item, yet the stack stays with its 3 units. The second stack's -4 is
    // raised to 0 and that stack stays too.
    EXPECT_EQ(inventory.GetStacks()[0].item, nullptr);
    EXPECT_EQ(inventory.GetStacks()[0].owned, 3);
    EXPECT_EQ(inventory.GetStacks()[1].owned, 0);
    // A stack without an item is written back with an empty name.
    MemoryStream out;
    inventory.Save(out);
    // Offset 40 is the first stack's name length, after two entries of 12 bytes and 16 bytes of
    // totals.
    EXPECT_EQ(U16At(Bytes(out), 40), 0u);
}

TEST_F(InventoryRecordTest, RemovingFiveFromStacksOfThreeAndFourLeavesOneOfTwo) {
    InventoryBlockWriter block;
    block.entries = {{7, 0, 0}, {0, 0, 0}};
    // Loaded from a block because AddItem tops up an open stack and so would not leave 3 and 4
    // side by side.
    block.stacks = {{"Ammo_Box", 3}, {"Ammo_Box", 4}};
    Inventory inventory;
    Register(inventory);
    ASSERT_TRUE(LoadBytes(inventory, block.Bytes()));
    // The last stack gives its 4 and disappears, then the first gives 1 of its 3. The entry falls
    // from 7 to 2 in step with the stacks.
    EXPECT_EQ(inventory.RemoveItem(ammo, 5), 5);
    ASSERT_EQ(inventory.GetStacks().size(), 1u);
    EXPECT_EQ(inventory.GetStacks()[0].owned, 2);
    EXPECT_EQ(inventory.GetItemCount(ammo), 2);
}

TEST_F(InventoryRecordTest, ItemsRegisterOnceAsTheyLoadAndCoinsNever) {
    ItemDef coins;
    coins.itemType = ItemDef::TypeCoins;
    // Loading an item must work while no inventory exists.
    rifle->LoadProperties(); // no inventory yet: nothing to register with
    Inventory inventory;
    // The rifle comes twice and the coins once, yet only two entries result, in the order in which
    // the items were first seen. The null below is ignored as well.
    for (ItemDef* item : {rifle, ammo, &coins, rifle}) inventory.RegisterItem(item);
    inventory.RegisterItem(nullptr);
    ASSERT_EQ(inventory.GetEntries().size(), 2u);
    EXPECT_EQ(inventory.GetEntries()[0].item, rifle);
    EXPECT_EQ(inventory.GetEntries()[1].item, ammo);
}

class LootListTest : public InventoryRecordTest {
protected:
    // Takes any entity, so a test can also enter something that is not an item. The definition
    // owns the entry.
    ItemLoot* Loot(const Entity* item, float chance) {
        auto entry = std::make_unique<ItemLoot>();
        entry->item = item;
        entry->chance = chance;
        definition.loot.push_back(std::move(entry));
        return definition.loot.back().get();
    }

    CharacterDef definition;
    ItemDef hat;
    // Stands in the loot with a chance of 100, so only its type can keep it from being given.
    Entity notAnItem;
};

TEST_F(LootListTest, TheDefinitionsLootIsRolledIntoTheInventory) {
    Loot(ammo, 100.0f);
    Loot(rifle, 100.0f);
    Loot(&hat, 0.0f); // never
    Loot(&notAnItem, 100.0f);
    Loot(nullptr, 100.0f);
    LootList loot;
    loot.LoadFromTemplate(&definition);
    // Loading keeps all five entries, even those that cannot yield an item. They are sorted out
    // when the loot is given.
    ASSERT_EQ(loot.GetEntries().size(), 5u);
    EXPECT_FALSE(loot.HasQuestItem()) << "no quest step wants anything";
    // No inventory: nothing to give into.
    EXPECT_TRUE(loot.Give(true, true, false, false).empty());

    // Give takes no inventory as an argument. Creating one is enough for the next calls to find
    // it.
    Inventory inventory;
    Register(inventory);
    inventory.RegisterItem(&hat);
    EXPECT_TRUE(loot.Give(true, true, false, true).empty()); // no quest step wants an item
    EXPECT_EQ(inventory.GetItemCount(ammo), 0);
    // The result lists what was given in loot order. The ammunition arrives with its full amount
    // of 30 units, the rifle as one.
    EXPECT_EQ(loot.Give(true, true, false, false), (std::vector<ItemDef*>{ammo, rifle}));
    EXPECT_EQ(inventory.GetItemCount(ammo), 30);
    EXPECT_EQ(inventory.GetItemCount(rifle), 1);
    EXPECT_EQ(inventory.GetItemCount(&hat), 0);

    // Loading from no definition empties the list and does not keep the previous loot.
    loot.LoadFromTemplate(nullptr);
    EXPECT_TRUE(loot.GetEntries().empty());
}

TEST_F(LootListTest, AmmoTypesOfTheLootRunFromZeroToEight) {
    LootList loot;
    bool seen[10] = {};
    // Every digit from 0 to 8 has to turn up. If they are about equally likely, 2000 draws make a
    // missing one practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int32_t digit = loot.GetLootAmmoType();
        // These stop the test before a bad digit could be used as an index into the array.
        ASSERT_GE(digit, 0);
        ASSERT_LE(digit, 8);
        seen[digit] = true;
    }
    for (int digit = 0; digit <= 8; ++digit) EXPECT_TRUE(seen[digit]) << digit;
}

} // namespace
