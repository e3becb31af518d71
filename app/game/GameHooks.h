#pragma once
// Every port and hook set the game installs into the layers below it, in one ordered table:
// Game::Init installs them forward before it makes its singletons, and Game::Shutdown removes
// them backward once the states, the world and the menus that call them are gone.
void InstallGameHooks();
void RemoveGameHooks();
