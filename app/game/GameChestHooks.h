#pragma once
// The game's side of the level's chests: the lock-puzzle menu with a chest's settings and the
// puzzle's success flag, both on the gameplay state. Installed and removed with the player's
// hooks.
void InstallChestHooks();
void RemoveChestHooks();
