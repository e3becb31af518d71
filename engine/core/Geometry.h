#pragma once
// Planes, segments and the geometric helpers on them.
#include "engine/core/Vec3.h"

// The points p with n.p + d = 0.
struct Plane {
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float d = 0.0f;
};

struct Segment {
    Vec3 a;
    Vec3 b;
};

// The point of the segment nearest to p. A zero-length segment gives its start.
void ClosestPointOnSegment(Vec3& out, const Segment& segment, const Vec3& p);
// The common point of three planes; false, with out untouched, when they do not meet in one
// point. Exact for unit-length normals.
bool PlaneIntersect3(const Plane& p1, const Plane& p2, const Plane& p3, Vec3& out);
