#pragma once
// An invisible piece of collision (type "collision"): a box of the object's size or a mesh from
// a collision geometry file. Its flags say what it blocks: everything, with an impact material,
// or only the movers its filters name. It lives in the collision world alone.
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>

class CollisionBody;
class CollisionObject;

class Collider : public WorldObject {
public:
    static constexpr int32_t ShapeBox = 0;

    explicit Collider(const LevelTypeDesc* typeRecord = nullptr);
    ~Collider() override;

    void LoadProperties() override;
    // Also switches the collision object.
    void SetEnabled(bool enable) override;
    // A collider that can move (parented or clip-driven) leaves the static structures at its
    // first synchronisation and follows its transform from then on.
    void SyncSceneNode(int flag) override;

    // Null for a mesh that could not be loaded.
    const CollisionObject* GetCollisionObject() const { return object; }
    int32_t GetShape() const { return shape; }

    // The flags of an impact material index; plain solid outside the table.
    static uint32_t ImpactMaterialFlags(int32_t index);

private:
    void ReleaseCollision();
    // The object's transform, or the defaults without one.
    void PlaceObject();
    // The box flags from the filters, or from the impact material and climbing.
    uint32_t ReadBoxFlags() const;

    int32_t shape = ShapeBox;
    CollisionObject* object = nullptr;
    std::unique_ptr<CollisionBody> box;
    bool meshFromCache = false;
};
