/*
 * Lengths in the plane from square roots, and a point's distance from a line as a cross product
 * over the base's length.
 */
#include "scene/collision/Distance2D.h"

#include <cmath>

float Distance2D(float ax, float ay, float bx, float by) {
    return std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
}

float PointSegmentDistance2D(float ax, float ay, float bx, float by, float px, float py,
                             bool clamp) {
    const float length = Distance2D(ax, ay, bx, by);
    if (length == 0.0f) return Distance2D(ax, ay, px, py);
    if (clamp) {
        // P lies past B when this dot product is positive: A (0,0), B (4,0), P (6,1) give 2 * 4 =
        // 8.
        if ((px - bx) * (bx - ax) + (py - by) * (by - ay) > 0.0f) return Distance2D(bx, by, px, py);
        if ((px - ax) * (ax - bx) + (py - ay) * (ay - by) > 0.0f) return Distance2D(ax, ay, px, py);
    }
    return std::fabs((px - ax) * (by - ay) - (py - ay) * (bx - ax)) / length;
}
