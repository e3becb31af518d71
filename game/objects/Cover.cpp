#include "game/objects/Cover.h"

namespace {

// Two way points link when each lies on or in front of the other's side (the single-precision
// cosine of 90 degrees) and they are at most 4 units apart.
constexpr float SideThreshold = -4.371139e-8f;
constexpr float MaxSquaredDistance = 16.0f;

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void ConnectWayPoints(CoverWayPoint& a, CoverWayPoint& b) {
    Vec3 d{b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z};
    float squared = Dot(d, d);
    Vec3 u = d;
    Vec3Normalize(u);
    if (Dot(u, a.normal) >= SideThreshold && -Dot(u, b.normal) >= SideThreshold &&
        squared <= MaxSquaredDistance) {
        a.links.push_back(&b);
        b.links.push_back(&a);
    }
}

} // namespace

void Cover::ConnectAdjacentCovers() {
    const auto& covers = coverList.Items();
    for (size_t i = 0; i < covers.size(); ++i)
        for (size_t j = i + 1; j < covers.size(); ++j)
            for (CoverWayPoint& a : covers[i]->wayPoints)
                for (CoverWayPoint& b : covers[j]->wayPoints) ConnectWayPoints(a, b);
}
