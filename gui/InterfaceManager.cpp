#include "gui/InterfaceManager.h"

#include "gui/menus/DeathMessageMenu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/LevelUpMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/ProductStoreMenu.h"
#include "gui/menus/QuestScreenMenu.h"
#include "gui/menus/TutorialMenu.h"

void InterfaceManager::LoadLevels() {
    menus.clear();
    menus.push_back(std::make_unique<TutorialMenu>());
    menus.push_back(std::make_unique<ProductStoreMenu>());
    menus.push_back(std::make_unique<MissionCompleteMenu>());
    menus.push_back(std::make_unique<QuestScreenMenu>());
    menus.push_back(std::make_unique<DeathMessageMenu>());
    menus.push_back(std::make_unique<LevelUpMenu>());
    menus.push_back(std::make_unique<InventoryMenu>());
    levelsLoaded = true;
}

Menu* InterfaceManager::FindMenu(int32_t id) const {
    for (const std::unique_ptr<Menu>& menu : menus)
        if (menu->GetId() == id) return menu.get();
    return nullptr;
}

void InterfaceManager::Clear() {
    stack.clear();
    menus.clear();
    request = Request::None;
    levelsLoaded = false;
}

void InterfaceManager::RequestPush(int32_t menuId) {
    request = Request::Push;
    requestedMenu = menuId;
}

void InterfaceManager::RequestCloseAll() {
    request = Request::CloseAll;
}

int32_t InterfaceManager::Update(int32_t) {
    if (request == Request::Push) stack.push_back(requestedMenu);
    if (request == Request::CloseAll) stack.clear();
    request = Request::None;
    return stack.empty() ? 1 : 0;
}
