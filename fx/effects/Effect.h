#pragma once
// The definition of a spawnable effect (type "effect"): an optional pooled model with its
// materials and animation, an impact sound and an optional particle template. It does nothing
// by itself; the effect manager plays copies of it.
#include "engine/core/PooledString.h"
#include "world/WorldObject.h"

#include <vector>

class MaterialSource;
class ParticleEffectPool;

class Effect : public WorldObject {
public:
    explicit Effect(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    // A placed effect object never changes on its own.
    void Update(uint32_t) override {}
    const PooledString* GetTypeName() const override;

    const PooledString& GetModelName() const { return modelName; }
    const PooledString& GetAnimName() const { return animName; }
    // Entry i dresses the model's material slot i; a single entry dresses all. Entries may be
    // null.
    const std::vector<MaterialSource*>& GetMaterials() const { return materials; }

    bool useLoop = false;
    bool isImpostor = false;
    PooledString modelName;
    PooledString animName;
    std::vector<MaterialSource*> materials;
    Entity* light = nullptr; // not owned
    PooledString impactSoundLabel;
    ParticleEffectPool* particlePool = nullptr; // not owned
};
