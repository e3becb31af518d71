#pragma once
// The static collision geometry of a level and the ray queries against it. Constructing it
// makes it the collision world; the pointer is cleared when it goes. The triangles come from
// the level's collision objects.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What a ray cast reports of the triangle it hit.
struct RayHitData {
    Vec3 normal;        // unit normal of the hit triangle, (b - a) x (c - a)
    uint32_t flags = 0; // the triangle's flag word
};

class CollisionWorld : public InstanceHolder<CollisionWorld> {
public:
    // The flag filter of ray casts that the level sets up.
    static constexpr uint32_t DefaultRayFlags = 0x1FFF;

    // A triangle of static geometry; it counts for the queries after the next RebuildTree.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint32_t flags);
    // Recomputes the bounds of the static geometry after the objects are placed.
    void RebuildTree();

    // The nearest triangle facing the ray (its normal against the direction) that the ray
    // origin + t direction meets for t in [0, length] and whose flag word shares a bit with
    // rayFlags; of equally near ones, the first added. Callers pass a unit direction. False,
    // changing nothing, when there is none.
    bool RayCast(const Vec3& origin, const Vec3& direction, float length, Vec3& hitPoint,
                 RayHitData& hit) const;

    size_t GetTriangleCount() const { return triangles.size(); }
    const Vec3& GetBoundsMin() const { return boundsMin; }
    const Vec3& GetBoundsMax() const { return boundsMax; }

    uint32_t rayFlags = DefaultRayFlags;

private:
    struct Triangle {
        Vec3 a, b, c;
        uint32_t flags;
    };

    std::vector<Triangle> triangles;
    size_t builtCount = 0; // the triangles the last RebuildTree took in
    Vec3 boundsMin;
    Vec3 boundsMax;
};
