#include "game/combat/HitPart.h"

#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"

#include <cmath>

using namespace collision;

namespace {

// Below this the shot runs along the capsule's axis.
constexpr float ParallelLimit = 0.00005f;

// The axis point nearest p: its projection onto the axis, clamped to the axis segment.
Vec3 NearestOnAxis(const Vec3& a, const Vec3& axis, float axisLength, const Vec3& p) {
    const float s = std::fmin(std::fmax(Dot(Sub(p, a), axis), 0.0f), axisLength);
    return Add(a, Scale(axis, s));
}

// The parameter along the shot of its point nearest the capsule's axis line, or false when the
// shot runs parallel to it. axis is the unit axis (or the raw one when its length is 0).
bool NearestToAxisLine(const Vec3& start, const Vec3& direction, const Vec3& a, const Vec3& e,
                       const Vec3& axis, float& t) {
    Vec3 n = Cross(Cross(axis, direction), e);
    Vec3Normalize(n);
    const float d = Dot(n, direction);
    if (std::fabs(d) <= ParallelLimit) return false;
    t = (Dot(n, a) - Dot(n, start)) / d;
    return true;
}

struct Axis {
    Vec3 e;
    Vec3 unit;
    float length;
};

Axis AxisOf(const Vec3& a, const Vec3& b) {
    Axis axis{Sub(b, a), Sub(b, a), 0.0f};
    axis.length = std::sqrt(LengthSquared(axis.e));
    if (axis.length > 0.0f) axis.unit = Scale(axis.e, 1.0f / axis.length);
    return axis;
}

} // namespace

Vec3 NodeWorldPosition(const SceneNode& node) {
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

bool SegmentHitsCapsule(const Vec3& start, const Vec3& end, const Vec3& direction, float length,
                        const Vec3& a, const Vec3& b, float radiusSquared, Vec3& point) {
    const Axis axis = AxisOf(a, b);
    float t = 0.0f;
    if (!NearestToAxisLine(start, direction, a, axis.e, axis.unit, t)) return false;
    const Vec3 p = Add(start, Scale(direction, t));
    const float lengthSquared = length * length;
    if (DistanceSquared(p, start) > lengthSquared || DistanceSquared(p, end) > lengthSquared)
        return false;
    if (DistanceSquared(p, NearestOnAxis(a, axis.unit, axis.length, p)) > radiusSquared)
        return false;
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
    const Axis axis = AxisOf(a, b);
    float t = 0.0f;
    if (!NearestToAxisLine(start, direction, a, axis.e, axis.unit, t))
        return SegmentHitsSphere(start, direction, length, a, reachSquared, point);
    // A nearest point beyond the sweep gives way to the sweep's own nearest end.
    const Vec3 p = Add(start, Scale(direction, std::fmin(std::fmax(t, 0.0f), length)));
    if (DistanceSquared(p, NearestOnAxis(a, axis.unit, axis.length, p)) > reachSquared)
        return false;
    point = p;
    return true;
}
