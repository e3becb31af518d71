/*
 * Finds the nearest point on a segment by projection and the common point of three planes by way
 * of the line that two of them share. Neither function keeps any state.
 */
#include "engine/core/Geometry.h"

#include <cmath>

void ClosestPointOnSegment(Vec3& out, const Segment& segment, const Vec3& p) {
    const Vec3& a = segment.a;
    const Vec3 ab{segment.b.x - a.x, segment.b.y - a.y, segment.b.z - a.z};
    const float length =
        static_cast<float>(std::sqrt(static_cast<double>(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z)));
    if (length == 0.0f) { // no direction to project on
        out = a;
        return;
    }
    const float inv = 1.0f / length;
    const Vec3 n{ab.x * inv, ab.y * inv, ab.z * inv};
    // t is a distance from a, not a fraction, which is why it is compared with length. For a
    // segment from (0,0,0) to (10,0,0) and p = (4,3,0), t is 4 and the result (4,0,0).
    const float t = n.x * (p.x - a.x) + n.y * (p.y - a.y) + n.z * (p.z - a.z);
    if (t < 0.0f) {
        out = a;
    } else if (t > length) {
        out = segment.b;
    } else {
        out = Vec3{a.x + n.x * t, a.y + n.y * t, a.z + n.z * t};
    }
}

bool PlaneIntersect3(const Plane& p1, const Plane& p2, const Plane& p3, Vec3& out) {
    const Vec3 n1{p1.nx, p1.ny, p1.nz};
    const Vec3 n2{p2.nx, p2.ny, p2.nz};
    const Vec3 n3{p3.nx, p3.ny, p3.nz};
    const float l1 =
        static_cast<float>(std::sqrt(static_cast<double>(n1.x * n1.x + n1.y * n1.y + n1.z * n1.z)));
    const float l2 =
        static_cast<float>(std::sqrt(static_cast<double>(n2.x * n2.x + n2.y * n2.y + n2.z * n2.z)));
    const float k = n1.x * n2.x + n1.y * n2.y + n1.z * n2.z;
    const float det = l1 * l2 - k * k;
    // With unit normals, k nears 1 or -1 as the first two planes become parallel, and det nears 0;
    // the division below needs this test.
    if (std::fabs(det) < 5e-6f) return false;
    // u runs along the line shared by the first two planes. If a is 0, the third plane is parallel
    // to that line and cannot cross it in one point.
    const Vec3 u{n1.y * n2.z - n1.z * n2.y, n1.z * n2.x - n1.x * n2.z, n1.x * n2.y - n1.y * n2.x};
    const float a = u.x * n3.x + u.y * n3.y + u.z * n3.z;
    if (a == 0.0f) return false;
    // p0 lies on the first two planes, and r moves it along u to the third. For x = 2, y = 3 and z
    // = 4 (d = -2, -3, -4), c1 = 2 and c2 = 3 give p0 = (2,3,0), then r = 4 gives (2,3,4).
    const float c1 = (k * p2.d - p1.d * l2) / det;
    const float c2 = (k * p1.d - p2.d * l1) / det;
    const Vec3 p0{c1 * n1.x + c2 * n2.x, c1 * n1.y + c2 * n2.y, c1 * n1.z + c2 * n2.z};
    const float r = -(p0.x * n3.x + p0.y * n3.y + p0.z * n3.z + p3.d) / a;
    out = Vec3{p0.x + r * u.x, p0.y + r * u.y, p0.z + r * u.z};
    return true;
}
