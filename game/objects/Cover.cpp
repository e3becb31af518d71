#include "game/objects/Cover.h"

#include "engine/core/Quat.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "world/EntityProperty.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

// Two way points link when each lies on or in front of the other's side (the single-precision
// cosine of 90 degrees) and they are at most 4 units apart.
constexpr float SideThreshold = -4.371139e-8f;
constexpr float MaxLinkSquaredDistance = 16.0f;
// The link reach, with room for rounding, when whole covers are tested before their way points.
constexpr float CoverPairReach = 4.01f;
// Positions lie this far apart, wider along covers that have a low edge.
constexpr float Spacing = 1.0f;
constexpr float LowSpacing = 1.5f;
// Level data sizes the box: a side never gets more positions than this.
constexpr float MaxSegmentsPerSide = 256.0f;
constexpr float FarSquaredDistance = 9999999.0f;
constexpr int WayPointValueCount = 4;

// Per side: the local outward axis, and the signs of the corner where the edge starts (corner c
// starts edge c; edge c ends at corner c + 1).
constexpr Vec3 LocalAxes[Cover::SideCount] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
constexpr float CornerX[Cover::SideCount] = {-1, -1, 1, 1};
constexpr float CornerY[Cover::SideCount] = {-1, 1, 1, -1};

// The horizontal direction along the side from its edge's end back to its start: up x normal.
Vec3 SideTangent(const Vec3& normal) {
    Vec3 t{-normal.y, normal.x, 0.0f};
    Vec3Normalize(t);
    return t;
}

// The integer part of a non-negative quotient, capped for boxes no level means.
int WholeCount(float quotient) {
    if (!(quotient >= 0.0f)) return 0;
    return int(std::min(quotient, MaxSegmentsPerSide));
}

void ConnectWayPoints(CoverWayPoint& a, CoverWayPoint& b) {
    Vec3 d = Sub(b.position, a.position);
    float squared = Dot(d, d);
    // Most pairs are far apart: the distance turns them away before any normalising.
    if (!(squared <= MaxLinkSquaredDistance)) return;
    Vec3 u = d;
    Vec3Normalize(u);
    const Vec3& na = *a.owner->GetSideNormal(a.side);
    const Vec3& nb = *b.owner->GetSideNormal(b.side);
    if (Dot(u, na) >= SideThreshold && -Dot(u, nb) >= SideThreshold) {
        a.links.push_back(&b);
        b.links.push_back(&a);
    }
}

} // namespace

Cover::Cover(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {
    coverList.Add(this);
}

Cover::~Cover() {
    coverList.Remove(this);
    // Neighbours keep no links into the way points that go with this cover.
    for (CoverWayPoint& point : wayPoints)
        for (CoverWayPoint* neighbour : point.links) std::erase(neighbour->links, &point);
    CollisionWorld* world = CollisionWorld::GetInstance();
    if (body && body->world == world && world) world->RemoveObject(body.get());
}

Vec3 Cover::Position() const {
    const Vec3* position = GetPosition();
    return position ? *position : Vec3{};
}

Quat Cover::Rotation() const {
    const Quat* rotation = GetRotation();
    return rotation ? *rotation : Quat{};
}

void Cover::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString hasCollisionName("HasCollision");
    static const PooledString canClimbName("canClimb");
    static const PooledString wayPointsName("WayPoints");
    bool hasCollision = false, canClimb = true;
    GetBoolProperty(hasCollisionName, hasCollision);
    GetBoolProperty(canClimbName, canClimb);

    CollisionWorld* world = CollisionWorld::GetInstance();
    if (body && body->world == world && world) world->RemoveObject(body.get());
    uint32_t bodyFlags =
        CoverCategory | (hasCollision ? BlocksMovement : 0) | (canClimb ? 0 : NoClimbing);
    body = std::make_unique<CollisionBody>(CollisionBody::KindBox, bodyFlags, Position(),
                                           Rotation(), GetScale());
    body->owner = this;
    if (world) world->AddObject(body.get());

    edges.Read(*this);
    wayPointSides.fill(false);
    const EntityProperty* property = FindProperty(wayPointsName);
    uint32_t count = property ? std::min<uint32_t>(property->GetCount(), WayPointValueCount) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        float value = 0.0f;
        if (GetFloatProperty(wayPointsName, value, i))
            wayPointSides[i] = CoverEdges::TruncateToByte(value) != 0;
    }
    ReadStateProperties();
}

void Cover::FinishInit() {
    WorldObject::FinishInit();
    edges.ComputeFlags();
    BuildNormals();
    BuildSegments();
    BuildWayPoints();
}

void Cover::SetEnabled(bool enable) {
    Entity::SetEnabled(enable);
    if (body == nullptr || body->enabled == enable) return;
    body->enabled = enable;
    body->UpdateInWorld();
}

void Cover::BuildNormals() {
    Quat rotation = Rotation();
    for (int s = 0; s < SideCount; ++s) QuaternionRotateVector(normals[s], rotation, LocalAxes[s]);
}

void Cover::BuildSegments() {
    float spacing = edges.AnyLow() ? LowSpacing : Spacing;
    for (int s = 0; s < SideCount; ++s) {
        segments[s].clear();
        if (edges.GetEdgeByte(s) != 0) BuildSegmentsOfSide(s, spacing);
    }
}

void Cover::BuildSegmentsOfSide(int side, float spacing) {
    const uint8_t edge = edges.GetEdgeByte(side);
    const bool start = edge & CoverEdges::StartCorner, end = edge & CoverEdges::EndCorner,
               low = edge & CoverEdges::LowCover;
    const float halfSpacing = spacing / 2;
    const Vec3& scale = GetScale();
    const float hx = scale.x / 2, hy = scale.y / 2, bottom = -scale.z / 2;
    const float length = (side % 2 == 0) ? scale.y : scale.x;
    const int next = (side + 1) % SideCount;
    const Vec3 a{CornerX[side] * hx, CornerY[side] * hy, bottom};
    const Vec3 b{CornerX[next] * hx, CornerY[next] * hy, bottom};

    int count;
    float first, step;
    if (low) {
        count = std::max(1, WholeCount(length / spacing));
        step = length / float(count);
        first = step / 2;
    } else {
        int h = WholeCount(length / spacing);
        count = std::max(1, std::min(int(start) + int(end), h));
        first = h < 2 ? length / 2 : halfSpacing;
        step = (count == 2 && h >= 2) ? length - spacing : spacing;
    }
    // Laid from the start when a character leans out there, else from the end.
    const Vec3 origin = start ? a : b;
    Vec3 direction = start ? Sub(b, a) : Sub(a, b);
    Vec3Normalize(direction);

    const Vec3 position = Position();
    const Quat rotation = Rotation();
    for (int i = 0; i < count; ++i) {
        CoverSegment segment;
        float r = first + float(i) * step;
        segment.position = ToWorld(Add(origin, Scale(direction, r)), position, rotation);
        segment.endDistance = r <= length / 2 ? r : length - r;
        segment.normal = &normals[side];
        segment.flags = uint8_t((start && i == 0 ? CoverEdges::StartCorner : 0) |
                                (end && i == count - 1 ? CoverEdges::EndCorner : 0) |
                                (low ? CoverEdges::LowCover : 0));
        segments[side].push_back(segment);
    }
}

void Cover::BuildWayPoints() {
    wayPoints.clear();
    std::array<std::vector<size_t>, SideCount> bySide;
    const Vec3 p = Position();
    const Vec3& scale = GetScale();
    const float hx = scale.x / 2, hy = scale.y / 2;
    for (int j = 0; j < SideCount; ++j) {
        if (!wayPointSides[j]) continue;
        const Vec3& n = normals[j];
        const Vec3 t = SideTangent(n);
        const float off = (j % 2 == 0 ? hx : hy) + WayPointOffset;
        const float half = (j % 2 == 0 ? hy : hx) + WayPointOffset;
        const Vec3 centre{p.x + off * n.x, p.y + off * n.y, p.z - scale.z / 2 + off * n.z};
        std::vector<Vec3> points{Add(centre, Scale(t, half / 2)), centre,
                                 Sub(centre, Scale(t, half / 2))};
        // The corner point 0.7 outside both sides, when the next side has way points too.
        if (wayPointSides[(j + 1) % SideCount]) points.push_back(Sub(centre, Scale(t, half)));
        for (const Vec3& point : points) {
            bySide[j].push_back(wayPoints.size());
            wayPoints.push_back({j, point, this, nullptr, nullptr, {}});
        }
    }
    for (int j = 0; j < SideCount; ++j) {
        const std::vector<size_t>& own = bySide[j];
        for (size_t k = 0; k + 1 < own.size(); ++k) {
            wayPoints[own[k]].next = &wayPoints[own[k + 1]];
            wayPoints[own[k + 1]].previous = &wayPoints[own[k]];
        }
        const std::vector<size_t>& before = bySide[(j + SideCount - 1) % SideCount];
        if (own.empty() || before.empty()) continue;
        wayPoints[before.back()].next = &wayPoints[own.front()];
        wayPoints[own.front()].previous = &wayPoints[before.back()];
    }
    for (std::vector<CoverSegment>& side : segments)
        for (CoverSegment& segment : side) {
            float best = FarSquaredDistance;
            segment.wayPoint = nullptr;
            for (CoverWayPoint& point : wayPoints) {
                float d = DistanceSquared(point.position, segment.position);
                if (d < best) {
                    best = d;
                    segment.wayPoint = &point;
                }
            }
        }
}

void Cover::ConnectAdjacentCovers() {
    const auto& covers = coverList.Items();
    // Each cover's way points lie within a sphere: two covers whose spheres stand farther apart
    // than the link reach have no pair to link, and their way points are never compared. The
    // pairs that are compared come in the same order, so every link list is as it would be.
    struct Sphere {
        Vec3 centre;
        float radius;
        // False when a position is not a finite number: such a cover is compared point by
        // point, as without spheres.
        bool bounded;
    };
    std::vector<Sphere> spheres(covers.size(), {{}, 0.0f, true});
    for (size_t i = 0; i < covers.size(); ++i) {
        const std::vector<CoverWayPoint>& points = covers[i]->wayPoints;
        if (points.empty()) continue;
        Vec3 low = points.front().position, high = low;
        for (const CoverWayPoint& point : points) {
            low = {std::min(low.x, point.position.x), std::min(low.y, point.position.y),
                   std::min(low.z, point.position.z)};
            high = {std::max(high.x, point.position.x), std::max(high.y, point.position.y),
                    std::max(high.z, point.position.z)};
        }
        const Vec3 centre = Scale(Add(low, high), 0.5f);
        float radius = 0.0f;
        for (const CoverWayPoint& point : points)
            radius = std::max(radius, std::sqrt(DistanceSquared(point.position, centre)));
        spheres[i] = {centre, radius, std::isfinite(radius + centre.x + centre.y + centre.z)};
    }
    for (size_t i = 0; i < covers.size(); ++i)
        for (size_t j = i + 1; j < covers.size(); ++j) {
            const Sphere &p = spheres[i], &q = spheres[j];
            const float reach = p.radius + q.radius + CoverPairReach;
            if (p.bounded && q.bounded && DistanceSquared(p.centre, q.centre) > reach * reach)
                continue;
            for (CoverWayPoint& a : covers[i]->wayPoints)
                for (CoverWayPoint& b : covers[j]->wayPoints) ConnectWayPoints(a, b);
        }
}
