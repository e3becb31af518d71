#pragma once
// Facts of the game that the 2D layer reads without depending on the game: the game sets them
// at start-up.
#include <string>

struct GuiSettings {
    // Appended to sprite names for the device's screen class ("_i9000"); empty until set.
    std::string deviceSuffix;
};

GuiSettings& GetGuiSettings();
