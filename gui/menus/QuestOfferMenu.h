#pragma once
// The quest offer screen.
#include "gui/menus/Menu.h"

class QuestOfferMenu : public Menu {
public:
    static constexpr int32_t Id = 25;
    static constexpr int32_t LevelIndex = 34;
    QuestOfferMenu() : Menu(Id, LevelIndex) {}
};
