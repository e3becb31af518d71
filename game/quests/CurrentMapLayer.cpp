/*
 * Stores one layer number for all callers; any value is taken unchecked.
 */
#include "game/quests/CurrentMapLayer.h"

namespace {

int32_t currentMapLayer = 0;

} // namespace

int32_t GetCurrentMapLayer() {
    return currentMapLayer;
}

void SetCurrentMapLayer(int32_t layer) {
    currentMapLayer = layer;
}
