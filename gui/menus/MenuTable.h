#pragma once
// The game's menus as the menu stack builds them at start: one of each, in the fixed order in
// which their pages are built and their texts refreshed; given to InterfaceManager::LoadLevels.
#include "gui/Menu.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<Menu>> BuildMenuTable();
