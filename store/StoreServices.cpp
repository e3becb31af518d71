#include "store/StoreServices.h"

#include "app/android/HostMethods.h"
#include "app/game/Game.h"
#include "engine/core/TextTable.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ProductStoreMenu.h"

#include <atomic>

namespace {
StoreServices gameServices;
std::atomic<StoreServices*> installed{nullptr};

const char* Text(int32_t textId) {
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    return text ? text : "";
}

template <class T>
T* MenuOf() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<T>() : nullptr;
}
} // namespace

bool StoreServices::IsInternetAvailable() {
    return HostIsInternetAvaliable() != 0;
}

void StoreServices::ShowToast(int32_t textId) {
    HostShowToast(Text(textId));
}

void StoreServices::RestoreManagedItems() {
    HostRestoreManageditems();
}

// The sound manager plays labelled sounds once the sound pack is loaded; until then a purchase
// is silent.
void StoreServices::PlayBuySound() {}

void StoreServices::SaveGame() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

void StoreServices::RebuildScreens() {
    if (ProductStoreMenu* store = MenuOf<ProductStoreMenu>()) store->BuildProductList();
    if (InventoryMenu* inventory = MenuOf<InventoryMenu>()) inventory->RebuildItemList();
}

void StoreServices::ClearInventorySelection() {
    if (InventoryMenu* inventory = MenuOf<InventoryMenu>()) inventory->SelectListEntry(0, true);
}

void StoreServices::ShowPopup(int32_t textId) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowMessage(Text(textId));
}

StoreServices& GetStoreServices() {
    StoreServices* services = installed.load();
    return services ? *services : gameServices;
}

void SetStoreServices(StoreServices* services) {
    installed.store(services);
}
