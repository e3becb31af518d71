#pragma once
// The list of quest objectives.
#include "gui/menus/Menu.h"

class QuestLogMenu : public Menu {
public:
    static constexpr int32_t Id = 5;
    static constexpr int32_t LevelIndex = 5;
    QuestLogMenu() : Menu(Id, LevelIndex) {}
};
