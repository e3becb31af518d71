#pragma once
// A shop item card's layout as the card reads it: scroll panels where the card clears, groups
// where it adds texts and buttons, its action buttons, and sprites for every other element
// (frames as given, no animation). For tests, benchmarks and demo content.
#include <cstdint>
#include <map>
#include <vector>

// frames: the layout frame of chosen sprite elements (0 for the others).
std::vector<uint8_t> BuildItemCardLayout(const std::map<int32_t, int16_t>& frames = {});
