#pragma once
// The inventory menu's layout as the menu reads it: scroll panels with the group that takes
// their texts and buttons where the menu adds content, the item list and the upgrade grid
// (single-select lists), the back, close and info box buttons, and sprites for every other
// record. For tests, benchmarks and demo content.
#include <cstdint>
#include <vector>

std::vector<uint8_t> BuildInventoryMenuLayout();
