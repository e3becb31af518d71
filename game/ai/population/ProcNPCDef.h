#pragma once
// One entry of a population area (type "procNPCDef"): the character definition to spawn, its
// share of the draws in percent and the most of its characters alive at once, counted over every
// area that lists the entry.
#include "world/Entity.h"

#include <cstdint>

class NPCDef;

class ProcNPCDef : public Entity {
public:
    explicit ProcNPCDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // "Item" (a link to an "NPCDef"; anything else leaves the entry without a definition, which
    // never spawns), "spawnPgt" and "maxItems". The Entity's own properties are not read.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    // Whether another character of the entry may come alive.
    bool HasRoom() const { return definition != nullptr && liveCount < maxItems; }

    const NPCDef* definition = nullptr;
    float spawnPercent = 0.0f;
    int32_t maxItems = 0;
    int32_t liveCount = 0;
};
