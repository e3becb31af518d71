// The game's own store services reach the real screens and the popup; the game installs them
// and the platform's store backend when it starts, and takes both out when it shuts down.
#include "app/game/GameStoreServices.h"

#include "app/android/AndroidBillingBackend.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuTable.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ProductStoreMenu.h"
#include "store/IAPCatalogue.h"
#include "store/InAppPurchaseMgr.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

TEST(StoreServicesTest, TheGamesServicesRebuildTheScreensAndShowThePopup) {
    InterfaceManager menus;
    menus.LoadLevels(BuildMenuTable);
    Popup popup;
    GameStoreServices services;
    services.RebuildScreens();
    services.ClearInventorySelection();
    services.ShowPopup(763); // no text table: an empty text
    EXPECT_EQ(menus.Find<ProductStoreMenu>()->GetBuildCount(), 1);
    EXPECT_EQ(menus.Find<InventoryMenu>()->listBuilds, 1);
    EXPECT_EQ(menus.Find<InventoryMenu>()->GetSelectedIndex(), InventoryMenu::NoSelection);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetText(), "");
}

TEST(StoreServicesTest, TheGameInstallsItsServicesAndThePlatformsBackendWhileItRuns) {
    GameTestBed bed;
    bed.Start();
    EXPECT_NE(dynamic_cast<GameStoreServices*>(&StoreServices::Get()), nullptr);
    // The catalogue the game makes buys through the backend the game installed.
    IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_NE(dynamic_cast<AndroidBillingBackend*>(catalogue->GetManager()->GetBackend()), nullptr);
    bed.Stop();

    EXPECT_EQ(dynamic_cast<GameStoreServices*>(&StoreServices::Get()), nullptr);
    EXPECT_FALSE(StoreServices::Get().HasWorld());
    InAppPurchaseMgr manager(bed.saveFolder.Path());
    manager.Init();
    EXPECT_EQ(manager.GetBackend(), nullptr); // no backend: the store stays closed
}
