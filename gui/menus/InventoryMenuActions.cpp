// Stand-in bodies until the item actions land.
#include "gui/menus/InventoryMenu.h"

void InventoryMenu::ServePendingRequest() {}
