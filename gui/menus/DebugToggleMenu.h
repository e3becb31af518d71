#pragma once
// The debug switches: renderer, sound, HUD, characters.
#include "gui/menus/Menu.h"

class DebugToggleMenu : public Menu {
public:
    static constexpr int32_t Id = 9;
    static constexpr int32_t LevelIndex = 10;
    DebugToggleMenu() : Menu(Id, LevelIndex) {}
};
