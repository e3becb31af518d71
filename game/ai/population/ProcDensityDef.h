#pragma once
// A density entry of a scatter area (type "procDensityDef"): the prop kind to place and its
// share of the area's props.
#include "world/Entity.h"

#include <cstdint>

class ProcItem;

class ProcDensityDef : public Entity {
public:
    explicit ProcDensityDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // "Item" (an object id, resolved in the current level; anything but a prop kind gives none)
    // and "Chance" (percent).
    void LoadProperties() override;
    void Update(uint32_t) override {}
    const PooledString* GetTypeName() const override;

    // The item's chance fraction becomes this entry's chance.
    void ApplyChance() const;

    ProcItem* item = nullptr;
    float chance = 0.0f;
};
