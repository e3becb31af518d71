#pragma once
// The quest screen that offers a quest to the player.
#include "gui/menus/Menu.h"

class QuestScreenMenu : public Menu {
public:
    static constexpr int32_t Id = 25;
    QuestScreenMenu() : Menu(Id) {}
};
