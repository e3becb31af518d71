#pragma once
// A volume in which the player is offered an interaction (type "InteractionTrigger").
#include "world/WorldObject.h"

class InteractionTrigger : public WorldObject {
public:
    explicit InteractionTrigger(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}
};
