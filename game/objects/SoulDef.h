#pragma once
// The look and sound of the souls (type "SoulDef"): the effect that follows a soul in flight,
// the effect played at the player when it is collected, the ribbon trail behind it with its
// half-width, and the sounds of setting off and of collection. The level's entity named
// "SoulDef" is the one the soul pool uses.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

class Effect;
class TrailDef;

class SoulDef : public Entity {
public:
    explicit SoulDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // The three links resolve among the level's entities; one that names no object of its kind
    // is none.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    const Effect* travelEffect = nullptr;
    const Effect* impactEffect = nullptr;
    const TrailDef* trail = nullptr;
    float trailWidth = 0.0f;
    PooledString collectSound;
    PooledString travelSound;
};
