#pragma once
// The message panel shown after the player dies: one message and a continue button. The
// gameplay state sets its text, draws it and updates it directly, outside the menu stack.
#include "gui/Menu.h"

class GuiTextBox;

class MessagePanelMenu : public Menu {
public:
    static constexpr int32_t Id = 19;
    static constexpr int32_t LevelIndex = 21;
    static constexpr int32_t ContinueText = 130;
    // The gameplay state picks the message among these, the last excluded.
    static constexpr int32_t FirstMessageText = 9336;
    static constexpr int32_t EndMessageText = 9344;

    MessagePanelMenu() : Menu(Id, LevelIndex) {}
    // Finished when the continue button was clicked in this update, else Running.
    int32_t Update(int32_t dtMs) override;
    // Replaces the message; the box, or null when the page has no place for it.
    GuiTextBox* SetText(const char* text);
};
