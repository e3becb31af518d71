#pragma once
// The key highlight of a menu's buttons on devices with a keyboard: the highlighted button
// shows its pressed face, a finger on another button takes the highlight over.
#include <cstdint>
#include <span>

class Menu;

namespace KeyHighlight {

// The first of the buttons that shows its pressed face and is not the excluded one, or -1.
int32_t FindPressed(const Menu& menu, std::span<const int32_t> buttons, int32_t excluded);
// Restores the previous button's faces from its layout unless it is the current one, and shows
// the current one (when it is one of the buttons) pressed.
void Show(const Menu& menu, std::span<const int32_t> buttons, int32_t previous, int32_t current);

} // namespace KeyHighlight
