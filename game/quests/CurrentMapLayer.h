#pragma once
// The map layer whose minimap image the level shows: the quest system sets it when a quest loads
// a quest level and sets it back to 0 when the player returns.
#include <cstdint>

int32_t GetCurrentMapLayer();
void SetCurrentMapLayer(int32_t layer);
