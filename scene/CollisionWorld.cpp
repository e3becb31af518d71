#include "scene/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Below this the ray runs in the triangle's plane and is taken to miss it.
constexpr float ParallelEpsilon = 1e-8f;

Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The distance along the unit direction at which the ray meets the triangle, or a negative
// value when it does not (Moller-Trumbore).
float IntersectTriangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                        const Vec3& c) {
    const Vec3 edge1 = Sub(b, a);
    const Vec3 edge2 = Sub(c, a);
    const Vec3 p = Cross(direction, edge2);
    const float determinant = Dot(edge1, p);
    if (std::fabs(determinant) < ParallelEpsilon) return -1.0f;
    const float inverse = 1.0f / determinant;
    const Vec3 toOrigin = Sub(origin, a);
    const float u = Dot(toOrigin, p) * inverse;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const Vec3 q = Cross(toOrigin, edge1);
    const float v = Dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return Dot(edge2, q) * inverse;
}

} // namespace

void CollisionWorld::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint32_t flags) {
    triangles.push_back({a, b, c, flags});
}

void CollisionWorld::RebuildTree() {
    builtCount = triangles.size();
    if (triangles.empty()) {
        boundsMin = boundsMax = Vec3{};
        return;
    }
    constexpr float Huge = std::numeric_limits<float>::max();
    boundsMin = {Huge, Huge, Huge};
    boundsMax = {-Huge, -Huge, -Huge};
    for (const Triangle& t : triangles) {
        for (const Vec3* v : {&t.a, &t.b, &t.c}) {
            boundsMin = {std::min(boundsMin.x, v->x), std::min(boundsMin.y, v->y),
                         std::min(boundsMin.z, v->z)};
            boundsMax = {std::max(boundsMax.x, v->x), std::max(boundsMax.y, v->y),
                         std::max(boundsMax.z, v->z)};
        }
    }
}

bool CollisionWorld::RayCast(const Vec3& origin, const Vec3& direction, float length,
                             Vec3& hitPoint, RayHitData& hit) const {
    Vec3 unit = direction;
    Vec3Normalize(unit);
    if (Dot(unit, unit) == 0.0f || !(length >= 0.0f)) return false;
    const Triangle* nearest = nullptr;
    float nearestDistance = length;
    for (size_t i = 0; i < builtCount; ++i) {
        const Triangle& t = triangles[i];
        if ((t.flags & rayCastMask) == 0) continue;
        const float distance = IntersectTriangle(origin, unit, t.a, t.b, t.c);
        if (distance >= 0.0f && distance <= nearestDistance) {
            nearest = &t;
            nearestDistance = distance;
        }
    }
    if (!nearest) return false;
    hitPoint = {origin.x + unit.x * nearestDistance, origin.y + unit.y * nearestDistance,
                origin.z + unit.z * nearestDistance};
    hit.normal = Cross(Sub(nearest->b, nearest->a), Sub(nearest->c, nearest->a));
    Vec3Normalize(hit.normal);
    hit.flags = nearest->flags;
    return true;
}
