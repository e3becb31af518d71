#pragma once
// The display's four orientations: the 2D projection of a turned viewport, the full-screen
// quad's texture coordinates and the turning of a projection matrix. Orientations 1 and 3
// exchange the viewport's width and height; values other than 1, 2 and 3 act as 0.
#include "engine/core/Matrix4.h"
#include "render/driver/Rect.h"

// ApplyOrientation kinds.
constexpr int TurnProjection = 1;     // turn the matrix with the display
constexpr int FollowTurnedAspect = 2; // give a perspective the turned viewport's aspect

bool OrientationSwapsAxes(int orientation);
// Maps pixel points of a width x height viewport to clip space, turned by the orientation;
// z is scaled by -0.001. Both sizes must be positive.
void BuildProjection2d(Matrix4& out, int orientation, float width, float height);
// The quad's four (u, v) pairs for the orientation.
const float* QuadTexCoordsFor(int orientation);
// Changes the matrix in place; kinds other than the two above change nothing.
void ApplyOrientationTo(Matrix4& m, int kind, int orientation, const Rect& viewport);
