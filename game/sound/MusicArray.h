#pragma once
// A list of music pieces (type "MusicArray").
#include "world/Entity.h"

class MusicArray : public Entity {
public:
    explicit MusicArray(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
