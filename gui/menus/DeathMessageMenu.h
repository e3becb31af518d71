#pragma once
// The message over the death camera.
#include "gui/menus/Menu.h"

class DeathMessageMenu : public Menu {
public:
    static constexpr int32_t Id = 19;
    DeathMessageMenu() : Menu(Id) {}
};
