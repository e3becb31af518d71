#pragma once
// The achievements browser.
#include "gui/menus/Menu.h"

class AchievementsMenu : public Menu {
public:
    static constexpr int32_t Id = 20;
    static constexpr int32_t LevelIndex = 25;
    AchievementsMenu() : Menu(Id, LevelIndex) {}
    // Looks the list rows' texts and states up again; the rows come with the GUI.
    void RefreshRows() { ++rowRefreshes; }
    int32_t rowRefreshes = 0;
};
