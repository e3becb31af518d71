#pragma once
// The outline of a procedural area (population and scatter areas): a ring of world points,
// implicitly closed, taken from a collision mesh's boundary or from a chain of linked points.
#include "engine/core/Vec3.h"

#include <vector>

class PolyLine;
class PooledString;

// Where an outline came from.
enum class OutlineSource { None, Mesh, Chain };

// The even-odd test of (x, y) against the ring, casting toward +y. An edge counts when
// min x < x <= max x and the point is not above both of its ends and lies on or below the edge's
// line; a counted edge that is (nearly) vertical makes the whole test false. Empty: false.
bool PointInOutline(const std::vector<Vec3>& points, float x, float y);

// Replaces out by the boundary of the collision mesh named meshName (the mesh's own heights; the
// mesh is released again) or, when no mesh of that name loads, by the chain that starts at area
// and follows GetNextPoint back to it, each point grounded on the World's ground. The walk stops
// at a dead end, a missing point or a point met before, so a chain that never closes still ends.
OutlineSource BuildAreaOutline(const PolyLine& area, const PooledString& meshName,
                               std::vector<Vec3>& out);
