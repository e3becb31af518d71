#pragma once
// A level of path nodes, chain points, waits and routes placed by id, each linking to the ids
// given (a route names its route points).
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/RouteDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <map>
#include <memory>
#include <vector>

constexpr int32_t RoadType = 1, UrbanType = 2, PointType = 3, WaitType = 4, OtherType = 5,
                  RouteType = 6, ActivityType = 7;

// An embedded object of the type id with its properties, as one value of an object property.
inline PropertyValueDesc EmbeddedValue(int32_t type, std::vector<PropertyRecordDesc> properties) {
    PropertyValueDesc value;
    value.typeId = type;
    value.object = std::make_shared<EntityRecordDesc>();
    value.object->properties = std::move(properties);
    return value;
}

struct PathLevel : BasicLevelFixture<World> {
    int32_t links, speed, routePoints;
    // The names a wait and its embedded activities read, and an actor state label.
    int32_t activities, weight, timerMin, timerMax, state, sit;
    std::map<int32_t, Entity*> byId;

    PathLevel() {
        RegisterBuiltinObjectClasses();
        links = S("Links");
        speed = S("AIMaxSpeed");
        routePoints = S("RoutePoints");
        activities = S("Activities");
        weight = S("Weight");
        timerMin = S("TimerMin");
        timerMax = S("TimerMax");
        state = S("State");
        sit = S("Sit");
        int32_t road = S("pathRoadIntersection"), urban = S("pathUrban"), point = S("polyLine"),
                wait = S("pathWait"), other = S("Chest"), route = S("RouteDef"),
                activity = S("pathActivity");
        Install({{RoadType, road, 0},
                 {UrbanType, urban, 0},
                 {PointType, point, 0},
                 {WaitType, wait, 0},
                 {OtherType, other, 0},
                 {RouteType, route, 0},
                 {ActivityType, activity, 0}});
    }

    // The record's id and placement are the caller's; the ids become its links.
    Entity* Add(int32_t typeId, EntityRecordDesc record, const std::vector<int32_t>& ids) {
        std::vector<PropertyValueDesc> values;
        for (int32_t link : ids) values.push_back(IntValue(link));
        if (!values.empty())
            record.properties.push_back(
                Property(typeId == RouteType ? routePoints : links, 2, values));
        return byId[record.id] = Read(record, typeId);
    }
    Entity* Add(int32_t typeId, int32_t id, const std::vector<int32_t>& ids, float x = 0.0f,
                float y = 0.0f) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        record.position[1] = y;
        return Add(typeId, record, ids);
    }
    PathNode* Node(int32_t id) { return static_cast<PathNode*>(byId.at(id)); }
    // Loading pass 1: the properties, then the links.
    void Build() {
        for (Entity* e : scene.entities) e->LoadProperties();
        for (Entity* e : scene.entities)
            if (IsPathNode(e)) static_cast<PathNode*>(e)->BuildLinks();
    }
    // A route over the ids, built after the rest of the level.
    RouteDef* Route(const std::vector<int32_t>& ids, int32_t id = 900) {
        auto* route = static_cast<RouteDef*>(Add(RouteType, id, ids));
        Build();
        route->FinishInit();
        return route;
    }
};
