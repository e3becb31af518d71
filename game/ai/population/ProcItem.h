#pragma once
// A scattered prop of a procedural area (type "procItem").
#include "world/WorldObject.h"

class ProcItem : public WorldObject {
public:
    explicit ProcItem(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
