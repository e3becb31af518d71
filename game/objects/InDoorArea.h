#pragma once
// An indoor space (type "inDoorArea"): a box, given by the World from the area's placement,
// inside which the fog of its "fog" object applies.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>

struct AxisBox {
    Vec3 min;
    Vec3 max;
    // min <= coordinate <= max on all three axes.
    bool Contains(const Vec3& point) const;
};

class InDoorArea : public WorldObject {
public:
    explicit InDoorArea(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // Reads the state properties and resolves the "fog" link in the current level.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    void SetBounds(const AxisBox& box) { bounds = box; }
    const AxisBox& GetBounds() const { return bounds; }
    Entity* GetLinkedObject() const { return fogObject; }
    void SetLinkedObject(Entity* object) { fogObject = object; }

private:
    AxisBox bounds{};
    Entity* fogObject = nullptr;
};
