#pragma once
// The player's controller: input, HUD and the controlled player. Constructing it makes it the
// player controller; the pointer is cleared when it goes. Input and HUD come with the player.
#include "engine/core/InstanceHolder.h"

class PlayerController : public InstanceHolder<PlayerController> {
public:
    virtual ~PlayerController() = default;
};

// Tears the player controller down, when there is one; the pointer is null afterwards. Safe to
// call twice (the gameplay state and the world both do).
void DestroyPlayerController();
