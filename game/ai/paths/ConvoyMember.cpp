#include "game/ai/paths/ConvoyMember.h"

#include "engine/core/FastSqrt.h"

Vec3 ConvoyMember::BlendTangent() const {
    const float t = segmentFraction;
    return {segmentDirection.x + (nextSegmentDirection.x - segmentDirection.x) * t,
            segmentDirection.y + (nextSegmentDirection.y - segmentDirection.y) * t,
            segmentDirection.z + (nextSegmentDirection.z - segmentDirection.z) * t};
}

bool ConvoyMember::IsBehind(const Vec3& point) const {
    const Vec3 slot{position.x + offset.x, position.y + offset.y, 0.0f};
    const Vec3 away = ApproxUnit({point.x - slot.x, point.y - slot.y, 0.0f});
    const Vec3 along = BlendTangent();
    return away.x * along.x + away.y * along.y < 0.0f;
}

Vec3 ConvoyMember::ApproxUnit(const Vec3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (squared == 0.0f) return v;
    const float scale = FastInvSqrt(squared);
    return {v.x * scale, v.y * scale, v.z * scale};
}
