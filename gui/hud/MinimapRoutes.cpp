// The minimap's two routes along the road network: recomputed only when the node nearest the
// player changes or the target is set again, and turned into distances and bearings each step.
#include "gui/hud/Minimap.h"

#include "game/ai/paths/PathNetwork.h"
#include "game/characters/Actor.h"
#include "world/World.h"

#include <cfloat>
#include <cstddef>

namespace {

// The height is dropped so that routes are measured on the ground plane. On false, with no world
// or a player that is not an Actor, out is left untouched.
bool PlayerGroundPosition(Vec3& out) {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    if (!player) return false;
    const Vec3& node = player->GetNodePosition();
    out = {node.x, node.y, 0.0f};
    return true;
}

void FillPolar(MinimapRoute& route, const Vec3& player, bool compute) {
    // The polar list is sized even when nothing is computed, so an index into points is valid in
    // both lists.
    route.polar.resize(route.points.size());
    if (!compute) return;
    for (size_t i = 0; i < route.points.size(); ++i) {
        route.points[i].z = 0.0f;
        route.polar[i] = Minimap::PolarOf(route.points[i], player);
    }
}

} // namespace

void Minimap::FindNearestPoint(MinimapRoute& route, const Vec3& p) {
    route.nearest = 0;
    const size_t n = route.points.size();
    if (n < 2) return;
    float best = FLT_MAX;
    // The last point is left out, so a route of two or more points has another one after the
    // nearest. Squared distances suffice for comparing, and the strict test keeps the earlier of
    // two equal points.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3& point = route.points[i];
        const float d = (p.y - point.y) * (p.y - point.y) + (p.x - point.x) * (p.x - point.x);
        if (d < best) {
            best = d;
            route.nearest = int32_t(i);
        }
    }
}

void Minimap::FindNearestRoutePoint() {
    Vec3 player;
    if (PlayerGroundPosition(player)) FindNearestPoint(mapRoute, player);
}

void Minimap::RefreshRoute(const PathNetwork& network, const PathNode* target, MinimapRoute& route,
                           const Vec3& player) {
    if (!target) return;
    const PathNode* start = network.FindNearestNode(player);
    // The start node is the whole cache key: a new target with the same start gives a new path
    // only once lastStartNode differs from it.
    if (start != route.lastStartNode) {
        route.lastStartNode = start;
        PathNetwork::FindPathPoints(player, start, target, route.points);
    }
    // Runs even when the path is kept, since the player moves along it between node changes.
    FindNearestPoint(route, player);
}

void Minimap::UpdateRoutes() {
    const World* world = World::GetInstance();
    const PathNetwork* network = world ? world->GetRoadNetwork() : nullptr;
    Vec3 player;
    if (!network || !PlayerGroundPosition(player)) return;
    RefreshRoute(*network, mapRouteTargetNode, mapRoute, player);
    RefreshRoute(*network, questRouteTargetNode, questRoute, player);
    FillPolar(mapRoute, player, true);
    // An inactive quest route keeps its points and their nearest index, but its distances and
    // bearings are not brought up to date.
    FillPolar(questRoute, player, !questRoute.points.empty() && questRouteActive);
}
