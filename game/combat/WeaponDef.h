#pragma once
// The definition of a weapon (type "WeaponDef").
#include "world/Entity.h"

#include <cstdint>

class WeaponDef : public Entity {
public:
    explicit WeaponDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }
    bool HasAimModel() const { return hasAimModel; }
    // Per frame while the player aims with the weapon.
    void RenderAimModel() { ++aimRenderCount; }
    uint32_t GetAimRenderCount() const { return aimRenderCount; }

    bool hasAimModel = false;

    static inline int32_t typeIndex = 0;

private:
    uint32_t aimRenderCount = 0;
};
