#pragma once
// The game's side of the HUD widgets and the shop cards: what the hint ticker reads of the
// quests, the inventory and the player, the inventory facts of the item cards, and the minimap
// that the first player controller asks for. Installed with the player's hooks and taken out
// with them.
void InstallHudWidgetHooks();
void RemoveHudWidgetHooks();
