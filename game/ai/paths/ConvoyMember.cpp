/*
 * Evaluates a member's place on its group's curve from index and segmentFraction, changing neither
 * the member nor the group. Where the group's lists lack the needed entries, the result falls back
 * to position or a zero vector.
 */
#include "game/ai/paths/ConvoyMember.h"

#include "engine/core/FastSqrt.h"
#include "game/ai/paths/ConvoyGroup.h"

namespace {

Vec3 Blend(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float CatmullRom(float p0, float p1, float p2, float p3, float t) {
    // Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 + p3 - 3.0f * p2) * t * t * t);
}

} // namespace

Vec3 ConvoyMember::BlendTangent() const {
    // The blend is not rescaled: halfway between (1,0,0) and (0,1,0) it is (0.5,0.5,0), about 0.71
    // long.
    return Blend(segmentDirection, nextSegmentDirection, segmentFraction);
}

Vec3 ConvoyMember::BlendNormal() const {
    if (!group || index + 1 >= group->normals.size()) return {};
    return Blend(group->normals[index], group->normals[index + 1], segmentFraction);
}

Vec3 ConvoyMember::CurvePoint() const {
    if (!group || index == 0 || index + 2 >= group->points.size()) return position;
    const Vec3& p0 = group->points[index - 1];
    const Vec3& p1 = group->points[index];
    const Vec3& p2 = group->points[index + 1];
    const Vec3& p3 = group->points[index + 2];
    const float t = segmentFraction;
    return {CatmullRom(p0.x, p1.x, p2.x, p3.x, t), CatmullRom(p0.y, p1.y, p2.y, p3.y, t),
            CatmullRom(p0.z, p1.z, p2.z, p3.z, t)};
}

Vec3 ConvoyMember::NextPoint() const {
    if (!group || index + 1 >= group->points.size()) return position;
    return group->points[index + 1];
}

bool ConvoyMember::IsBehind(const Vec3& point) const {
    const Vec3 slot{position.x + offset.x, position.y + offset.y, 0.0f};
    const Vec3 away = ApproxUnit({point.x - slot.x, point.y - slot.y, 0.0f});
    const Vec3 along = BlendTangent();
    // Only a negative dot product counts, so a point level with the slot or exactly on it is not
    // behind.
    return away.x * along.x + away.y * along.y < 0.0f;
}

Vec3 ConvoyMember::ApproxUnit(const Vec3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // Zero has no direction and no finite reciprocal root.
    if (squared == 0.0f) return v;
    const float scale = FastInvSqrt(squared);
    return {v.x * scale, v.y * scale, v.z * scale};
}
