#pragma once
// One racer of a race (type "RaceMember"): the template its rider is spawned from and the
// template of its mount. Traveller groups name their pairs the same way.
#include "world/Entity.h"

class RaceMember : public Entity {
public:
    explicit RaceMember(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    const PooledString* GetTypeName() const override;
    // "Driver" and "Vehicle", resolved through the level's entity table; no base reading.
    void LoadProperties() override;

    Entity* driver = nullptr;
    Entity* vehicle = nullptr;
};
