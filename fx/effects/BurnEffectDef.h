#pragma once
// The definition of a burn effect (type "BurnEffectDef"): ribbons stretched between pairs of
// the burning model's dummies ("trails") and particle effects on further dummies
// ("particles"). Linked from character and vehicle definitions by "BurnEffect".
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <vector>

class ParticleEffectPool;
class TrailDef;

class BurnEffectDef : public Entity {
public:
    struct TrailEntry {
        const TrailDef* trailDef = nullptr; // not owned
        PooledString dummy0;
        PooledString dummy1;
    };
    struct ParticleEntry {
        ParticleEffectPool* pool = nullptr; // not owned
        PooledString dummy;
    };

    explicit BurnEffectDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // Once: later calls do nothing.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    std::vector<TrailEntry> trailEntries;
    std::vector<ParticleEntry> particleEntries;
    bool loaded = false;
};
