#pragma once
// An area with fog settings of its own (type "fogarea").
#include "world/WorldObject.h"

class FogArea : public WorldObject {
public:
    explicit FogArea(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
