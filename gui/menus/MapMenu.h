#pragma once
// The world map with its markers.
#include "gui/menus/Menu.h"

class MapMenu : public Menu {
public:
    static constexpr int32_t Id = 4;
    static constexpr int32_t LevelIndex = 4;
    MapMenu() : Menu(Id, LevelIndex) {}
};
