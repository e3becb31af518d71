/*
 * Decides whether boxes, triangles, spheres and segments meet, and picks the box face nearest to
 * another object. Most tests against a body carry the other shape into the box's own frame, so
 * that one axis-aligned test serves any rotation; box against box, or against bounds, compares
 * axes in world space through OrientedBoxesOverlap. Both segment-triangle tests end in
 * SegmentMeetsPlaneTriangle, which lowers the caller's nearest distance from one triangle to the
 * next. Nothing is kept between calls.
 */
#include "scene/collision/CollisionTests.h"

#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"

#include <array>
#include <cmath>
#include <cstring>

using namespace collision;

namespace {

// Reads the bit itself, so that -0.0 counts as negative, which a comparison with zero would not
// do.
bool SignBit(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits >> 31) != 0;
}

// An oriented box: centre, unit axes and half sizes along them.
struct OrientedBox {
    Vec3 centre;
    std::array<Vec3, 3> axes;
    Vec3 half;
};

// Uses position and halfExtents; localMin and localMax play no part here, unlike in
// SegmentMeetsBox and BoxTriangleOverlap.
OrientedBox Describe(const CollisionBody& body) {
    return {body.position,
            {Rotate(body.rotation, {1, 0, 0}), Rotate(body.rotation, {0, 1, 0}),
             Rotate(body.rotation, {0, 0, 1})},
            body.halfExtents};
}

// Half the length of the box's shadow on axis, times the length of axis. Half sizes (1, 2, 3) on
// unrotated axes give 2 for (0, 1, 0) and 4 for (0, 2, 0).
float Projected(const OrientedBox& box, const Vec3& axis) {
    return box.half.x * std::fabs(Dot(box.axes[0], axis)) +
           box.half.y * std::fabs(Dot(box.axes[1], axis)) +
           box.half.z * std::fabs(Dot(box.axes[2], axis));
}

// Separating axes: the three face axes of each box and their nine cross products.
bool OrientedBoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    const Vec3 d = Sub(b.centre, a.centre);
    auto separated = [&](const Vec3& axis) {
        // Strictly greater, so boxes that just touch overlap. The axis need not be unit length, as
        // both sides grow with it alike.
        return std::fabs(Dot(d, axis)) > Projected(a, axis) + Projected(b, axis);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    // Parallel edges give a zero cross product; both sides of the comparison are then 0 and the
    // axis separates nothing.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

// The nearest point to p on the triangle's edges, ties to the later edge.
Vec3 NearestEdgePoint(const CollisionTriangle& t, const Vec3& p) {
    auto onEdge = [&](const Vec3& from, const Vec3& to) {
        Vec3 e = Sub(to, from);
        const float len = std::sqrt(LengthSquared(e));
        // An edge without length has no direction, and the division below would be by zero.
        if (len == 0.0f) return from;
        e = Scale(e, 1.0f / len);
        // Keeps the foot of the perpendicular between the ends: on an edge of length 4, a foot at
        // 6 becomes 4 and one at -1 becomes 0.
        const float s = std::fmin(std::fmax(Dot(Sub(p, from), e), 0.0f), len);
        return Add(from, Scale(e, s));
    };
    const Vec3 q[3] = {onEdge(*t.vertexA, *t.vertexB), onEdge(*t.vertexB, *t.vertexC),
                       onEdge(*t.vertexC, *t.vertexA)};
    const float d1 = std::sqrt(DistanceSquared(q[0], p));
    const float d2 = std::sqrt(DistanceSquared(q[1], p));
    const float d3 = std::sqrt(DistanceSquared(q[2], p));
    return d1 < d2 ? (d1 < d3 ? q[0] : q[2]) : (d2 < d3 ? q[1] : q[2]);
}

// The box is centred on the origin, so its shadow on the axis is [-r, r]. Only a real gap
// separates; touching does not.
bool AxisSeparates(float p0, float p1, float p2, float r) {
    const float lo = FMin(p0, FMin(p1, p2));
    const float hi = FMax(p0, FMax(p1, p2));
    return lo > r || hi < -r;
}

bool PlaneBoxOverlap(const Vec3& normal, const Vec3& vertex, const Vec3& half) {
    Vec3 vmin, vmax;
    const float n[3] = {normal.x, normal.y, normal.z};
    const float v[3] = {vertex.x, vertex.y, vertex.z};
    const float h[3] = {half.x, half.y, half.z};
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        // lo and hi become the box corners farthest against and along the normal, relative to the
        // vertex. With normal (0, 0, 1), half size 1 and the vertex at z = 0.5, the two dot
        // products are -1.5 and 0.5, so the plane cuts the box; at z = 2 they are -3 and -1, and
        // the box lies wholly behind it.
        lo[i] = n[i] > 0.0f ? -h[i] - v[i] : h[i] - v[i];
        hi[i] = n[i] > 0.0f ? h[i] - v[i] : -h[i] - v[i];
    }
    vmin = {lo[0], lo[1], lo[2]};
    vmax = {hi[0], hi[1], hi[2]};
    if (Dot(normal, vmin) > 0.0f) return false;
    return Dot(normal, vmax) >= 0.0f;
}

} // namespace

namespace {

// PointInTriangle with the edges e1 = b - a, e2 = c - a and v = p - a.
bool InsideByEdges(const Vec3& e1, const Vec3& e2, const Vec3& v) {
    const float aa = Dot(e1, e1), bb = Dot(e1, e2), cc = Dot(e2, e2);
    const float d = Dot(v, e1), e = Dot(v, e2);
    // x and y are the weights of e1 and e2 times the determinant aa * cc - bb * bb, which saves a
    // division. With e1 = (1, 0, 0), e2 = (0, 1, 0) and v = (0.25, 0.25, 0), x and y are 0.25 and
    // z is -0.5: inside. At v = (0.5, 0.5, 0), on the edge from b to c, z is 0 and the point
    // counts as outside.
    const float x = d * cc - e * bb;
    const float y = e * aa - d * bb;
    const float z = x + y - (aa * cc - bb * bb);
    return SignBit(z) && !SignBit(x) && !SignBit(y);
}

// The segment test on the plane through a with normal n; ab and ac are the edges from a.
bool SegmentMeetsPlaneTriangle(const LocalSegment& segment, const Vec3& end, float full,
                               const Vec3& a, const Vec3& n, const Vec3& ab, const Vec3& ac,
                               float& nearest, Vec3& point) {
    const float s = Dot(n, segment.direction);
    // The segment runs along the normal here, so it would meet the face from behind.
    if (!segment.bothSides && s >= 0.0f) return false;
    if (std::fabs(s) < ParallelEpsilon) return false;
    // t belongs to the endless line and may be negative or past the end; the distance checks below
    // bound it.
    const float t = (Dot(n, a) - Dot(n, segment.origin)) / s;
    const Vec3 p = Add(segment.origin, Scale(segment.direction, t));
    if (!InsideByEdges(ab, ac, Sub(p, a))) return false;
    const float d = DistanceSquared(p, segment.origin);
    // Within one segment length of both ends means between them. With length 10 and t = -2, the
    // point is 4 (squared) from the origin but 144 from the end, over 100, and is dropped.
    if (d > full || DistanceSquared(p, end) > full) return false;
    // An equally near hit keeps the earlier point, and written this way the test also turns away a
    // NaN distance.
    if (!(d < nearest)) return false;
    nearest = d;
    point = p;
    return true;
}

} // namespace

bool PointInTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
    return InsideByEdges(Sub(b, a), Sub(c, a), Sub(p, a));
}

bool SegmentTriangle(const LocalSegment& segment, const CollisionTriangle& triangle, float& nearest,
                     Vec3& point) {
    const Vec3& a = *triangle.vertexA;
    const Vec3& b = *triangle.vertexB;
    const Vec3& c = *triangle.vertexC;
    const Vec3 end = segment.End();
    return SegmentMeetsPlaneTriangle(segment, end, DistanceSquared(end, segment.origin), a,
                                     FaceNormal(a, b, c), Sub(b, a), Sub(c, a), nearest, point);
}

// end and full must belong to this same segment; a caller with many triangles works them out once.
bool SegmentPreparedTriangle(const LocalSegment& segment, const Vec3& end, float full,
                             const PreparedTriangle& triangle, float& nearest, Vec3& point) {
    return SegmentMeetsPlaneTriangle(segment, end, full, triangle.a, triangle.normal, triangle.ab,
                                     triangle.ac, nearest, point);
}

bool SegmentAabbOverlap(const Vec3& start, const Vec3& end, const Vec3& min, const Vec3& max) {
    const SegmentHalves segment(start, end);
    const Vec3 c = Mid(min, max);
    const Vec3 e = Sub(max, c);
    return segment.SlabsMeet(c, e) && segment.CrossesMeet(c, e);
}

bool TriangleAabbOverlap(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& min,
                         const Vec3& max) {
    // With the box centre moved to the origin, each axis test needs only one radius for the box.
    const Vec3 centre = Mid(min, max);
    const Vec3 half = Sub(max, centre);
    const Vec3 v0 = Sub(a, centre), v1 = Sub(b, centre), v2 = Sub(c, centre);
    const Vec3 edges[3] = {Sub(v1, v0), Sub(v2, v1), Sub(v0, v2)};
    const Vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The nine axes edge x unit.
    for (const Vec3& e : edges) {
        for (const Vec3& u : units) {
            const Vec3 axis = Cross(u, e);
            const float r = half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) +
                            half.z * std::fabs(axis.z);
            if (AxisSeparates(Dot(v0, axis), Dot(v1, axis), Dot(v2, axis), r)) return false;
        }
    }
    // On the box's own axes this compares the triangle's bounds with the box.
    if (AxisSeparates(v0.x, v1.x, v2.x, half.x)) return false;
    if (AxisSeparates(v0.y, v1.y, v2.y, half.y)) return false;
    if (AxisSeparates(v0.z, v1.z, v2.z, half.z)) return false;
    // The last axis is the triangle's normal. A triangle without area has a zero normal and passes
    // here, so the axes above decide for it.
    return PlaneBoxOverlap(Cross(edges[0], edges[1]), v0, half);
}

bool BoxBoxOverlap(const CollisionBody& a, const CollisionBody& b) {
    return OrientedBoxesOverlap(Describe(a), Describe(b));
}

bool BoxAabbOverlap(const CollisionBody& box, const Vec3& min, const Vec3& max) {
    const Vec3 c = Mid(min, max);
    return OrientedBoxesOverlap(Describe(box),
                                {c, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, Sub(max, c)});
}

// Works in the box's frame in two passes: first the faces onto which the other position projects
// squarely, then, if there is none, the nearest edge of the faces that look toward it. faces must
// hold an entry for each of triangles, at the same index.
const CollisionTriangle* NearestFace(const CollisionBody& box, const CollisionObject& other) {
    if (box.triangles == nullptr) return nullptr;
    const Vec3 l = ToLocal(other.position, box.position, box.rotation);
    Vec3 u = l;
    Vec3NormalizeFast(u);
    // Compared with squared distances, so a face 1000 units or more away is not found.
    float best = CollisionQuery::NoLength;
    const CollisionTriangle* found = nullptr;
    auto facing = [&](size_t i, Vec3& n) {
        n = (*box.faces)[i].normal;
        return Dot(n, u) > 0.0f;
    };
    for (size_t i = 0; i < box.triangles->size(); ++i) {
        const CollisionTriangle& t = (*box.triangles)[i];
        Vec3 n;
        if (!facing(i, n)) continue;
        // Drops l straight onto the face's plane; this lands on the plane only when n has unit
        // length.
        const Vec3 p = Sub(l, Scale(n, Dot(n, l) - Dot(n, *t.vertexA)));
        const float d = DistanceSquared(l, p);
        if (PointInTriangle(*t.vertexA, *t.vertexB, *t.vertexC, p) && d < best) {
            best = d;
            found = &t;
        }
    }
    if (found) return found;
    // Reached when the position lies off a corner or an edge, where no facing triangle has it
    // squarely in front.
    for (size_t i = 0; i < box.triangles->size(); ++i) {
        const CollisionTriangle& t = (*box.triangles)[i];
        Vec3 n;
        if (!facing(i, n)) continue;
        const float d = DistanceSquared(NearestEdgePoint(t, l), l);
        if (d < best) {
            best = d;
            found = &t;
        }
    }
    return found;
}

bool SphereTouchesBox(const CollisionBody& box, const Vec3& point, float radiusSquared) {
    const Vec3 l = ToLocal(point, box.position, box.rotation);
    // The nearest point of the box to l. With half sizes of 1 and l = (3, 0, 0) it is (1, 0, 0),
    // at squared distance 4: a radius of 2 just fails, as the comparison is strict.
    const Vec3 clamped = Max(Scale(box.halfExtents, -1.0f), Min(box.halfExtents, l));
    return DistanceSquared(clamped, l) < radiusSquared || PointInBox(box, point);
}

bool PointInBox(const CollisionBody& box, const Vec3& point) {
    return PointInside(ToLocal(point, box.position, box.rotation), box.localMin, box.localMax);
}

// Carrying both ends into the box's frame keeps the segment straight, so the axis-aligned test
// holds for a turned box.
bool SegmentMeetsBox(const CollisionBody& box, const Vec3& start, const Vec3& end) {
    return SegmentAabbOverlap(ToLocal(start, box.position, box.rotation),
                              ToLocal(end, box.position, box.rotation), box.localMin, box.localMax);
}

bool BoxTriangleOverlap(const CollisionBody& box, const CollisionTriangle& t) {
    return TriangleAabbOverlap(ToLocal(*t.vertexA, box.position, box.rotation),
                               ToLocal(*t.vertexB, box.position, box.rotation),
                               ToLocal(*t.vertexC, box.position, box.rotation), box.localMin,
                               box.localMax);
}

bool BoxTriangleOverlapTransformed(const CollisionBody& box, const CollisionTriangle& t,
                                   const Vec3& p, const Quat& q) {
    // Goes through world space: out of the owner's frame by p and q, then into the box's frame.
    auto local = [&](const Vec3& v) {
        return ToLocal(ToWorld(v, p, q), box.position, box.rotation);
    };
    return TriangleAabbOverlap(local(*t.vertexA), local(*t.vertexB), local(*t.vertexC),
                               box.localMin, box.localMax);
}
