#pragma once
// The pause hub over play.
#include "gui/menus/Menu.h"

class PauseMenu : public Menu {
public:
    static constexpr int32_t Id = 3;
    static constexpr int32_t LevelIndex = 3;
    PauseMenu() : Menu(Id, LevelIndex) {}
};
