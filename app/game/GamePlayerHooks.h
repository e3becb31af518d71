#pragma once
// The game's side of the player's level-up: the gameplay state's level-up screen, the common
// save, the "PlayerLevelUp" timer and the tracking queue. Game::Init installs them in the
// player's hooks and Game::Shutdown takes them out again; the player's other hooks are left as
// they are.
void InstallPlayerLevelUpHooks();
void RemovePlayerLevelUpHooks();
// Getting the player off its vehicle through the player controller; installed and removed with
// the level-up hooks.
void InstallPlayerRidingHooks();
void RemovePlayerRidingHooks();
// The gameplay state's side of the player's death: its focus target and its hint ticker.
void InstallPlayerHitHooks();
void RemovePlayerHitHooks();
