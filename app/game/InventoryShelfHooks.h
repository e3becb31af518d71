#pragma once
// The game's side of the inventory menu's shelves: the player's level, health, horse, outfit and
// weapon slots, the host's free-cash offer, the store's products and the offer-viewed tracking
// event. Installed and taken out with the HUD widgets' hooks.
void InstallInventoryShelfFacts();
void RemoveInventoryShelfFacts();
