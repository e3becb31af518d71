#pragma once
// The help: texts 5197 to 5230, scrolling by themselves; on the compact devices that the host
// reports some of them are replaced by their variants.
#include "gui/menus/ScrollingTextMenu.h"

class HelpMenu : public ScrollingTextMenu {
public:
    static constexpr int32_t Id = 23;
    static constexpr int32_t LevelIndex = 30;
    static constexpr int32_t FirstText = 5197;
    static constexpr int32_t LastText = 5230;

    HelpMenu() : ScrollingTextMenu(Id, LevelIndex) {}
    // Entering and returning build the list again.
    void SetState(int32_t state) override;

    // The text shown for id on this device: its compact-device variant, or id itself.
    static int32_t ReplaceText(int32_t id);
};
