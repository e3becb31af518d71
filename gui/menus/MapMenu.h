#pragma once
// The world map with its markers: the page's map view, which the menu draws itself under the
// page and owns the touch handling of. A tapped campsite or trip trigger shows its text in a
// panel; confirming it rests at the current campsite or loads the trigger's level. The map also
// opens the quest log and the inventory and asks whether to stop the current quest.
#include "gui/Menu.h"

#include <string>

class Entity;
class GuiMapView;

class MapMenu : public Menu {
public:
    static constexpr int32_t Id = 4;
    static constexpr int32_t LevelIndex = 4;
    // How the map opens.
    enum ZoomMode : int32_t { FitZoom = 0, QuestZoom = 1, HalfZoom = 2 };
    // Page elements by number.
    enum : int32_t {
        MapViewElement = 1,
        StopQuestElement = 4,
        InventoryElement = 7,
        QuestLogElement = 10,
        CloseElement = 11,
        BackElement = 14,
        PanelElementA = 17,
        MarkerScrollElement = 21,
        MarkerTextContainer = 22,
        PanelElementB = 23,
        ConfirmElement = 26,
    };
    // Event text ids.
    enum : int32_t {
        DebugText = 609,
        LevelSelectText = 4,
        ChangeLevelText = 12,
        CancelText = 27,
        ConfirmText = 26,
        StopQuestionText = 758,
        YesText = 26,
        NoText = 27,
        CampsiteText = 645,
        CampsiteOtherText = 644,
    };
    static constexpr int32_t QuestLogTracking = 4267;
    static constexpr int32_t InventoryTab = 0;
    static constexpr const char* ChangeLevelName = "a03";
    static constexpr const char* MenuMusic = "m_map";
    static constexpr float PauseSlideTarget = -150.0f;
    static constexpr uint32_t PanelBackdrop = 0x88000000u;

    MapMenu() : Menu(Id, LevelIndex) {}

    void CreatePage() override;
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void SetState(int32_t state) override;

    // The page's first map view, or null.
    GuiMapView* GetMapView() const;
    // The stop button, the close or back button, the view's owner and zoom, the closed panel.
    void RefreshMap();
    // The map view's tap: the text in the panel; the marker is a trip trigger or null.
    void ShowMarkerText(const char* text, Entity* object);
    void HideMarkerText();
    // The tutorial: centres the map on the quest that can be taken and starts it from there.
    void FocusActiveQuest();
    void DrawMapMarkers();
    bool IsMarkerTextShown() const { return markerTextShown; }
    const std::string& GetMarkerText() const { return markerText; }
    Entity* GetMarkerObject() const { return markerObject; }
    // A departing object is no longer the marker text's.
    void ForgetObject(const Entity* object) {
        if (markerObject == object) markerObject = nullptr;
    }
    void ForgetMarkerObject() { markerObject = nullptr; }
    bool IsRouteActive() const;
    void SetRouteActive(bool on);
    bool IsStopQuestionOpen() const { return stopQuestionOpen; }

    ZoomMode zoomMode = FitZoom;
    // Set by the tutorial prompts: the map clears the first every update, the second when it
    // leaves or hides.
    bool tutorialFlagA = false;
    bool tutorialFlagB = false;

private:
    // The panel's elements are shown only for their own update and draw.
    static constexpr int32_t PanelElements[4] = {PanelElementA, MarkerScrollElement, PanelElementB,
                                                 ConfirmElement};
    void SetVisible(int32_t element, bool visible) const;
    void UpdatePanel(int32_t dtMs);
    void DrawPanel(int32_t x, int32_t y);
    void ClosePanel();
    void AnswerStopQuestion();
    // False when the update ends at this event.
    bool HandleMapEvent(GuiElement* clicked);
    void HandlePanelEvent(GuiElement* clicked);
    void ConfirmMarker();
    static bool IsCampsiteText(const std::string& text);

    bool markerTextShown = false;
    bool leaving = false;
    bool stopQuestionOpen = false;
    std::string markerText;
    Entity* markerObject = nullptr; // not owned
};
