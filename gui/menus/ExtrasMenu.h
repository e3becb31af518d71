#pragma once
// The extras hub: achievements, credits, help.
#include "gui/menus/Menu.h"

class ExtrasMenu : public Menu {
public:
    static constexpr int32_t Id = 21;
    static constexpr int32_t LevelIndex = 28;
    ExtrasMenu() : Menu(Id, LevelIndex) {}
};
