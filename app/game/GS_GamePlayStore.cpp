// The in-game menu: the product store the HUD's tab buttons and the scripts open over the game.
#include "app/game/GS_GamePlay.h"
#include "app/game/GameMenuServices.h"

#include "gui/InterfaceManager.h"
#include "gui/menus/ProductStoreMenu.h"
#include "sound/SoundManager.h"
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
        // Entering makes the page's buttons live again after the last closing.
        if (store) store->SetState(Menu::Entering);
        if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) catalogue->RefreshPrices();
        // The refresh may have opened it already (a delivery rebuilds the list itself).
        if (!storeOpen && store) store->BuildProductList();
    }
    if (product >= 0 && store) store->SelectKindPage(product);
    storeOpen = true;
}

// The store menu reaches the host's free-cash offer through the gameplay state.
bool GameMenuServices::IsFreeCashReady() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->IsFreeCashReady();
}

void GameMenuServices::ShowFreeCashOffers() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->ShowFreeCashOffers();
}
