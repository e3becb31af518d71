#pragma once
// The title screen: start a level, the options, the level select.
#include "gui/menus/Menu.h"

class TitleMenu : public Menu {
public:
    static constexpr int32_t Id = 0;
    static constexpr int32_t LevelIndex = 0;
    TitleMenu() : Menu(Id, LevelIndex) {}
};
