#pragma once
// Resting at a campsite: rest until day or night, walk to another campsite of the level, travel
// to the other area, save, or leave the camp. Every choice but the area travel closes the menus
// and hands a campsite its rest sequence's next state.
#include "gui/Menu.h"

class GuiButton;

class CampsiteMenu : public Menu {
public:
    static constexpr int32_t Id = 12;
    static constexpr int32_t LevelIndex = 14;
    // Scroll panels and their containers of the run-time buttons.
    static constexpr int32_t CampsitePanel = 9, CampsiteContainer = 10;
    static constexpr int32_t AreaPanel = 4, AreaContainer = 5;
    static constexpr int32_t RestPanel = 2, RestContainer = 3;
    // Button styles.
    static constexpr int32_t CampsiteFace = 1063, CampsitePressed = 1477;
    static constexpr int32_t ActionFace = 1396, ActionPressed = 1405;
    // Texts: the area buttons from the first area and elsewhere, rest by day and at night, save.
    static constexpr int32_t ToSecondAreaText = 655, ToFirstAreaText = 656;
    static constexpr int32_t RestDayText = 694, RestNightText = 695;
    static constexpr int32_t SaveText = 625;
    // The level index of the first area and its travel targets.
    static constexpr int32_t FirstAreaLevel = 1;
    static constexpr const char* SecondAreaName = "A06";
    static constexpr const char* FirstAreaName = "A04";
    // The area button shows above this 0-based player level.
    static constexpr int32_t AreaTravelMinLevel = 2;

    CampsiteMenu() : Menu(Id, LevelIndex) {}

    void SetState(int32_t state) override;
    int32_t Update(int32_t dtMs) override;

    GuiButton* GetAreaButton() const { return areaButton; }
    GuiButton* GetRestButton() const { return restButton; }

private:
    void RebuildButtons();
    // Pop, then close all (which wins), and the campsite in use gets the state.
    void CloseWith(int32_t restState);
    // True when the event closed the menus.
    bool HandleEvent(GuiElement* clicked);
    bool TravelToCampsite(int32_t textId);

    GuiButton* areaButton = nullptr; // the page's, not owned
    GuiButton* restButton = nullptr; // the page's, not owned
};
