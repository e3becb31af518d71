#pragma once
// The title screen: starts one of the two playable areas, opens the options, the level select
// and the achievements, and deletes the saved progress.
#include "gui/Menu.h"

class GuiElement;

class TitleMenu : public Menu {
public:
    static constexpr int32_t Id = 0;
    static constexpr int32_t LevelIndex = 0;
    // Button text ids.
    enum : int32_t {
        StartRanchText = 20,
        StartTownText = 655,
        OptionsText = 22,
        DeleteSavesText = 654,
        LevelSelectText = 19,
        AchievementsText = 683,
    };
    static constexpr const char* RanchLevel = "a04";
    static constexpr const char* TownLevel = "a06";
    static constexpr int32_t OptionsTrackingValue = 4275;

    TitleMenu() : Menu(Id, LevelIndex) {}
    // Running for the step that deleted the saves, else Finished.
    int32_t Update(int32_t dtMs) override;
    // Entering and returning also show the delete button again.
    void SetState(int32_t state) override;

private:
    GuiElement* hiddenButton = nullptr;
};
