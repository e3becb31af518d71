#pragma once
// The game's side of the HUD's buttons: the gameplay state's hint, tutorial mode and menus, the
// host's back and menu keys and the promotion screen. InstallPlayerHooks installs them in the
// controller's button hooks and RemovePlayerHooks takes them out again.
void InstallHudButtonHooks();
void RemoveHudButtonHooks();
