// The map's two routes along the road network: recomputed only when the node nearest the player
// changes or the target is set again, and turned into distances and bearings each step.
#include "game/objects/MapRoutes.h"

#include "engine/core/FastAtan2.h"
#include "engine/core/FastSqrt.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/Actor.h"
#include "game/objects/RaceDef.h"
#include "world/World.h"

#include <cfloat>
#include <cstddef>

namespace {

// Height is dropped so that distances are measured on the ground plane. On false, out is left as
// it was.
bool PlayerGroundPosition(Vec3& out) {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    if (!player) return false;
    const Vec3& node = player->GetNodePosition();
    out = {node.x, node.y, 0.0f};
    return true;
}

void FillPolar(MapRoute& route, const Vec3& player, bool compute) {
    // Resized even when nothing is computed, so polar keeps one entry per point and can be indexed
    // like points; entries not recomputed may be old or zero.
    route.polar.resize(route.points.size());
    if (!compute) return;
    for (size_t i = 0; i < route.points.size(); ++i) {
        route.points[i].z = 0.0f;
        route.polar[i] = MapRoutes::PolarOf(route.points[i], player);
    }
}

} // namespace

void MapRoutes::SetRouteTarget(const Vec3& p) {
    const World* world = World::GetInstance();
    if (const PathNetwork* network = world ? world->GetRoadNetwork() : nullptr)
        questRouteTargetNode = network->FindNearestNode(p);
    // The start node may be unchanged while the target is new; null makes RefreshRoute compute the
    // path again.
    questRoute.lastStartNode = nullptr;
    questRouteTarget = p;
    questRouteActive = true;
}

void MapRoutes::SetMapRouteTarget(const Vec3& p) {
    const World* world = World::GetInstance();
    if (const PathNetwork* network = world ? world->GetRoadNetwork() : nullptr) {
        mapRouteTargetNode = network->FindNearestNode(p);
        mapRouteTarget = p;
    }
    mapRoute.lastStartNode = nullptr;
}

void MapRoutes::SetRoutePoints(const std::vector<Vec3>& points) {
    if (&points != &mapRoute.points) mapRoute.points = points;
}

// The routes hold plain pointers, so this must run before the object goes. It must also still be a
// whole object: from the Entity destructor the casts would give null and nothing would be dropped.
void MapRoutes::ForgetObject(const Entity* e) {
    if (!e) return;
    const auto* node = dynamic_cast<const PathNode*>(e);
    if (node && node == mapRouteTargetNode) ClearMapRoute();
    if (node && node == questRouteTargetNode) ClearQuestRoute();
    for (MapRoute* route : {&mapRoute, &questRoute})
        if (node && route->lastStartNode == node) route->lastStartNode = nullptr;
    if (race && dynamic_cast<const RaceDef*>(e) == race) race = nullptr;
}

MapRoute::Polar MapRoutes::PolarOf(const Vec3& q, const Vec3& p) {
    // Taken from the point to the player, with y negated for the angle: q (0, 0) and p (3, 4) give
    // distance 5 and FastAtan2(-4, 3).
    const float dx = p.x - q.x, dy = p.y - q.y;
    return {FastSqrt(dx * dx + dy * dy), FastAtan2(-dy, dx)};
}

void MapRoutes::FindNearestPoint(MapRoute& route, const Vec3& p) {
    route.nearest = 0;
    const size_t n = route.points.size();
    if (n < 2) return;
    float best = FLT_MAX;
    // Stops before the last point, so a following point always exists: of 4 points, 0 to 2 are
    // tried. Squared distances suffice for comparing, and on a tie the earlier point stays.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3& point = route.points[i];
        const float d = (p.y - point.y) * (p.y - point.y) + (p.x - point.x) * (p.x - point.x);
        if (d < best) {
            best = d;
            route.nearest = int32_t(i);
        }
    }
}

void MapRoutes::FindNearestRoutePoint() {
    Vec3 player;
    if (PlayerGroundPosition(player)) FindNearestPoint(mapRoute, player);
}

void MapRoutes::RefreshRoute(const PathNetwork& network, const PathNode* target, MapRoute& route,
                             const Vec3& player) {
    // Without a target the points are left alone, which lets a circuit from SetRoutePoints stay in
    // mapRoute while no map target is set; FindNearestRoutePoint then keeps its nearest point up
    // to date.
    if (!target) return;
    const PathNode* start = network.FindNearestNode(player);
    if (start != route.lastStartNode) {
        route.lastStartNode = start;
        PathNetwork::FindPathPoints(player, start, target, route.points);
    }
    FindNearestPoint(route, player);
}

void MapRoutes::UpdateRoutes() {
    const World* world = World::GetInstance();
    const PathNetwork* network = world ? world->GetRoadNetwork() : nullptr;
    Vec3 player;
    if (!network || !PlayerGroundPosition(player)) return;
    RefreshRoute(*network, mapRouteTargetNode, mapRoute, player);
    RefreshRoute(*network, questRouteTargetNode, questRoute, player);
    // After both refreshes, as these may change the number of points that polar has to match.
    FillPolar(mapRoute, player, true);
    FillPolar(questRoute, player, !questRoute.points.empty() && questRouteActive);
}
