/*
 * Gives menu screens their common behaviour on top of a page that may be absent. A derived menu
 * calls the base Update first and then reads the clicked elements through GetEventCount and
 * GetEvent. That list belongs to the interface manager and is shared, so it holds only until the
 * next menu's update clears it.
 */
#include "gui/Menu.h"

#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "sound/SoundManager.h"

#include <algorithm>

Menu::Menu(int32_t id, int32_t levelIndex) : levelIndex(levelIndex), id(id) {}

// Defined here because the header only declares GuiPage, and deleting the page needs its complete
// type.
Menu::~Menu() = default;

void Menu::CreatePage() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        page = menus->CreatePage(levelIndex);
}

int32_t Menu::Update(int32_t dtMs) {
    // Clearing comes before the page's update, so the clicks of this step stay for the derived
    // menu and those of another menu do not.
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

GuiElement* Menu::GetElement(int32_t number) const {
    GuiElement* element = page ? page->GetElement(number) : nullptr;
    if (element) return element;
    if (std::find(missingLogged.begin(), missingLogged.end(), number) == missingLogged.end()) {
        missingLogged.push_back(number);
        LogPrintf("menu %d: its page has no element %d\n", id, number);
    }
    return nullptr;
}

int32_t Menu::TextIdOf(const GuiElement* element) {
    // The type test guards the static_cast below, which checks nothing itself.
    if (!element || element->GetType() != GuiElement::ButtonType) return NoTextId;
    return static_cast<const GuiButton*>(element)->GetTextId();
}

const char* Menu::Text(int32_t id) {
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(id) : nullptr;
    return text ? text : "";
}

int32_t Menu::GetEventCount() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->GetEventCount() : 0;
}

GuiElement* Menu::GetEvent(int32_t index) {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->GetEvent(index) : nullptr;
}

void Menu::PlaySound(const char* label) {
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(label, 0, 0, 0);
}

GuiElement* Menu::FindElementOfType(int32_t type) const {
    if (!page) return nullptr;
    for (int32_t i = 0; i < page->GetElementCount(); ++i) {
        GuiElement* element = page->GetElement(i);
        if (element && element->GetType() == type) return element;
    }
    return nullptr;
}
