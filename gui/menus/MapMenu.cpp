#include "gui/menus/MapMenu.h"

#include "gui/GuiMapView.h"

GuiMapView* MapMenu::GetMapView() const {
    return static_cast<GuiMapView*>(FindElementOfType(GuiElement::MapViewType));
}

void MapMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering) return;
    HideMarkerText();
    GuiMapView* view = GetMapView();
    if (!view) return;
    view->owner = this;
    if (zoomMode == QuestZoom)
        view->CenterOnActiveQuest();
    else if (zoomMode == HalfZoom)
        view->CenterHalfZoom();
    else
        view->ZoomToFit();
}

int32_t MapMenu::Update(int32_t dtMs) {
    const int32_t result = Menu::Update(dtMs);
    if (!markerTextShown)
        if (GuiMapView* view = GetMapView()) view->HandleTouch();
    return result;
}

void MapMenu::Draw(int32_t x, int32_t y) {
    if (GuiMapView* view = GetMapView()) view->tint = 0xFFFFFFFFu;
    Menu::Draw(x, y);
}

void MapMenu::ShowMarkerText(const char* text, Entity* object) {
    markerTextShown = true;
    markerText = text ? text : "";
    markerObject = object;
}

void MapMenu::HideMarkerText() {
    markerTextShown = false;
    markerText.clear();
    markerObject = nullptr;
}

bool MapMenu::IsRouteActive() const {
    const GuiMapView* view = GetMapView();
    return view && view->routeActive;
}

void MapMenu::SetRouteActive(bool on) {
    if (GuiMapView* view = GetMapView()) view->routeActive = on;
}
