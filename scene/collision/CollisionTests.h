#pragma once
// The geometric tests behind the collision queries, in single precision.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionTriangle.h"
#include "scene/collision/PreparedTriangle.h"

#include <cmath>
#include <cstdint>

class CollisionBody;
class CollisionObject;

// A segment in the frame of the shape it is tested against.
struct LocalSegment {
    Vec3 origin;
    Vec3 direction; // unit
    float length = 0.0f;
    bool bothSides = false; // faces seen from behind count too
    Vec3 End() const {
        return {origin.x + direction.x * length, origin.y + direction.y * length,
                origin.z + direction.z * length};
    }
};

// Below this |n . d| the segment runs in the triangle's plane and is taken to miss it.
constexpr float ParallelEpsilon = 1e-6f;

// Whether p, in the triangle's plane, lies inside it (sign bits of the barycentric terms).
bool PointInTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p);
// When the segment meets the triangle nearer than nearest (squared), updates nearest and point.
bool SegmentTriangle(const LocalSegment& segment, const CollisionTriangle& triangle, float& nearest,
                     Vec3& point);
// SegmentTriangle on a mesh's prepared triangle, with the segment's end and squared length.
bool SegmentPreparedTriangle(const LocalSegment& segment, const Vec3& end, float full,
                             const PreparedTriangle& triangle, float& nearest, Vec3& point);
bool SegmentAabbOverlap(const Vec3& start, const Vec3& end, const Vec3& min, const Vec3& max);

// SegmentAabbOverlap in two halves for walks that test one segment against many boxes: the
// segment's midpoint and half vector are worked out once, the boxes come as centre and half
// size (max - centre), and the cheap axis tests can go before other tests.
struct SegmentHalves {
    static constexpr float Slack = 1e-5f;
    SegmentHalves(const Vec3& start, const Vec3& end)
        : mid{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f, (start.z + end.z) * 0.5f},
          half{end.x - mid.x, end.y - mid.y, end.z - mid.z}, span{std::fabs(half.x),
                                                                  std::fabs(half.y),
                                                                  std::fabs(half.z)} {}
    // The three box axes.
    bool SlabsMeet(const Vec3& centre, const Vec3& size) const {
        const Vec3 w{mid.x - centre.x, mid.y - centre.y, mid.z - centre.z};
        return !(std::fabs(w.z) > size.z + span.z) && !(std::fabs(w.x) > size.x + span.x) &&
               !(std::fabs(w.y) > size.y + span.y);
    }
    // The three cross products of the segment with the box axes.
    bool CrossesMeet(const Vec3& centre, const Vec3& size) const {
        const Vec3 w{mid.x - centre.x, mid.y - centre.y, mid.z - centre.z};
        const float ax = span.x + Slack, ay = span.y + Slack, az = span.z + Slack;
        const Vec3& h = half;
        const Vec3& e = size;
        return !(std::fabs(w.y * h.z - w.z * h.y) > e.y * az + e.z * ay) &&
               !(std::fabs(w.z * h.x - w.x * h.z) > e.x * az + e.z * ax) &&
               !(std::fabs(w.x * h.y - w.y * h.x) > e.x * ay + e.y * ax);
    }
    Vec3 mid, half, span;
};
bool TriangleAabbOverlap(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& min,
                         const Vec3& max);

// Oriented boxes: centred on their positions, half sizes halfExtents; touching overlaps.
bool BoxBoxOverlap(const CollisionBody& a, const CollisionBody& b);
bool BoxAabbOverlap(const CollisionBody& box, const Vec3& min, const Vec3& max);
// The face of box that looks toward other's position and is nearest to it, or null.
const CollisionTriangle* NearestFace(const CollisionBody& box, const CollisionObject& other);
// Whether the sphere around point touches the box: inside it, or nearer than the radius.
bool SphereTouchesBox(const CollisionBody& box, const Vec3& point, float radiusSquared);
bool PointInBox(const CollisionBody& box, const Vec3& point);
// Whether the segment meets the box anywhere: through a face, or starting or ending inside it.
bool SegmentMeetsBox(const CollisionBody& box, const Vec3& start, const Vec3& end);
bool BoxTriangleOverlap(const CollisionBody& box, const CollisionTriangle& worldTriangle);
// The triangle belongs to an object at position p with rotation q.
bool BoxTriangleOverlapTransformed(const CollisionBody& box, const CollisionTriangle& triangle,
                                   const Vec3& p, const Quat& q);
