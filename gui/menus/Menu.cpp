/*
 * Gives menus their shared behaviour over one page, which CreatePage fetches and which can stay
 * null, so each use tests it.
 */
#include "gui/menus/Menu.h"

#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"

Menu::Menu(int32_t id, int32_t levelIndex) : levelIndex(levelIndex), id(id) {}

Menu::~Menu() = default;

void Menu::CreatePage() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        page = menus->CreatePage(levelIndex);
}

int32_t Menu::Update(int32_t dtMs) {
    // Cleared before the page updates, so the events a derived Update reads afterwards belong to
    // this step.
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->ClearEvents();
    if (page) page->Update(dtMs, 0, 0);
    return Finished;
}

void Menu::Draw(int32_t x, int32_t y) {
    if (page) page->Draw(x, y);
}

void Menu::SetState(int32_t state) {
    if (page && (state == Entering || state == Returning)) page->Reset();
}

void Menu::RefreshTexts() {
    if (page) page->RefreshTexts();
}
