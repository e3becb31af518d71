#pragma once
// The base of everything solid in the collision world: the transform, the bounds and bounding
// sphere derived from it, the bits the queries filter on and the tests the queries call.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionTriangle.h"

#include <cstdint>

class CollisionWorld;
struct CollisionHit;
struct CollisionQuery;

class CollisionObject {
public:
    // Shape type bits that a query's type mask selects.
    static constexpr uint32_t TypeBox = 0x1;
    static constexpr uint32_t TypeMesh = 0x2;
    // Dirty bits: which parts of the transform changed since the last Update.
    static constexpr uint32_t DirtyPosition = 0x1;
    static constexpr uint32_t DirtyRotation = 0x2;
    static constexpr uint32_t DirtyScale = 0x4;
    static constexpr uint32_t DirtyAll = 0xFFFF;
    // Setter values this close to the stored ones count as unchanged.
    static constexpr float SetterTolerance = 5e-5f;

    CollisionObject() = default;
    CollisionObject(const CollisionObject&) = delete;
    CollisionObject& operator=(const CollisionObject&) = delete;
    virtual ~CollisionObject() = default;

    // Marks everything dirty and recomputes.
    virtual void Refresh() {}
    virtual void UpdateIfDirty() {}
    virtual void DebugDraw() {}
    virtual void SetPosition(const Vec3& p);
    virtual void SetRotation(const Quat& q);
    // Ignored when a component is near zero.
    virtual void SetScale(const Vec3& s);
    // Recomputes the derived fields from the dirty bits and clears them.
    virtual void Update() {}
    // The nearest accepted point of the query's segment on this shape, in world coordinates.
    virtual bool RayTest(const CollisionQuery& query, Vec3& point, CollisionHit& hit,
                         uint32_t flagFilter);
    // Whether this shape overlaps other; contact, when given, gets the triangle touched.
    virtual bool Overlap(CollisionQuery* query, CollisionObject& other,
                         const CollisionTriangle** contact, uint32_t flagFilter) = 0;
    bool OverlapWith(CollisionObject& other, const CollisionTriangle** contact,
                     uint32_t flagFilter) {
        return Overlap(nullptr, other, contact, flagFilter);
    }
    virtual int32_t GetTouchValue(uint32_t flags) const = 0;
    virtual void ClearTouchValue() = 0;

    // A static object that starts to move leaves the static tree for the dynamic list.
    void MakeDynamic();
    // A dynamic object joins or leaves the dynamic list after its enabled byte changed.
    void UpdateInWorld();

    bool Passes(uint32_t typeMask, uint32_t flagFilter) const {
        return (typeBits & typeMask) != 0 && (collisionFlags & flagFilter) != 0;
    }

    uint32_t visitStamp = 0; // the query that looked at it last
    CollisionWorld* world = nullptr;
    void* owner = nullptr; // the game object; never dereferenced here
    bool enabled = true;
    bool isStatic = true;
    uint32_t typeBits = 0;
    uint32_t collisionFlags = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    uint32_t dirty = DirtyAll;
    Vec3 localCentre;
    Vec3 worldCentre;
    Vec3 localMin{-1, -1, -1};
    Vec3 localMax{1, 1, 1};
    Vec3 worldMin{-1, -1, -1};
    Vec3 worldMax{1, 1, 1};
    float radius = 0.0f;
    float radiusSquared = 0.0f;

protected:
    // World bounds from the local ones, and the world centre of the bounding sphere.
    void UpdateWorldBounds();
};
