/*
 * Finds the pressed button in a caller's list and moves the pressed face to it, with positions in
 * that list, not element numbers, as the common currency.
 */
#include "gui/menus/KeyHighlight.h"

#include "gui/GuiButton.h"
#include "gui/Menu.h"

namespace {

GuiButton* ButtonAt(const Menu& menu, std::span<const int32_t> buttons, int32_t n) {
    // Lets -1 stand for no button.
    if (n < 0 || n >= static_cast<int32_t>(buttons.size())) return nullptr;
    return dynamic_cast<GuiButton*>(menu.GetElement(buttons[n]));
}

} // namespace

int32_t KeyHighlight::FindPressed(const Menu& menu, std::span<const int32_t> buttons,
                                  int32_t excluded) {
    for (int32_t i = 0; i < static_cast<int32_t>(buttons.size()); ++i) {
        const GuiButton* button = ButtonAt(menu, buttons, i);
        if (i != excluded && button && button->GetState() == GuiButton::Pressed) return i;
    }
    return -1;
}

void KeyHighlight::Show(const Menu& menu, std::span<const int32_t> buttons, int32_t previous,
                        int32_t current) {
    if (previous != current)
        if (GuiButton* button = ButtonAt(menu, buttons, previous)) button->Init();
    // Both faces take the pressed base, so the button looks pressed whatever its state.
    if (GuiButton* button = ButtonAt(menu, buttons, current))
        button->SetFaceBases(button->GetPressedBase(), button->GetPressedBase());
}
