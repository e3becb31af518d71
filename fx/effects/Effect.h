#pragma once
// A placed effect (type "effect").
#include "world/WorldObject.h"

class Effect : public WorldObject {
public:
    explicit Effect(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
