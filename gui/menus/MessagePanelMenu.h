#pragma once
// The message panel, shown over the death camera.
#include "gui/menus/Menu.h"

class MessagePanelMenu : public Menu {
public:
    static constexpr int32_t Id = 19;
    static constexpr int32_t LevelIndex = 21;
    MessagePanelMenu() : Menu(Id, LevelIndex) {}
};
