#pragma once
// The pause hub over play: it reaches the map, the quest log, the inventory, the pause options,
// the extras and the level select, stops the running quest, opens the online portal and
// resumes the game. The back key asks whether to quit; the menu key resumes. On devices with a
// keyboard five of its buttons take a key highlight. The game is drawn behind it, dimmed inside
// its panel, with the HUD on top.
#include "gui/Menu.h"

class PauseMenu : public Menu {
public:
    static constexpr int32_t Id = 3;
    static constexpr int32_t LevelIndex = 3;
    // Button text ids.
    enum : int32_t {
        MapText = 10,
        QuestLogText = 128,
        InventoryText = 131,
        OptionsText = 22,
        DebugText = 609,
        LevelSelectText = 4,
        StopQuestText = 647,
        ChangeLevelText = 12,
        WeaponsText = 130,
        BagText = 629,
        ExtrasText = 24,
    };
    enum : int32_t {
        MapTracking = 13723,
        QuestLogTracking = 4267,
        OptionsTracking = 4275,
        BagTracking = 4278,
        PortalTracking = 13722,
    };
    static constexpr int32_t PortalElement = 30;
    static constexpr int32_t PanelElement = 0;
    static constexpr int32_t ButtonElements[5] = {7, 13, 16, 19, 22};
    static constexpr int32_t QuitQuestionText = 770, YesText = 26, NoText = 27;
    static constexpr int32_t WeaponsTab = 4, BagTab = 0;
    static constexpr const char* ChangeLevelName = "a03";
    static constexpr const char* MenuMusic = "m_map";
    static constexpr float ClosedOffset = -150.0f;
    static constexpr uint32_t BackdropColour = 0x88000000u;
    // The highlight: NoHighlight, a button 0 to 4, or ClearHighlight (the keyboard went away).
    static constexpr int32_t NoHighlight = -1;
    static constexpr int32_t ClearHighlight = 5;

    PauseMenu() : Menu(Id, LevelIndex) {}
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // Any state change cancels the quit question.
    void SetState(int32_t state) override;
    // -1 previous, +1 next, 0 confirm; returns the direction.
    static int32_t HandleKey(int32_t direction);
    // Called by the tutorial prompts before they update the hub; it does nothing.
    static void TutorialHook() {}
    // Fills the rectangle of the menu's panel element (page units doubled) with the backdrop.
    static void FillPanel(const Menu& menu, int32_t element = PanelElement);
    // The hub's page under a screen opened over it (the extras, the browser), its sprite
    // bank entry flushed.
    static void DrawBelow(int32_t x, int32_t y);
    static constexpr int32_t BelowSpriteEntry = 1;

    float slideOffset = ClosedOffset;
    float slideTarget = 0;
    bool IsQuitPending() const { return quitPending; }

    // The key state, shared with the key handler for the whole run.
    static inline int32_t highlight = NoHighlight;
    static inline int32_t previousHighlight = NoHighlight;
    static inline bool confirmRequest = false;
    static inline bool moved = false;

private:
    void FollowHighlight();
    // Runs one clicked element's action; false when the remaining events are ignored.
    bool HandleEvent(GuiElement* clicked);
    void Resume();
    static void SetInventoryTab(int32_t tab);
    bool quitPending = false;
};
