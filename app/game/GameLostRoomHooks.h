#pragma once
// The gameplay state's side of the lost-room doors: cinematic mode, the fade and the fast-travel
// menu. Installed and removed with the player's hooks.
void InstallLostRoomHooks();
void RemoveLostRoomHooks();
