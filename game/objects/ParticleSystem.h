#pragma once
// A placed particle system (type "ParticleSystem").
#include "world/WorldObject.h"

#include <cstdint>

class ParticleSystem : public WorldObject {
public:
    explicit ParticleSystem(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
