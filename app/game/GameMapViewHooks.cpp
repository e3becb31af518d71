/*
 * Gives the world map its two links to the gameplay state, a query and a selection.
 */
#include "app/game/GameMapViewHooks.h"

#include "app/game/GS_GamePlay.h"
#include "game/objects/Campsite.h"
#include "gui/hud/GuiMapView.h"

namespace {

bool TutorialMode() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0;
}

// An entity that is not a campsite, or a null one, clears the selection, because dynamic_cast then
// gives null.
void SelectCampsite(Entity* campsite) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->campsite = dynamic_cast<Campsite*>(campsite);
}

} // namespace

void InstallMapViewHooks() {
    GuiMapView::hooks = {TutorialMode, SelectCampsite};
}

void RemoveMapViewHooks() {
    GuiMapView::hooks = {};
}
