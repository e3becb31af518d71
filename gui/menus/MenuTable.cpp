/*
 * Builds a fresh set of menus from a constant table of maker functions. BuildMenuTable walks the
 * table from front to back, so the order of its entries is the order of the returned vector, which
 * owns the menus.
 */
#include "gui/menus/MenuTable.h"

#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/CampsiteMenu.h"
#include "gui/menus/CreditsMenu.h"
#include "gui/menus/DebugToggleMenu.h"
#include "gui/menus/ExtrasMenu.h"
#include "gui/menus/FastTravelMenu.h"
#include "gui/menus/HelpMenu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/LevelUpMenu.h"
#include "gui/menus/LockPuzzleMenu.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/MessagePanelMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/OptionsMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/PauseOptionsMenu.h"
#include "gui/menus/ProductStoreMenu.h"
#include "gui/menus/QuestLogMenu.h"
#include "gui/menus/QuestOfferMenu.h"
#include "gui/menus/QuickItemMenu.h"
#include "gui/menus/SettingsMenu.h"
#include "gui/menus/TitleMenu.h"
#include "gui/menus/TutorialMenu.h"

namespace {

using MenuMaker = std::unique_ptr<Menu> (*)();

// Each menu class gets a function of the same type, so one array can hold them all. T needs a
// default constructor and must derive from Menu, through which the object is later deleted.
template <class T>
std::unique_ptr<Menu> Make() {
    return std::make_unique<T>();
}

// An entry's place is not its menu's id: MissionCompleteMenu stands at index 15 but has id 14.
const MenuMaker Table[] = {
    Make<TitleMenu>,           Make<OptionsMenu>,      Make<LanguageMenu>,
    Make<PauseMenu>,           Make<SettingsMenu>,     Make<MapMenu>,
    Make<QuestLogMenu>,        Make<LevelSelectMenu>,  Make<InventoryMenu>,
    Make<PauseOptionsMenu>,    Make<DebugToggleMenu>,  Make<LockPuzzleMenu>,
    Make<FastTravelMenu>,      Make<CampsiteMenu>,     Make<QuickItemMenu>,
    Make<MissionCompleteMenu>, Make<TutorialMenu>,     Make<ProductStoreMenu>,
    Make<LevelUpMenu>,         Make<MessagePanelMenu>, Make<AchievementsMenu>,
    Make<ExtrasMenu>,          Make<CreditsMenu>,      Make<HelpMenu>,
    Make<QuestOfferMenu>,
};

} // namespace

std::vector<std::unique_ptr<Menu>> BuildMenuTable() {
    std::vector<std::unique_ptr<Menu>> menus;
    menus.reserve(std::size(Table));
    for (MenuMaker make : Table) menus.push_back(make());
    return menus;
}
