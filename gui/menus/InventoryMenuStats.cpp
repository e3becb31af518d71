// Stand-in bodies until the stat bars and the upgrade grid land.
#include "gui/menus/InventoryMenu.h"

void InventoryMenu::SetupStatBars() {}
void InventoryMenu::BuildUpgradeGrid() {}
void InventoryMenu::UpdateWeaponTab() {}
void InventoryMenu::UpdateHorseTab() {}
void InventoryMenu::UpdateUpgradeSelection() {}
void InventoryMenu::DrawUpgradeConnectors() {}
void InventoryMenu::DrawWeaponBars() {}
void InventoryMenu::DrawHorseBars() {}
