#pragma once
// The list of levels to start.
#include "gui/menus/Menu.h"

class LevelSelectMenu : public Menu {
public:
    static constexpr int32_t Id = 6;
    static constexpr int32_t LevelIndex = 7;
    LevelSelectMenu() : Menu(Id, LevelIndex) {}
};
