#include "gui/InterfaceManager.h"

void InterfaceManager::Clear() {
    stack.clear();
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
