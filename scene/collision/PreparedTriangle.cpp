/*
 * Works out, from a triangle's three corners, the terms its collision tests reuse: edges and
 * normal, 2D cross products, and a widened bounding box for quick rejection. The three functions
 * share no state, so a caller must give each the same corners in the same order for the results to
 * belong together.
 */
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
    return p;
}

PreparedTriangle::Thirds PreparedTriangle::ThirdsOf(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = Sub(b, a), ac = Sub(c, a);
    const float cbX = b.x - c.x, cbY = b.y - c.y;
    Thirds t;
    // Each product is twice the area seen from above, signed by winding: a (0,0), b (1,0), c (0,1)
    // give 1, -1 and -1.
    t.ab = ab.x * (c.y - a.y) - ab.y * (c.x - a.x);
    t.ac = ac.x * (b.y - a.y) - ac.y * (b.x - a.x);
    t.cb = cbX * (a.y - c.y) - cbY * (a.x - c.x);
    return t;
}

PreparedTriangle::Reach PreparedTriangle::ReachOf(const Vec3& a, const Vec3& b, const Vec3& c) {
    Reach r;
    const Vec3 ab = Sub(b, a), ac = Sub(c, a);
    const Vec3 min = Min(a, Min(b, c)), max = Max(a, Max(b, c));
    const float coordinate =
        std::fmax(LargestMagnitude(a), std::fmax(LargestMagnitude(b), LargestMagnitude(c)));
    const Vec3 bc = Sub(c, b);
    const float longest =
        std::fmax(LengthSquared(ab), std::fmax(LengthSquared(ac), LengthSquared(bc)));
    const float twiceArea = Length(Cross(ab, ac));
    const float slack = EdgeSlack * std::sqrt(longest) + CoordinateSlack * coordinate;
    // Corners (0,0,0), (10,0,0), (0,10,0) give longest 200 and twiceArea 100, above the 20
    // required, so slack is about 0.141 + 0.001. Coincident corners or an overflowing length get
    // the endless box, which rejects nothing.
    if (longest > 0.0f && twiceArea >= MinQuality * longest && std::isfinite(slack)) {
        r.min = Sub(min, {slack, slack, slack});
        r.max = Add(max, {slack, slack, slack});
    } else {
        r.min = {-Endless, -Endless, -Endless};
        r.max = {Endless, Endless, Endless};
    }
    // From above: the same rule on the projected triangle.
    auto flat = [](float x, float y) { return x * x + y * y; };
    const float longestFlat =
        std::fmax(flat(ab.x, ab.y), std::fmax(flat(ac.x, ac.y), flat(bc.x, bc.y)));
    // An upright triangle has no area here, so its flat bounds become endless even where its 3D
    // box is tight.
    const float twiceFlatArea = std::fabs(ab.x * ac.y - ab.y * ac.x);
    const float flatSlack = EdgeSlack * std::sqrt(longestFlat) + CoordinateSlack * coordinate;
    if (longestFlat > 0.0f && twiceFlatArea >= MinQuality * longestFlat &&
        std::isfinite(flatSlack)) {
        r.flatMinX = min.x - flatSlack;
        r.flatMinY = min.y - flatSlack;
        r.flatMaxX = max.x + flatSlack;
        r.flatMaxY = max.y + flatSlack;
    } else {
        r.flatMinX = r.flatMinY = -Endless;
        r.flatMaxX = r.flatMaxY = Endless;
    }
    return r;
}
