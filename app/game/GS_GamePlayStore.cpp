// The in-game menu: the product store the HUD's tab buttons and the scripts open over the game.
#include "app/game/GS_GamePlay.h"

#include "game/sound/SoundManager.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/ProductStoreMenu.h"
#include "store/IAPCatalogue.h"

namespace {

const char* const OpenSound = "sfx_ui_open";

ProductStoreMenu* Store() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<ProductStoreMenu>() : nullptr;
}

} // namespace

void GS_GamePlay::OpenInGameMenu(int32_t product) {
    ProductStoreMenu* store = Store();
    if (!storeOpen) {
        if (SoundManager* sounds = SoundManager::GetInstance())
            sounds->PlaySound(OpenSound, 0.0f, 0.0f, 0.0f);
        if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) catalogue->RefreshPrices();
        // The refresh may have opened it already (a delivery rebuilds the list itself).
        if (!storeOpen && store) store->BuildProductList();
    }
    if (product >= 0 && store) store->SelectProduct(product);
    storeOpen = true;
}
