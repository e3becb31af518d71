#pragma once
// The settings that the plants of one kind share (type "PlantDef"): the models shown while full
// and while empty, the item a harvest gives, how regrowing plants take part and regrow, and,
// for unique plants, how many of them are full now and the most that ever were. Unique plants
// keep the number of their item in the world and in the inventory constant.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "world/Entity.h"

#include <cstdint>

class DecoDef;
class ItemDef;

class PlantDef : public Entity {
public:
    explicit PlantDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    const PooledString* GetTypeName() const override;
    // The models, the item and the switches; a unique plant's template reads neither the
    // reload time nor the probability. Links to objects of the wrong type are dropped (logged).
    void LoadProperties() override;
    // The full count, then the full maximum.
    int Save(WritableStream& stream) override;
    // False (logged, nothing applied) when the record is cut short or a count is below 0.
    bool Load(Stream& stream) override;

    const DecoDef* fullDeco = nullptr;  // not owned
    const DecoDef* emptyDeco = nullptr; // not owned
    int32_t reloadTime = 0;
    // The percent chance, at load, that a regrowing plant takes part.
    float fullProbability = 0.0f;
    ItemDef* item = nullptr; // not owned
    bool onlyOne = false;
    // Unique plants of this template that are full now, and the most that were.
    int32_t fullCount = 0;
    int32_t fullMaximum = 0;
    bool showOnMinimap = true;
    bool hasCollision = false;
    Vec3 collisionBox;
    PooledString lootSound;
};
