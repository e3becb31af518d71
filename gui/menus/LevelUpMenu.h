#pragma once
// The level-up screen.
#include "gui/menus/Menu.h"

class LevelUpMenu : public Menu {
public:
    static constexpr int32_t Id = 18;
    static constexpr int32_t LevelIndex = 20;
    LevelUpMenu() : Menu(Id, LevelIndex) {}

    void Prepare() { ++prepared; }
    int32_t prepared = 0;
};
