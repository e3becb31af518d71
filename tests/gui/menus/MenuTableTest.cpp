// The menu table builds the same menus, of the same classes and in the same order, as the menu
// stack built itself before the table was carved out of it.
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

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Gives the table below one plain function per class. A null menu yields false, and a class
// derived from T would pass as well.
template <class T>
bool IsA(const Menu* menu) {
    return dynamic_cast<const T*>(menu) != nullptr;
}

// What one place of the built table must hold: the menu's id and a check of its class.
struct Expected {
    int32_t id;
    bool (*isClass)(const Menu*);
};

// The order of the rows is part of the test, and it is not the order of the ids. Index 4 holds id
// 15 and index 5 holds id 4, and no row has id 24. A menu added to the table needs its row at the
// same position here.
const Expected Menus[] = {
    {0, IsA<TitleMenu>},         {1, IsA<OptionsMenu>},
    {2, IsA<LanguageMenu>},      {3, IsA<PauseMenu>},
    {15, IsA<SettingsMenu>},     {4, IsA<MapMenu>},
    {5, IsA<QuestLogMenu>},      {6, IsA<LevelSelectMenu>},
    {7, IsA<InventoryMenu>},     {8, IsA<PauseOptionsMenu>},
    {9, IsA<DebugToggleMenu>},   {10, IsA<LockPuzzleMenu>},
    {11, IsA<FastTravelMenu>},   {12, IsA<CampsiteMenu>},
    {13, IsA<QuickItemMenu>},    {14, IsA<MissionCompleteMenu>},
    {16, IsA<TutorialMenu>},     {17, IsA<ProductStoreMenu>},
    {18, IsA<LevelUpMenu>},      {19, IsA<MessagePanelMenu>},
    {20, IsA<AchievementsMenu>}, {21, IsA<ExtrasMenu>},
    {22, IsA<CreditsMenu>},      {23, IsA<HelpMenu>},
    {25, IsA<QuestOfferMenu>},
};

TEST(MenuTable, BuildsEveryMenuOnceInTheStacksOrder) {
    const auto menus = BuildMenuTable();
    // The loop indexes both tables with one counter, so different sizes have to end the test
    // before it reads past the shorter one.
    ASSERT_EQ(menus.size(), std::size(Menus));
    for (size_t i = 0; i < menus.size(); ++i) {
        // An ASSERT rather than an EXPECT, since the next lines call through the pointer.
        ASSERT_NE(menus[i], nullptr) << i;
        EXPECT_EQ(menus[i]->GetId(), Menus[i].id) << i;
        EXPECT_TRUE(Menus[i].isClass(menus[i].get())) << "menu " << Menus[i].id;
    }
}

} // namespace
