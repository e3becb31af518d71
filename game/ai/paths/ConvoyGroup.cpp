/*
 * Turns a route into the parallel lists that a convoy's members travel by, and works out each
 * member's spot from them. BuildCurve has to succeed before Place has anything to read; Place then
 * takes the member's index and segmentFraction and writes its directions, curve point and
 * formation offset.
 */
#include "game/ai/paths/ConvoyGroup.h"

#include "game/ai/paths/ConvoyMember.h"

#include <cmath>

// The constructor and destructor are defined here because the member list's unique_ptr needs the
// complete ConvoyMember, which the header only declares.
ConvoyGroup::ConvoyGroup() = default;
ConvoyGroup::~ConvoyGroup() = default;

namespace {

// The exact 3D unit vector of v; zero stays zero.
Vec3 Unit(const Vec3& v) {
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (length == 0.0) return {};
    return {float(v.x / length), float(v.y / length), float(v.z / length)};
}

Vec3 Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Scale(const Vec3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

} // namespace

bool ConvoyGroup::BuildCurve(const std::vector<Vec3>& route, const std::vector<float>& routeWidths,
                             const std::vector<int32_t>& routeSpeeds) {
    points.clear();
    widths.clear();
    speeds.clear();
    normals.clear();
    tangents.clear();
    arcLength.clear();
    if (route.size() < 2 || routeWidths.size() != route.size() ||
        routeSpeeds.size() != route.size())
        return false;
    const size_t last = route.size() - 1;
    points.reserve(route.size() + 2);
    // An extra point one unit before the start gives the first segment its outer neighbour; a
    // route (0,0,0), (10,0,0) becomes x = -1, 0, 10, 11.
    points.push_back(Add(route[0], Unit(Sub(route[0], route[1]))));
    points.insert(points.end(), route.begin(), route.end());
    points.push_back(Add(route[last], Unit(Sub(route[last], route[last - 1]))));
    widths = routeWidths;
    speeds = routeSpeeds;

    const size_t count = points.size();
    // Entry 0 is a filler so that normals and tangents share the indices of points; the last point
    // gets no entry.
    normals.assign(1, Vec3{});
    tangents.assign(1, Vec3{});
    for (size_t i = 1; i + 1 < count; ++i) {
        const Vec3 d = ConvoyMember::ApproxUnit(
            {points[i + 1].x - points[i - 1].x, points[i + 1].y - points[i - 1].y, 0.0f});
        normals.push_back({-d.y, d.x, 0.0f});
        tangents.push_back({d.x, d.y, 0.0f});
    }

    // Straight distances between the points, extra ones included: the route above gives 0, 1, 11,
    // 12.
    arcLength.assign(1, 0.0f);
    float sum = 0.0f;
    for (size_t j = 1; j < count; ++j) {
        const double dx = double(points[j].x) - points[j - 1].x;
        const double dy = double(points[j].y) - points[j - 1].y;
        const double dz = double(points[j].z) - points[j - 1].z;
        sum += float(std::sqrt(dx * dx + dy * dy + dz * dz));
        arcLength.push_back(sum);
    }
    return true;
}

void ConvoyGroup::Place(ConvoyMember& member) const {
    const uint32_t i = member.index;
    // Place needs tangent i + 1 and curve point i + 2, so an index at either end leaves the member
    // unchanged.
    if (i == 0 || i + 2 >= points.size()) return;
    member.segmentDirection = tangents[i];
    member.nextSegmentDirection = tangents[i + 1];
    member.position = member.CurvePoint();
    const Vec3 side = member.BlendNormal();
    const Vec3 forward = member.BlendTangent();
    float sideLength = 0.0f, forwardLength = 0.0f;
    if (mode == SingleFileLeft || mode == SingleFileRight) {
        const float half = i < widths.size() ? 0.5f * widths[i] : 0.0f;
        sideLength = mode == SingleFileLeft ? half : -half;
        forwardLength = BackSpacing * maxLength * float(member.slot);
    } else if (sizedFormation) {
        sideLength = LateralSpacing * maxWidth * float(member.lateral);
        // back is zero or negative, so the offset trails the curve point.
        forwardLength = BackSpacing * maxLength * float(member.back);
    } else {
        sideLength = LateralSpacing * float(member.lateral);
        forwardLength = BackSpacing * float(member.back);
    }
    member.offset = Add(Scale(side, sideLength), Scale(forward, forwardLength));
}
