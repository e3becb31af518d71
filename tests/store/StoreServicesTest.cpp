// The game's own store services reach the real screens and the popup.
#include "store/StoreServices.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuTable.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ProductStoreMenu.h"

#include <gtest/gtest.h>

TEST(StoreServicesTest, TheGamesServicesRebuildTheScreensAndShowThePopup) {
    SetStoreServices(nullptr);
    InterfaceManager menus;
    menus.LoadLevels(BuildMenuTable);
    Popup popup;
    StoreServices& services = GetStoreServices();
    services.RebuildScreens();
    services.ClearInventorySelection();
    services.ShowPopup(763); // no text table: an empty text
    EXPECT_EQ(menus.Find<ProductStoreMenu>()->GetBuildCount(), 1);
    EXPECT_EQ(menus.Find<InventoryMenu>()->listBuilds, 1);
    EXPECT_EQ(menus.Find<InventoryMenu>()->GetSelectedIndex(), InventoryMenu::NoSelection);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetText(), "");
}
