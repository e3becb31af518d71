#pragma once
// A route over the road network (type "RouteDef"): the road intersections its "RoutePoints"
// name, turned once the level has loaded into the ground points of the roads that join them in
// order. A script hands the route to a character, which follows the points; its "OnExit" event
// fires when the character has come to their end.
#include "engine/core/Vec3.h"
#include "game/script/EntityScriptHooks.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class AICharacter;
class PathRoadIntersection;

class RouteDef : public WorldObject {
public:
    explicit RouteDef(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    ~RouteDef() override;

    void LoadProperties() override;
    void FinishInit() override;

    // The script event that fires when a character has followed the route to its end.
    static constexpr int32_t OnExitEvent = 1;
    // Gives the route's points to the character to follow, with the route to tell at their end;
    // nothing for null.
    void AssignTo(AICharacter* character);
    // Fires the "OnExit" script event.
    void FireOnExit();
    // The route's script handlers; null before its properties are read.
    const EntityScriptHooks* GetHooks() const { return hooks.get(); }

    const std::vector<PathRoadIntersection*>& GetRoutePoints() const { return routePoints; }
    const std::vector<Vec3>& GetPoints() const { return points; }

private:
    void BuildPoints();
    // The points of the roads from one route point to the next, hop by hop.
    void WalkBetween(const PathRoadIntersection* from, const PathRoadIntersection* goal);

    std::vector<PathRoadIntersection*> routePoints;
    std::vector<Vec3> points;
    std::unique_ptr<EntityScriptHooks> hooks;
};
