#pragma once
// What a character does at a wait (type "pathActivity").
#include "world/Entity.h"

class PathActivity : public Entity {
public:
    explicit PathActivity(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
