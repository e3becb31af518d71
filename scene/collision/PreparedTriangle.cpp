#include "scene/collision/PreparedTriangle.h"

#include "scene/collision/CollisionMath.h"

#include <cmath>
#include <limits>

using namespace collision;

namespace {

constexpr float Endless = std::numeric_limits<float>::infinity();

float LargestMagnitude(const Vec3& v) {
    return std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
}

} // namespace

PreparedTriangle PreparedTriangle::From(const Vec3& a, const Vec3& b, const Vec3& c) {
    PreparedTriangle p;
    p.a = a;
    p.normal = FaceNormal(a, b, c);
    p.ab = Sub(b, a);
    p.ac = Sub(c, a);
    p.cbX = b.x - c.x;
    p.cbY = b.y - c.y;
    p.cX = c.x;
    p.cY = c.y;
    p.thirdAB = p.ab.x * (c.y - a.y) - p.ab.y * (c.x - a.x);
    p.thirdAC = p.ac.x * (b.y - a.y) - p.ac.y * (b.x - a.x);
    p.thirdCB = p.cbX * (a.y - c.y) - p.cbY * (a.x - c.x);

    const Vec3 min = Min(a, Min(b, c)), max = Max(a, Max(b, c));
    const float coordinate =
        std::fmax(LargestMagnitude(a), std::fmax(LargestMagnitude(b), LargestMagnitude(c)));
    const Vec3 bc = Sub(c, b);
    const float longest =
        std::fmax(LengthSquared(p.ab), std::fmax(LengthSquared(p.ac), LengthSquared(bc)));
    const float twiceArea = Length(Cross(p.ab, p.ac));
    const float slack = EdgeSlack * std::sqrt(longest) + CoordinateSlack * coordinate;
    if (longest > 0.0f && twiceArea >= MinQuality * longest && std::isfinite(slack)) {
        p.reachMin = Sub(min, {slack, slack, slack});
        p.reachMax = Add(max, {slack, slack, slack});
    } else {
        p.reachMin = {-Endless, -Endless, -Endless};
        p.reachMax = {Endless, Endless, Endless};
    }
    // From above: the same rule on the projected triangle.
    auto flat = [](float x, float y) { return x * x + y * y; };
    const float longestFlat =
        std::fmax(flat(p.ab.x, p.ab.y), std::fmax(flat(p.ac.x, p.ac.y), flat(bc.x, bc.y)));
    const float flatSlack = EdgeSlack * std::sqrt(longestFlat) + CoordinateSlack * coordinate;
    if (longestFlat > 0.0f && std::fabs(p.thirdAB) >= MinQuality * longestFlat &&
        std::isfinite(flatSlack)) {
        p.flatMinX = min.x - flatSlack;
        p.flatMinY = min.y - flatSlack;
        p.flatMaxX = max.x + flatSlack;
        p.flatMaxY = max.y + flatSlack;
    } else {
        p.flatMinX = p.flatMinY = -Endless;
        p.flatMaxX = p.flatMaxY = Endless;
    }
    return p;
}
