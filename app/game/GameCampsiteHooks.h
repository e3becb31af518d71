#pragma once
// The gameplay state's side of the campsites: cinematic mode, the fade, the HUD mode, the
// campsite menu and the deferred progress save. Installed and removed with the player's hooks.
void InstallCampsiteHooks();
void RemoveCampsiteHooks();
