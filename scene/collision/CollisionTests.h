#pragma once
// The geometric tests behind the collision queries, in single precision.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionTriangle.h"
#include "scene/collision/PreparedTriangle.h"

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
