#pragma once
// The extras hub: achievements, credits and help, and a back button. It shows the host's ad
// banner while open and can be driven by hardware keys: three buttons take the key highlight.
#include "gui/Menu.h"

class ExtrasMenu : public Menu {
public:
    static constexpr int32_t Id = 21;
    static constexpr int32_t LevelIndex = 28;
    enum : int32_t { AchievementsText = 683, CreditsText = 45, HelpText = 44 };
    // The three key-driven buttons, in selection order.
    static constexpr int32_t ButtonElements[3] = {12, 15, 18};
    static constexpr int32_t PanelElement = 0;
    static constexpr uint32_t BackdropColour = 0x88000000u;
    enum : int32_t { AchievementsTracking = 13724, CreditsTracking = 13725, HelpTracking = 19465 };
    // The key selection: a button, NoSelection, or TouchSelection (touch took it away).
    static constexpr int32_t NoSelection = -1;
    static constexpr int32_t TouchSelection = 3;

    ExtrasMenu() : Menu(Id, LevelIndex) {}
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // -1 up, +1 down, 0 confirm.
    static void OnKey(int32_t direction);

    // The key state, shared with the key handler for the whole run.
    static inline int32_t keySelection = NoSelection;
    static inline int32_t previousSelection = NoSelection;
    static inline bool keyMoved = false;
    static inline bool confirmRequest = false;

private:
    void FollowKeySelection();
};
