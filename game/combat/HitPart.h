#pragma once
// One hit volume of a receiver's body: a capsule between two nodes of the owner's model, or a
// sphere around one, read at their current world positions when a hit test runs. A damage factor
// above 1 makes a hit on it a headshot.
#include "engine/core/Vec3.h"

#include <cstdint>

class SceneNode;

struct HitPart {
    static constexpr int32_t ReactionCount = 12;

    const SceneNode* nodeA = nullptr;
    // Null for a sphere around nodeA.
    const SceneNode* nodeB = nullptr;
    float radius = 0.0f;
    float radiusSquared = 0.0f;
    float damageFactor = 0.0f;
    // The action ids of the reaction states (melee then bullet; front then back; hit, hurt,
    // kill); -1 none.
    int32_t reactions[ReactionCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The world position of a model node.
Vec3 NodeWorldPosition(const SceneNode& node);

// The segment tests of one part. direction is the segment's unit direction and length its
// length; each gives the hit point through point.
// The shot line's point nearest the capsule's axis, when it lies within the segment's length of
// both ends and within the radius of the axis segment; a shot parallel to the axis misses.
bool SegmentHitsCapsule(const Vec3& start, const Vec3& end, const Vec3& direction, float length,
                        const Vec3& a, const Vec3& b, float radiusSquared, Vec3& point);
// The segment's point nearest the centre, when within the radius.
bool SegmentHitsSphere(const Vec3& start, const Vec3& direction, float length, const Vec3& centre,
                       float radiusSquared, Vec3& point);
// The thick form: reach is the sweep's radius plus the part's; the capsule's point is clamped to
// the segment instead of refused, and a parallel sweep tests a sphere around a.
bool SweepHitsCapsule(const Vec3& start, const Vec3& direction, float length, const Vec3& a,
                      const Vec3& b, float reach, Vec3& point);
