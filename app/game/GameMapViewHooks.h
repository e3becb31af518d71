#pragma once
// The game's side of the world map: the gameplay state's tutorial mode, which hides the trip
// markers, and its selected campsite, which a campsite tapped on the map becomes. Installed and
// removed with the player's hooks.
void InstallMapViewHooks();
void RemoveMapViewHooks();
