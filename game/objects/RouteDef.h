#pragma once
// A route over the path network (type "RouteDef").
#include "world/Entity.h"

class RouteDef : public Entity {
public:
    explicit RouteDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
