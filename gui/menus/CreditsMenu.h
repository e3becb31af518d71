#pragma once
// The credits text.
#include "gui/menus/Menu.h"

class CreditsMenu : public Menu {
public:
    static constexpr int32_t Id = 22;
    static constexpr int32_t LevelIndex = 29;
    CreditsMenu() : Menu(Id, LevelIndex) {}
};
