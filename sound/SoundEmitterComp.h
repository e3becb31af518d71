#pragma once
// A sound attached to a component template (type "soundEmitterComp"): its name, loop flag, near
// volume and near and far distances.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

class SoundEmitterComp : public Entity {
public:
    explicit SoundEmitterComp(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    PooledString sound;
    bool loop = false;
    float nearVolume = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
};
