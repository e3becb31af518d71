#include "scene/CollisionWorld.h"

#include <algorithm>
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

// The parameter t at which origin + t direction meets the front of the triangle, or a negative
// value when it does not (Moller-Trumbore; the front is the side (b - a) x (c - a) points to).
float IntersectTriangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                        const Vec3& c) {
    const Vec3 edge1 = Sub(b, a);
    const Vec3 edge2 = Sub(c, a);
    const Vec3 p = Cross(direction, edge2);
    const float determinant = Dot(edge1, p);
    // A ray in the triangle's plane, or one meeting its back, misses.
    if (determinant < ParallelEpsilon) return -1.0f;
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
    const Triangle* nearest = nullptr;
    float nearestT = 0.0f;
    for (size_t i = 0; i < builtCount; ++i) {
        const Triangle& t = triangles[i];
        if ((t.flags & rayFlags) == 0) continue;
        const float at = IntersectTriangle(origin, direction, t.a, t.b, t.c);
        if (!(at >= 0.0f && at <= length)) continue;
        // An equally near hit does not replace the first.
        if (nearest && !(at < nearestT)) continue;
        nearest = &t;
        nearestT = at;
    }
    if (!nearest) return false;
    hitPoint = {origin.x + direction.x * nearestT, origin.y + direction.y * nearestT,
                origin.z + direction.z * nearestT};
    hit.normal = Cross(Sub(nearest->b, nearest->a), Sub(nearest->c, nearest->a));
    Vec3Normalize(hit.normal);
    hit.flags = nearest->flags;
    return true;
}
