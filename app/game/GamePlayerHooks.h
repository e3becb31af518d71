#pragma once
// The game's side of the player: which save pass runs and whether the common data is still to
// be loaded for the first time in this run, the starting loot, the inventory's and the
// controller's records, the "PlayerLevelUp" timer; at a level-up the gameplay state's level-up
// screen, the common save, the timer's seconds and the tracking queue; and each step the play
// time toward the next level-up and the fire control's touch. Game::Init installs them in the
// player's hooks and Game::Shutdown takes every one out again.
void InstallPlayerHooks();
void RemovePlayerHooks();
