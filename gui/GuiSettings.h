#pragma once
// Facts of the game that the 2D layer and the game's systems read without depending on the
// game: the game sets them at start-up, the debug menus while it runs.
#include <cstdint>
#include <string>

struct GuiSettings {
    // Appended to sprite names for the device's screen class ("_i9000"); empty until set.
    std::string deviceSuffix;
    // Screen pixels to virtual units: 0.5 on large screens, else 1.
    float uiPositionScale = 1.0f;
    // The physical screen size recorded at start-up, either orientation; 0 when unknown.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // Development builds switch this on: the pause hub then reaches the debug switch menu.
    bool debugMenus = false;
    // The cheat switch: while it is on, the player takes no damage.
    bool playerInvulnerable = false;
};

GuiSettings& GetGuiSettings();
