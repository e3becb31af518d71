#include "game/combat/HitPart.h"

#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"

#include <cmath>

using namespace collision;

namespace {

// Below this cosine between the shot and the normal of the axis plane the shot runs along the
// capsule's axis.
constexpr float ParallelLimit = 0.00005f;

// The point of the axis segment nearest p: its projection, clamped to the segment.
Vec3 NearestOnAxis(const Vec3& a, const Vec3& e, const Vec3& p) {
    const float squared = LengthSquared(e);
    if (squared <= 0.0f) return a;
    const float s = std::fmin(std::fmax(Dot(Sub(p, a), e) / squared, 0.0f), 1.0f);
    return Add(a, Scale(e, s));
}

// The parameter along the shot of its point nearest the axis line through a along e, or false
// when the shot runs parallel to it (or the axis has no length). The plane of the axis and the
// common perpendicular has the normal (e x u) x e; its length cancels out of the parameter and
// is compared squared, so no root is taken.
bool NearestToAxisLine(const Vec3& start, const Vec3& direction, const Vec3& a, const Vec3& e,
                       float& t) {
    const Vec3 n = Cross(Cross(e, direction), e);
    const float d = Dot(n, direction);
    if (d * d <= ParallelLimit * ParallelLimit * LengthSquared(n)) return false;
    t = (Dot(n, a) - Dot(n, start)) / d;
    return true;
}

} // namespace

Vec3 NodeWorldPosition(const SceneNode& node) {
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

bool SegmentHitsCapsule(const Vec3& start, const Vec3& end, const Vec3& direction, float length,
                        const Vec3& a, const Vec3& b, float radiusSquared, Vec3& point) {
    const Vec3 e = Sub(b, a);
    float t = 0.0f;
    if (!NearestToAxisLine(start, direction, a, e, t)) return false;
    const Vec3 p = Add(start, Scale(direction, t));
    const float lengthSquared = length * length;
    if (DistanceSquared(p, start) > lengthSquared || DistanceSquared(p, end) > lengthSquared)
        return false;
    if (DistanceSquared(p, NearestOnAxis(a, e, p)) > radiusSquared) return false;
    point = p;
    return true;
}

bool SegmentHitsSphere(const Vec3& start, const Vec3& direction, float length, const Vec3& centre,
                       float radiusSquared, Vec3& point) {
    const float t = std::fmin(std::fmax(Dot(Sub(centre, start), direction), 0.0f), length);
    const Vec3 q = Add(start, Scale(direction, t));
    if (DistanceSquared(centre, q) > radiusSquared) return false;
    point = q;
    return true;
}

bool SweepHitsCapsule(const Vec3& start, const Vec3& direction, float length, const Vec3& a,
                      const Vec3& b, float reach, Vec3& point) {
    const float reachSquared = reach * reach;
    const Vec3 e = Sub(b, a);
    float t = 0.0f;
    if (!NearestToAxisLine(start, direction, a, e, t))
        return SegmentHitsSphere(start, direction, length, a, reachSquared, point);
    // A nearest point beyond the sweep gives way to the sweep's own nearest end.
    const Vec3 p = Add(start, Scale(direction, std::fmin(std::fmax(t, 0.0f), length)));
    if (DistanceSquared(p, NearestOnAxis(a, e, p)) > reachSquared) return false;
    point = p;
    return true;
}
