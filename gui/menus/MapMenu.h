#pragma once
// The world map with its markers: the page's map view, which the menu owns the touch handling
// of. A tapped campsite or trip trigger shows its text; while a marker text is shown the view
// takes no touches.
#include "gui/menus/Menu.h"

#include <string>

class Entity;
class GuiMapView;

class MapMenu : public Menu {
public:
    static constexpr int32_t Id = 4;
    static constexpr int32_t LevelIndex = 4;
    // How the map opens.
    enum ZoomMode : int32_t { FitZoom = 0, QuestZoom = 1, HalfZoom = 2 };

    MapMenu() : Menu(Id, LevelIndex) {}

    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void SetState(int32_t state) override;

    // The page's first map view, or null.
    GuiMapView* GetMapView() const;
    void ShowMarkerText(const char* text, Entity* object);
    void HideMarkerText();
    bool IsMarkerTextShown() const { return markerTextShown; }
    const std::string& GetMarkerText() const { return markerText; }
    Entity* GetMarkerObject() const { return markerObject; }
    // A departing object is no longer the marker text's.
    void ForgetObject(const Entity* object) {
        if (markerObject == object) markerObject = nullptr;
    }
    bool IsRouteActive() const;
    void SetRouteActive(bool on);

    ZoomMode zoomMode = FitZoom;

private:
    bool markerTextShown = false;
    std::string markerText;
    Entity* markerObject = nullptr; // not owned
};
