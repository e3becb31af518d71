#pragma once
// The debug settings and cheats.
#include "gui/menus/Menu.h"

class SettingsMenu : public Menu {
public:
    static constexpr int32_t Id = 15;
    static constexpr int32_t LevelIndex = 11;
    SettingsMenu() : Menu(Id, LevelIndex) {}

    // The cheat switch: while it is on, the player takes no damage.
    static inline uint8_t playerInvulnerable = 0;
    // The debug switch that adds the selected achievement's progress line to the browser.
    static inline uint8_t achievementProgress = 0;
};
