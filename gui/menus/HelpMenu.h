#pragma once
// The help text.
#include "gui/menus/Menu.h"

class HelpMenu : public Menu {
public:
    static constexpr int32_t Id = 23;
    static constexpr int32_t LevelIndex = 30;
    HelpMenu() : Menu(Id, LevelIndex) {}
};
