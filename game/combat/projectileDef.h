#pragma once
// The definition of a projectile (type "projectileDef"); its trail and impact effect are "none"
// until its properties name them.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

class projectileDef : public Entity {
public:
    explicit projectileDef(const LevelTypeDesc* typeRecord = nullptr)
        : Entity(typeRecord), trailName("none"), impactEffectName("none") {}

    PooledString trailName;
    PooledString impactEffectName;
};
