#pragma once
// A source of procedural non-player characters (type "procNPC").
#include "world/WorldObject.h"

class ProcNPC : public WorldObject {
public:
    explicit ProcNPC(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
