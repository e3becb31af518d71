// The tutorial prompts' side of the world map: the prompts that teach the map refresh it, switch
// on its tutorial flags, centre it on the active quest and draw its markers above their dim.
#include "app/game/GameTutorialServices.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MapMenu.h"

namespace {

MapMenu* TheMapMenu() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<MapMenu>() : nullptr;
}

} // namespace

void GameTutorialServices::RefreshMap(bool updateOnce) {
    MapMenu* map = TheMapMenu();
    if (!map) return;
    map->RefreshMap();
    if (updateOnce) map->Update(0);
}

void GameTutorialServices::EnterMapTutorial() {
    MapMenu* map = TheMapMenu();
    if (!map) return;
    map->tutorialFlagA = true;
    map->tutorialFlagB = true;
    map->Update(0);
    map->RefreshMap();
}

void GameTutorialServices::FocusActiveQuest() {
    if (MapMenu* map = TheMapMenu()) map->FocusActiveQuest();
}

void GameTutorialServices::DrawMapMarkers() {
    if (MapMenu* map = TheMapMenu()) map->DrawMapMarkers();
}
