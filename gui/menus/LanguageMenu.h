#pragma once
// The choice among the ten languages.
#include "gui/menus/Menu.h"

class LanguageMenu : public Menu {
public:
    static constexpr int32_t Id = 2;
    static constexpr int32_t LevelIndex = 2;
    LanguageMenu() : Menu(Id, LevelIndex) {}
};
