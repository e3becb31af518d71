#pragma once
// The lock-picking puzzle.
#include "gui/menus/Menu.h"

class LockPuzzleMenu : public Menu {
public:
    static constexpr int32_t Id = 10;
    static constexpr int32_t LevelIndex = 12;
    LockPuzzleMenu() : Menu(Id, LevelIndex) {}
};
