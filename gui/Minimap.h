#pragma once
// The HUD's map of the player's surroundings. The player controller creates it, which makes it
// the minimap; the pointer is cleared when it goes. Drawing comes with the HUD code.
#include "engine/core/InstanceHolder.h"

class Minimap : public InstanceHolder<Minimap> {};
