#pragma once
// A route over the road network (type "RouteDef"): the road intersections its "RoutePoints"
// name, turned once the level has loaded into the ground points of the roads that join them in
// order.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <vector>

class PathRoadIntersection;

class RouteDef : public WorldObject {
public:
    explicit RouteDef(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    void FinishInit() override;

    const std::vector<PathRoadIntersection*>& GetRoutePoints() const { return routePoints; }
    const std::vector<Vec3>& GetPoints() const { return points; }

private:
    void BuildPoints();
    // The points of the roads from one route point to the next, hop by hop.
    void WalkBetween(const PathRoadIntersection* from, const PathRoadIntersection* goal);

    std::vector<PathRoadIntersection*> routePoints;
    std::vector<Vec3> points;
};
