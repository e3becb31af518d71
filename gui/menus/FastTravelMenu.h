#pragma once
// The fast travel choices.
#include "gui/menus/Menu.h"

class FastTravelMenu : public Menu {
public:
    static constexpr int32_t Id = 11;
    static constexpr int32_t LevelIndex = 13;
    FastTravelMenu() : Menu(Id, LevelIndex) {}
};
