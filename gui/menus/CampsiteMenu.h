#pragma once
// Resting at a campsite: travel on, or save.
#include "gui/menus/Menu.h"

class CampsiteMenu : public Menu {
public:
    static constexpr int32_t Id = 12;
    static constexpr int32_t LevelIndex = 14;
    CampsiteMenu() : Menu(Id, LevelIndex) {}
};
