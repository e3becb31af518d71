#pragma once
// The options opened from the pause hub: languages, volumes and switches.
#include "gui/menus/Menu.h"

class PauseOptionsMenu : public Menu {
public:
    static constexpr int32_t Id = 8;
    static constexpr int32_t LevelIndex = 6;
    PauseOptionsMenu() : Menu(Id, LevelIndex) {}
};
