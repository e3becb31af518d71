/*
 * Carries out the screen requests of code that knows only the GameScreens interface. Item, object
 * and share messages go to the popup, opening a menu goes to the gameplay state, and questions
 * about open menus, pages and events go to the interface manager. Each target is looked up per
 * call and may be absent: actions then do nothing and queries return false, zero, null or NoMenu.
 */
#include "app/game/GameMenuScreens.h"

#include "app/game/GS_GamePlay.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/TutorialTable.h"

// The interface repeats these values so that its users need not include the menu classes. A change
// on one side only stops the build here instead of opening the wrong menu at run time.
static_assert(GameScreens::PauseMenuId == PauseMenu::Id);
static_assert(GameScreens::MapMenuId == MapMenu::Id);
static_assert(GameScreens::InventoryMenuId == InventoryMenu::Id);
static_assert(GameScreens::NoMenu == InterfaceManager::NoMenu);
// The interface takes one text fewer than the popup's own count, so the two constants have to
// change together.
static_assert(GameScreens::ShareTextCount == Popup::ShareTextCount - 1);

namespace {

InterfaceManager* Menus() {
    return InterfaceManager::GetInstance();
}

// Callers must test the result for null, which covers a missing interface manager.
template <class T>
T* FindMenu() {
    const InterfaceManager* menus = Menus();
    return menus ? menus->Find<T>() : nullptr;
}

} // namespace

void GameMenuScreens::ShowItem(ItemDef* item, int32_t price, int32_t currency) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowItem(item, price, currency);
}

void GameMenuScreens::ShowItemCallback(const ItemDef* item, InteractionComponent* caller,
                                       int32_t slots) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowItemCallback(item, caller, slots);
}

void GameMenuScreens::ForgetCallbackTarget(const InteractionComponent* caller) {
    if (Popup* popup = Popup::GetInstance()) popup->ForgetCallbackTarget(caller);
}

void GameMenuScreens::ShowObject(const Entity* object) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowObject(object);
}

void GameMenuScreens::ShowNotEnoughCurrency(int32_t price, int32_t currency) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowNotEnoughCurrency(price, currency);
}

// The texts come as a reference to an array of fixed size, so passing an array of another length
// does not compile.
void GameMenuScreens::ShowShare(const std::string (&texts)[ShareTextCount], const std::string& icon,
                                int32_t number) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowShare(texts, icon, number);
}

void GameMenuScreens::ShowPushNotificationsOffer() {
    if (Popup* popup = Popup::GetInstance()) popup->ShowKind6();
}

bool GameMenuScreens::IsPopupVisible() const {
    const Popup* popup = Popup::GetInstance();
    return popup && popup->IsVisible();
}

// Goes through the gameplay state and not straight to the interface manager, so without a gameplay
// state no menu opens even if the manager exists.
void GameMenuScreens::OpenMenu(int32_t menuId) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenMenu(menuId);
}

int32_t GameMenuScreens::GetTopMenuId() const {
    const InterfaceManager* menus = Menus();
    return menus ? menus->GetTopMenuId() : NoMenu;
}

bool GameMenuScreens::IsMenuOpen() const {
    const InterfaceManager* menus = Menus();
    return menus && menus->IsMenuOpen();
}

void GameMenuScreens::ShowInventoryItemList() {
    if (InventoryMenu* inventory = FindMenu<InventoryMenu>()) {
        // The order matters: the list is rebuilt after the tab is set, and entry 0 is then
        // selected in the new list. Selecting earlier would act on the old one.
        inventory->SetTab(InventoryMenu::WeaponsTab);
        inventory->RebuildItemList();
        inventory->SelectListEntry(0, true);
    }
}

bool GameMenuScreens::IsInventoryOnBagTab() const {
    const InventoryMenu* inventory = FindMenu<InventoryMenu>();
    return inventory && inventory->GetTab() == InventoryMenu::BagTab;
}

// Reads and clears the route flag in one call, so a route is reported once. With an active route
// the first call returns true and the next one false, unless the flag has been set again in
// between. Use it where the answer is acted on, not for a mere look.
bool GameMenuScreens::TakeMapRoute() {
    MapMenu* map = FindMenu<MapMenu>();
    if (!map) return false;
    const bool routed = map->IsRouteActive();
    map->SetRouteActive(false);
    return routed;
}

// The caller owns the returned page and has to handle null, which it gets when there is no
// interface manager.
std::unique_ptr<GuiPage> GameMenuScreens::CreatePage(int32_t layout) const {
    const InterfaceManager* menus = Menus();
    return menus ? menus->CreatePage(layout) : nullptr;
}

// Zero without a manager, so a loop over the events ends before it asks for one.
int32_t GameMenuScreens::GetEventCount() const {
    const InterfaceManager* menus = Menus();
    return menus ? menus->GetEventCount() : 0;
}

GuiElement* GameMenuScreens::GetEvent(int32_t index) const {
    const InterfaceManager* menus = Menus();
    return menus ? menus->GetEvent(index) : nullptr;
}

void GameMenuScreens::ClearEvents() {
    if (InterfaceManager* menus = Menus()) menus->ClearEvents();
}

// Uses the tutorial table directly, so it works without an interface manager or a gameplay state.
int32_t GameMenuScreens::FindTutorial(std::string_view name) const {
    return FindTutorialByName(name);
}
