#pragma once
// The routes the map shows, which the game rules set: the quest route toward a target, the map
// route (toward the world map's target, or a race's circuit) and the race shown. Each step of
// play walks both routes along the road network from the player. The HUD's minimap is the one
// instance and the world map reads it; without a minimap nothing keeps the routes, as a rule
// that finds no instance drops its change.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class Entity;
class PathNetwork;
class PathNode;
class RaceDef;

// A route along the path network from the node nearest the player toward a target.
struct MapRoute {
    struct Polar {
        float distance = 0.0f;
        float angle = 0.0f;
    };
    std::vector<Vec3> points;
    std::vector<Polar> polar; // one per point, from the player
    int32_t nearest = 0;      // the point nearest the player; never the last
    // The node nearest the player when the route was computed; null forces a recomputation.
    const PathNode* lastStartNode = nullptr;
};

class MapRoutes : public InstanceHolder<MapRoutes> {
public:
    MapRoutes() = default;
    virtual ~MapRoutes() = default;

    // The quest route leads to p.
    void SetRouteTarget(const Vec3& p);
    // No quest route is shown.
    void ClearQuestRoute() {
        questRouteTargetNode = nullptr;
        questRoute.points.clear();
        questRouteActive = false;
    }
    // The world map's route leads to p.
    void SetMapRouteTarget(const Vec3& p);
    // The route the world map set.
    void ClearMapRoute() {
        mapRouteTargetNode = nullptr;
        mapRoute.points.clear();
    }
    bool HasMapRouteTarget() const { return mapRouteTargetNode != nullptr; }
    // A race's circuit becomes the map route.
    void SetRoutePoints(const std::vector<Vec3>& points);
    // The map route's nearest point follows the player.
    void FindNearestRoutePoint();
    // Walks both routes from the player: a step of play, and the world map's refresh.
    void UpdateRoutes();
    // An object leaves: the route nodes or the race it was. The minimap drops its icons too.
    virtual void ForgetObject(const Entity* e);
    // A character or vehicle leaves the map before the next step: the minimap drops its icon.
    virtual void RemoveIcon(const Entity*) {}
    // A fast ride asks the minimap to zoom out for the step.
    virtual void RequestZoomOut() {}

    // The polar entry of point q seen from the player p (ground plane).
    static MapRoute::Polar PolarOf(const Vec3& q, const Vec3& p);
    // The route's nearest point to p, never the last.
    static void FindNearestPoint(MapRoute& route, const Vec3& p);

    const PathNode* mapRouteTargetNode = nullptr;
    Vec3 mapRouteTarget;
    MapRoute mapRoute;
    // True from construction; SetRouteTarget sets it, ClearQuestRoute clears it.
    bool questRouteActive = true;
    const PathNode* questRouteTargetNode = nullptr;
    MapRoute questRoute;
    Vec3 questRouteTarget;
    // The race shown, set by the race while it runs.
    const RaceDef* race = nullptr;

private:
    void RefreshRoute(const PathNetwork& network, const PathNode* target, MapRoute& route,
                      const Vec3& player);
};
