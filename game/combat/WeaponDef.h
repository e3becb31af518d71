#pragma once
// The definition of a weapon (type "WeaponDef").
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <cstdint>
#include <vector>

class WeaponDef : public Entity {
public:
    explicit WeaponDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }
    bool HasAimModel() const { return hasAimModel; }
    // Per frame while the player aims with the weapon.
    void RenderAimModel() { ++aimRenderCount; }
    uint32_t GetAimRenderCount() const { return aimRenderCount; }

    bool hasAimModel = false;
    // The character's model nodes a swing's trail runs between, by trail id (melee weapons of
    // type 5), and the trail definitions that the trail events' values pick.
    struct TrailNodes {
        int32_t id;
        PooledString nodeA;
        PooledString nodeB;
    };
    std::vector<TrailNodes> trailNodes;
    std::vector<const Entity*> trailDefinitions;

    static inline int32_t typeIndex = 0;

private:
    uint32_t aimRenderCount = 0;
};
