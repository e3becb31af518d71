/*
 * Carries out the store's requests by passing them to the part of the game that handles them: the
 * host, the common save, the menus, the popup or the product delivery. The object keeps no state
 * of its own. Game, menu and popup lookups are tested on each call, and a request whose target is
 * absent is dropped.
 */
#include "app/game/GameStoreServices.h"

#include "app/android/HostMethods.h"
#include "app/game/DeliverProduct.h"
#include "app/game/Game.h"
#include "engine/core/TextTable.h"
#include "gui/InterfaceManager.h"
#include "gui/Menu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ProductStoreMenu.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

namespace {
// Falls back to an empty string when the text table or the entry is absent, so callers never pass
// null on to the host or the popup.
const char* Text(int32_t textId) {
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    return text ? text : "";
}

// Null both without an interface manager and when Find yields no such menu, so one test at the
// caller covers both.
template <class T>
T* MenuOf() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<T>() : nullptr;
}
} // namespace

bool GameStoreServices::IsInternetAvailable() {
    return HostIsInternetAvaliable() != 0;
}

void GameStoreServices::ShowToast(int32_t textId) {
    HostShowToast(Text(textId));
}

void GameStoreServices::RestoreManagedItems() {
    HostRestoreManageditems();
}

void GameStoreServices::PlayBuySound() {
    Menu::PlaySound(BuySound);
}

void GameStoreServices::SaveGame() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

void GameStoreServices::RebuildScreens() {
    if (ProductStoreMenu* store = MenuOf<ProductStoreMenu>()) store->BuildProductList();
    if (InventoryMenu* inventory = MenuOf<InventoryMenu>()) inventory->RebuildItemList();
}

void GameStoreServices::ClearInventorySelection() {
    if (InventoryMenu* inventory = MenuOf<InventoryMenu>()) inventory->SelectListEntry(0, true);
}

void GameStoreServices::ShowPopup(int32_t textId) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowMessage(Text(textId));
}

bool GameStoreServices::HasWorld() const {
    return World::GetInstance() != nullptr;
}

DeliveryOutcome GameStoreServices::Deliver(const IAPCatalogueEntry& entry, IAPCatalogue& catalogue,
                                           int32_t flag) {
    return DeliverProduct(entry, &catalogue, flag);
}
