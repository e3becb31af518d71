// The inventory's part of the player's common record, and the loot a character definition
// gives into the inventory.
#include "game/quests/Inventory.h"

#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "game/characters/CharacterDef.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "game/quests/LootList.h"
#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const MemoryStream& stream) {
    const ByteBuffer& buffer = stream.GetBuffer();
    return {buffer.Data(), buffer.Data() + buffer.Size()};
}

class InventoryRecordTest : public ::testing::Test {
protected:
    InventoryRecordTest() {
        ammo.itemType = ItemDef::TypeAmmunition;
        rifle.itemType = 5;
    }
    // The two entries, in the order every inventory of the test registers them.
    void Register(Inventory& inventory) {
        inventory.RegisterItem(&ammo);
        inventory.RegisterItem(&rifle);
    }
    std::vector<uint8_t> SavedRecord() {
        Inventory inventory;
        Register(inventory);
        inventory.AddItem(&ammo, 30, false);
        inventory.AddMoney(120, Inventory::Coins);
        inventory.AddMoney(4, Inventory::Cash);
        MemoryStream out;
        inventory.Save(out);
        return Bytes(out);
    }

    ItemDef ammo;
    ItemDef rifle;
};

TEST_F(InventoryRecordTest, EntriesBalancesCapacityAndStacksRoundTrip) {
    const std::vector<uint8_t> bytes = SavedRecord();
    // Per entry units, free time left and stamp; coins, cash, capacity; no stacks.
    ASSERT_EQ(bytes.size(), 2u * 12 + 12 + 4);
    EXPECT_EQ(U32At(bytes, 0), 30u);
    EXPECT_EQ(U32At(bytes, 12), 0u);
    EXPECT_EQ(U32At(bytes, 24), 120u);
    EXPECT_EQ(U32At(bytes, 28), 4u);
    EXPECT_EQ(U32At(bytes, 32), uint32_t(Inventory::StartCapacity));
    EXPECT_EQ(U32At(bytes, 36), 0u);

    Inventory loaded;
    Register(loaded);
    MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString());
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetEntries()[0].owned, 30);
    EXPECT_EQ(loaded.GetEntries()[1].owned, 0);
    EXPECT_EQ(loaded.GetCoins(), 120);
    EXPECT_EQ(loaded.GetCash(), 4);
    EXPECT_EQ(loaded.GetCapacity(), Inventory::StartCapacity);
}

TEST_F(InventoryRecordTest, ACutRecordChangesNothing) {
    const std::vector<uint8_t> bytes = SavedRecord();
    // Inside the entries, inside the balances and at the stack count.
    for (uint32_t length : {0u, 11u, 28u, 39u}) {
        Inventory inventory;
        Register(inventory);
        inventory.AddItem(&rifle, 1, false);
        inventory.AddMoney(9, Inventory::Coins);
        MemoryStream in(bytes.data(), length, PooledString());
        EXPECT_FALSE(inventory.Load(in)) << length;
        EXPECT_EQ(inventory.GetEntries()[0].owned, 0) << length;
        EXPECT_EQ(inventory.GetEntries()[1].owned, 1) << length;
        EXPECT_EQ(inventory.GetCoins(), 9) << length;
    }
}

TEST_F(InventoryRecordTest, StacksAreReadPastAndOutOfRangeValuesAreHeldIn) {
    auto record = [](int32_t units, int32_t coins, int32_t capacity, uint32_t stacks,
                     bool writeStacks) {
        MemoryStream out;
        for (int32_t value : {units, 0, 0}) WriteInt32(out, value);
        for (int32_t value : {coins, -5, capacity, int32_t(stacks)}) WriteInt32(out, value);
        if (writeStacks)
            for (uint32_t i = 0; i < stacks; ++i) {
                WriteStdString(out, i == 0 ? std::string("Ammo_Box") : std::string());
                WriteInt32(out, 3);
            }
        return Bytes(out);
    };
    struct Case {
        std::vector<uint8_t> bytes;
        bool loads;
        int32_t units, coins, cash, capacity;
    } cases[] = {
        // Two stacks, the second without an item; negative units and balances, a capacity
        // below the start.
        {record(-2, -7, 2, 2, true), true, 0, 0, 0, Inventory::StartCapacity},
        {record(6, 15, 9, 0, false), true, 6, 15, 0, 9},
        // A stack count the record cannot hold fails before anything is read.
        {record(6, 15, 9, 0xFFFFFFFFu, false), false, 0, 0, 0, Inventory::StartCapacity},
        {record(6, 15, 9, 2, false), false, 0, 0, 0, Inventory::StartCapacity},
    };
    for (const Case& c : cases) {
        Inventory inventory;
        inventory.RegisterItem(&ammo);
        MemoryStream in(c.bytes.data(), uint32_t(c.bytes.size()), PooledString());
        EXPECT_EQ(inventory.Load(in), c.loads);
        EXPECT_EQ(inventory.GetEntries()[0].owned, c.units);
        EXPECT_EQ(inventory.GetCoins(), c.coins);
        EXPECT_EQ(inventory.GetCash(), c.cash);
        EXPECT_EQ(inventory.GetCapacity(), c.capacity);
    }
}

TEST_F(InventoryRecordTest, ItemsRegisterOnceAsTheyLoadAndCoinsNever) {
    ItemDef coins;
    coins.itemType = ItemDef::TypeCoins;
    rifle.LoadProperties(); // no inventory yet: nothing to register with
    Inventory inventory;
    for (ItemDef* item : {&rifle, &ammo, &coins, &rifle}) item->LoadProperties();
    inventory.RegisterItem(nullptr);
    ASSERT_EQ(inventory.GetEntries().size(), 2u);
    EXPECT_EQ(inventory.GetEntries()[0].item, &rifle);
    EXPECT_EQ(inventory.GetEntries()[1].item, &ammo);
}

class LootListTest : public InventoryRecordTest {
protected:
    ItemLoot* Loot(const Entity* item, float chance) {
        auto entry = std::make_unique<ItemLoot>();
        entry->item = item;
        entry->chance = chance;
        definition.loot.push_back(std::move(entry));
        return definition.loot.back().get();
    }

    CharacterDef definition;
    ItemDef hat;
    Entity notAnItem;
};

TEST_F(LootListTest, TheDefinitionsLootIsRolledIntoTheInventory) {
    Loot(&ammo, 100.0f);
    Loot(&rifle, 100.0f);
    Loot(&hat, 0.0f); // never
    Loot(&notAnItem, 100.0f);
    Loot(nullptr, 100.0f);
    LootList loot;
    loot.LoadFromTemplate(&definition);
    ASSERT_EQ(loot.GetEntries().size(), 5u);
    // No inventory: nothing to give into.
    EXPECT_EQ(loot.Give(true, true, false, false), 0);

    Inventory inventory;
    EXPECT_EQ(loot.Give(true, true, false, true), 0); // no quest step wants an item yet
    EXPECT_TRUE(inventory.GetEntries().empty());
    EXPECT_EQ(loot.Give(true, true, false, false), 0);
    ASSERT_EQ(inventory.GetEntries().size(), 2u);
    EXPECT_EQ(inventory.GetEntries()[0].item, &ammo);
    EXPECT_EQ(inventory.GetEntries()[1].item, &rifle);
    // With useNow the weapon is put to use; ammunition is kept in its stack.
    EXPECT_EQ(inventory.GetUsedItems(), std::vector<ItemDef*>{&rifle});

    loot.LoadFromTemplate(nullptr);
    EXPECT_TRUE(loot.GetEntries().empty());
}

} // namespace
