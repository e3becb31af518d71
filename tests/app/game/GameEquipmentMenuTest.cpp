// The equipment menu over the demo level opens on the weapon the player equipped last.
#include "game/characters/Player.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

using GameEquipmentMenuTest = DemoGameplayTest;

TEST_F(GameEquipmentMenuTest, TheMenuOpensOnTheEquippedWeapon) {
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    // Two weapon items of the test's own on the player's first weapon, the second one
    // equipped.
    ASSERT_GT(player->GetSlotCount(), 0);
    const WeaponDef* weapon = player->GetSlot(0)->definition;
    ASSERT_NE(weapon, nullptr);
    ItemDef first, second;
    for (ItemDef* item : {&first, &second}) {
        item->itemType = ItemDef::TypeWeapon;
        item->weapon = weapon;
        inventory->AddEntry({item, 1});
    }
    inventory->UseItem(&second, 1);
    EXPECT_EQ(player->equippedItem, &second);
    int32_t index = -1;
    for (size_t i = 0; i < inventory->GetEntries().size(); ++i)
        if (inventory->GetEntries()[i].item == &second) index = int32_t(i);
    ASSERT_GE(index, 0);

    gameplay->OpenEquipmentMenu();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
    InventoryMenu* menu = menus->Find<InventoryMenu>();
    EXPECT_EQ(menu->GetTab(), InventoryMenu::WeaponsTab);
    EXPECT_EQ(menu->GetSelectedIndex(), index);
    menus->DoCloseAll();
    inventory->RemoveItem(&first, 1);
    inventory->RemoveItem(&second, 1);
}

} // namespace
