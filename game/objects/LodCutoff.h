#pragma once
// The level-of-detail distances and the draw cutoff of a model (type "LodCutoff"), which the
// objects that make models apply to them.
#include "world/Entity.h"
#include "world/ModelLodSource.h"

class LodCutoff : public Entity, public ModelLodSource {
public:
    static constexpr int SwitchCount = 3;

    explicit LodCutoff(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    // Each switch distance above 0 replaces the model's; a cutoff of 0 lets the model be drawn
    // at any distance, a negative one takes the level's default cutoff.
    void Apply(ModelInstance* instance) const override;

    float GetLod2() const { return lod2; }
    float GetLod3() const { return lod3; }
    float GetLod4() const { return lod4; }
    float GetCutoff() const { return cutoff; }

    float lod2 = 0.0f;
    float lod3 = 0.0f;
    float lod4 = 0.0f;
    float cutoff = 0.0f;
};
