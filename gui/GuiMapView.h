#pragma once
// The world map of the map menu, placed over its scroll panel. It keeps its box only; the map
// drawing comes with the map menu.
#include "gui/GuiElement.h"

class GuiMapView : public GuiElement {
public:
    explicit GuiMapView(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex)
        : GuiElement(MapViewType, layout, recordIndex) {}

    void SetGeometry(float x, float y, float width, float height) override {
        rect = {x, y, x + width, y + height};
    }
};
