// Item templates and loot lists in a level the World loads: items register in level order with
// their links resolved, a loot list copies the embedded loot entries it is given, and saved
// stacks find their items by name.
#include "game/quests/Inventory.h"

#include "engine/core/MemoryStream.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "game/quests/LootList.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tools/lib/InventoryBlockWriter.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

using namespace definition_level;

constexpr int ItemType = 20, LootType = 21, DecoType = 6, WeaponType = 1;
constexpr int32_t AmmoId = 10, CoinsId = 11, RifleItemId = 12, RifleId = 13, ChestId = 14;

// One embedded loot entry. The item is given by id and need not exist in the level.
Keys Loot(int32_t item, double chance) {
    Keys entry;
    return entry.Link("Item", item).Float("Chance", chance);
}

class ItemLevelTest : public ::testing::Test {
protected:
    // The type numbers are tied to class names first, then the entities are added, and the load
    // comes last because it reads what the level holds by then.
    void SetUp() override {
        level.AddType(ItemType, "ItemDef");
        level.AddType(LootType, "ItemLoot");
        Keys ammo, coins, rifle;
        level.Add(
            ItemType, AmmoId, "Ammo_Box",
            ammo.Int("itemType", 4).Int("ammoType", 2).Int("amount", 30).Int("stackSize", 20));
        level.Add(ItemType, CoinsId, "Coins", coins.Int("itemType", 1).Int("amount", 25));
        // The weapon is added after the item that links to it, so this covers a link to an entity
        // further on in the level.
        level.Add(ItemType, RifleItemId, "Rifle_Item",
                  rifle.Int("itemType", 5).Link("weapon", RifleId));
        level.Add(WeaponType, RifleId, "Rifle", Keys());
        Keys chest;
        // No entity has id 404. The second entry is there to show that an unresolved link still
        // yields a loot entry, with a null item.
        chest.Embedded("loot", LootType, {Loot(AmmoId, 25.0), Loot(404, 50.0)});
        level.Add(DecoType, ChestId, "Chest", chest);
        // It has to exist before the load, since the items register with it while the level is
        // read.
        inventory = new Inventory(); // the World deletes it with itself
        ASSERT_TRUE(level.LoadInto(world));
    }

    DefinitionLevel level;
    // Declared after level, so it is destroyed first, and the inventory goes with it.
    World world;
    Inventory* inventory = nullptr;
};

TEST_F(ItemLevelTest, ItemsRegisterInLevelOrderWithTheirLinks) {
    const auto* ammo = Find<ItemDef>(world, AmmoId);
    const auto* rifle = Find<ItemDef>(world, RifleItemId);
    ASSERT_TRUE(ammo && rifle);
    ASSERT_EQ(inventory->GetEntries().size(), 2u) << "coin pick-ups get no entry";
    EXPECT_EQ(inventory->GetEntries()[0].item, ammo);
    // The coins stand between ammo and rifle in the level, yet the rifle is entry 1: skipped items
    // leave no gap.
    EXPECT_EQ(inventory->GetEntries()[1].item, rifle);
    EXPECT_EQ(inventory->FindAmmoEntry(2)->item, ammo);
    EXPECT_EQ(rifle->weapon, Find<WeaponDef>(world, RifleId));
}

TEST_F(ItemLevelTest, ALootListCopiesTheEmbeddedEntriesAndOwnsTheCopies) {
    const Entity* chest = Find<Entity>(world, ChestId);
    ASSERT_NE(chest, nullptr);
    LootList loot;
    loot.CopyFromTemplate(chest->FindProperty("loot"));
    EXPECT_TRUE(loot.IsOwning());
    ASSERT_EQ(loot.GetEntries().size(), 2u);
    EXPECT_EQ(loot.GetEntries()[0]->item, Find<Entity>(world, AmmoId));
    EXPECT_FLOAT_EQ(loot.GetEntries()[0]->chance, 25.0f);
    EXPECT_EQ(loot.GetEntries()[1]->item, nullptr);
    // Same content at another address: the list holds a copy, not the entry embedded in the chest.
    EXPECT_NE(loot.GetEntries()[0], chest->FindProperty("loot")->GetObject(0));

    // A template without a loot key hands over a null property, which must give an empty list.
    LootList none;
    none.CopyFromTemplate(nullptr);
    EXPECT_TRUE(none.GetEntries().empty());
}

TEST_F(ItemLevelTest, SavedStacksFindTheirItemsByName) {
    InventoryBlockWriter block;
    // One row for each of the two registered items. The first row's 25 matches the two ammo stacks
    // below, 20 + 5.
    block.entries = {{25, 0, 0}, {1, 0, 0}};
    // "Rifle" is the name of the weapon; the item is called "Rifle_Item". The name therefore finds
    // an entity of the wrong class, and the stack is kept with a null item.
    block.stacks = {{"Ammo_Box", 20}, {"Ammo_Box", 5}, {"Rifle", 1}};
    const std::vector<uint8_t> bytes = block.Bytes();
    MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString());
    ASSERT_TRUE(inventory->Load(in));
    ASSERT_EQ(inventory->GetStacks().size(), 3u);
    EXPECT_EQ(inventory->GetStacks()[1].item, Find<ItemDef>(world, AmmoId));
    EXPECT_EQ(inventory->GetStacks()[2].item, nullptr) << "an entity that is no item";
}

} // namespace
