#pragma once
// The quick weapon and item switch.
#include "gui/menus/Menu.h"

class QuickItemMenu : public Menu {
public:
    static constexpr int32_t Id = 13;
    static constexpr int32_t LevelIndex = 15;
    QuickItemMenu() : Menu(Id, LevelIndex) {}
};
