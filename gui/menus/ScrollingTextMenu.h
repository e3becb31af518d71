#pragma once
// A menu that shows a list of text lines in the scroll panel of its page, element 0, drawn over
// the game's view: the list scrolls up by itself while no finger holds it and starts again from
// the bottom once it has run out. The back key or the back button closes it.
#include "gui/Menu.h"

class GuiTextBox;

class ScrollingTextMenu : public Menu {
public:
    static constexpr int32_t PanelElement = 0;
    static constexpr int32_t LineContainer = 1;
    static constexpr uint32_t OverlayColour = 0xBB000000u;

    using Menu::Menu;

    // Always Finished.
    int32_t Update(int32_t dtMs) override;
    // The game's view, a dark overlay, then the page clipped to the screen.
    void Draw(int32_t x, int32_t y) override;

    GuiTextBox* GetLastLine() const { return lastLine; }

protected:
    // Empties the list.
    void BeginList();
    // A text box with a copy of the text at the end of the list (or at its front); nothing for
    // "" or " ".
    void AddLine(const char* text, bool front = false);
    // Back to the start position.
    void EndList();
    // After the page's update, before the clicks are read.
    virtual void AfterPageUpdate() {}

private:
    GuiTextBox* lastLine = nullptr;
};
