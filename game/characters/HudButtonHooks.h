#pragma once
// What the HUD's buttons ask of the gameplay state and the game above the controller. Unset
// hooks mean: no gameplay state (the button step waits), no hint, no tutorial mode, no in-game
// menu, no host key pressed, and an in-game menu and a promotion that do not open. The menus
// themselves open through the game's screens.
#include <cstdint>

struct HudButtonHooks {
    bool (*gameplayExists)() = nullptr;
    // The gameplay state shows a hint: the pause and map buttons wait.
    bool (*hintShowing)() = nullptr;
    bool (*tutorialMode)() = nullptr;
    // The in-game menu at one of its tabs 0..3.
    void (*openInGameMenu)(int32_t tab) = nullptr;
    bool (*inGameMenuOpen)() = nullptr;
    void (*closeInGameMenu)() = nullptr;
    // The host's back and menu keys: true once per press, which they clear.
    bool (*takeBackKey)() = nullptr;
    bool (*takeMenuKey)() = nullptr;
    // Clears the ad banner flag and hides the host's banner when one is shown.
    void (*hideAdBanner)() = nullptr;
    // The host's promotion screen in the current language.
    void (*launchPromotion)() = nullptr;
    // Whether the gameplay state lets the horse button call; unset, the controller's own
    // horseCallAllowed stands.
    bool (*horseCallsAllowed)() = nullptr;
};
