#pragma once
// What the HUD's buttons ask of the gameplay state and the game above the controller. Unset
// hooks mean: no gameplay state (the button step waits), no hint, no tutorial mode, no in-game
// menu, no host key pressed, and menus and the promotion that do not open.
#include <cstdint>

struct HudButtonHooks {
    bool (*gameplayExists)() = nullptr;
    // The gameplay state shows a hint: the pause and map buttons wait.
    bool (*hintShowing)() = nullptr;
    bool (*tutorialMode)() = nullptr;
    // Switches the HUD to its menu mode and opens the menu of that id.
    void (*openMenu)(int32_t menuId) = nullptr;
    // The in-game menu at one of its tabs 0..3.
    void (*openInGameMenu)(int32_t tab) = nullptr;
    bool (*inGameMenuOpen)() = nullptr;
    void (*closeInGameMenu)() = nullptr;
    // The host's back and menu keys: true once per press, which they clear.
    bool (*takeBackKey)() = nullptr;
    bool (*takeMenuKey)() = nullptr;
    // The host's promotion screen in the current language.
    void (*launchPromotion)() = nullptr;
    // Whether the gameplay state lets the horse button call; unset, the controller's own
    // horseCallAllowed stands.
    bool (*horseCallsAllowed)() = nullptr;
};
