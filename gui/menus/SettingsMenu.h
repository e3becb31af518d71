#pragma once
// The debug settings and cheats: the frame counter, saved progress, achievements, quests, hints,
// reminders and the pricing service. Its buttons swap their label between the two states of a
// switch. Without the debug-menus setting only the way back works. The menu plays no sounds.
#include "gui/Menu.h"

#include <cstdint>

class GuiElement;

class SettingsMenu : public Menu {
public:
    static constexpr int32_t Id = 15;
    static constexpr int32_t LevelIndex = 11;
    // Page elements the menu keeps hidden whatever its layout says.
    static constexpr int32_t HiddenElements[] = {10, 5, 14, 3, 4, 7};
    static constexpr int32_t SwapAText = 638, SwapBText = 639;
    static constexpr int32_t FrameCounterText = 609;
    static constexpr int32_t LevelSelectText = 4;
    static constexpr int32_t DeleteSavesText = 626;
    static constexpr int32_t StopText = 724;
    static constexpr int32_t QuestsLockedText = 710, QuestsUnlockedText = 711;
    static constexpr int32_t UnlockAchievementsText = 2122;
    static constexpr int32_t NearAchievementsText = 2123;
    static constexpr int32_t AchievementProgressText = 2124;
    static constexpr int32_t ReminderTestText = 2126;
    static constexpr int32_t HintLaterText = 2127, HintNowText = 2128;
    static constexpr int32_t ProductionPricingText = 2144, BetaPricingText = 2145;
    // The pricing cache of the save folder, fetched again from the chosen service.
    static constexpr const char* PricingCacheFile = "dynamic_pricing_cache";

    SettingsMenu() : Menu(Id, LevelIndex) {}

    int32_t Update(int32_t dtMs) override;

    // The debug switch that adds the selected achievement's progress line to the browser.
    static inline uint8_t achievementProgress = 0;

private:
    // Applies one clicked element; false ends the step's events.
    bool HandleEvent(GuiElement* clicked);
};
