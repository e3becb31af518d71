#pragma once
// The options: music and sound volumes, the language, deleting the saves.
#include "gui/menus/Menu.h"

class OptionsMenu : public Menu {
public:
    static constexpr int32_t Id = 1;
    static constexpr int32_t LevelIndex = 1;
    OptionsMenu() : Menu(Id, LevelIndex) {}
};
