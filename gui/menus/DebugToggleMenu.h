#pragma once
// The debug switches: each button flips one runtime switch of another part of the game (the
// renderer's debug hooks and techniques, particles, sound, music, HUD, characters, free
// purchases) and closes all menus. Without the debug-menus setting only the way back works.
#include "gui/Menu.h"

class GuiElement;

class DebugToggleMenu : public Menu {
public:
    static constexpr int32_t Id = 9;
    static constexpr int32_t LevelIndex = 10;
    // Buttons 610..615 run the renderer's debug hooks 6, 2, 1, 3, 4 and 5.
    static constexpr int32_t FirstHookText = 610;
    static constexpr int32_t HookOfText[] = {6, 2, 1, 3, 4, 5};
    static constexpr int32_t ReloadTechniquesText = 616;
    static constexpr int32_t ParticlesText = 618;
    static constexpr int32_t SoundText = 30;
    static constexpr int32_t MusicText = 29;
    static constexpr int32_t NpcFreezeText = 619;
    static constexpr int32_t HudText = 620;
    static constexpr int32_t NpcHideText = 621;
    static constexpr int32_t FreePurchasesText = 622;

    DebugToggleMenu() : Menu(Id, LevelIndex) {}

    int32_t Update(int32_t dtMs) override;

private:
    // Applies one clicked button; false ends the step's events.
    bool HandleEvent(const GuiElement* clicked);
};
