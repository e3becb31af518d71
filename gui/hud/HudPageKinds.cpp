/*
 * Registers, per layout record type, the function that builds the map view or the puzzle board,
 * and clears both entries again on removal.
 */
#include "gui/hud/HudPageKinds.h"

#include "gui/GuiPageKinds.h"
#include "gui/InterfaceLevel.h"
#include "gui/hud/GuiMapView.h"
#include "gui/hud/GuiPuzzleBoard.h"

namespace {

// Gives each element class a plain function of one signature; the caller receives a newly
// allocated object.
template <class Element>
GuiElement* Make(const InterfaceLevel* layout, int32_t record) {
    return new Element(layout, record);
}

} // namespace

void InstallHudPageKinds() {
    GuiPageKinds::Set(InterfaceLevel::MapViewRecord, Make<GuiMapView>);
    GuiPageKinds::Set(InterfaceLevel::PuzzleBoardRecord, Make<GuiPuzzleBoard>);
}

void RemoveHudPageKinds() {
    GuiPageKinds::Set(InterfaceLevel::MapViewRecord, nullptr);
    GuiPageKinds::Set(InterfaceLevel::PuzzleBoardRecord, nullptr);
}
