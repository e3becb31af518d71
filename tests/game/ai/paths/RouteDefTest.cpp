#include "game/ai/paths/RouteDef.h"
#include "game/ai/paths/PathNode.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t RoadType = 1, UrbanType = 2, PointType = 3, RouteType = 4;

struct RouteLevel : BasicLevelFixture<World> {
    int32_t links, routePoints;

    RouteLevel() {
        RegisterBuiltinObjectClasses();
        links = S("Links");
        routePoints = S("RoutePoints");
        Install({{RoadType, S("pathRoadIntersection"), 0},
                 {UrbanType, S("pathUrban"), 0},
                 {PointType, S("polyLine"), 0},
                 {RouteType, S("RouteDef"), 0}});
    }

    Entity* Add(int32_t typeId, int32_t id, std::vector<int32_t> ids, float x = 0.0f) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        std::vector<PropertyValueDesc> values;
        for (int32_t link : ids) values.push_back(IntValue(link));
        if (!values.empty())
            record.properties = {Property(typeId == RouteType ? routePoints : links, 2, values)};
        return Read(record, typeId);
    }
    RouteDef* Route(std::vector<int32_t> ids) {
        auto* route = static_cast<RouteDef*>(Add(RouteType, 900, ids));
        for (Entity* e : scene.entities) e->LoadProperties();
        for (Entity* e : scene.entities)
            if (IsPathNode(e)) static_cast<PathNode*>(e)->BuildLinks();
        route->FinishInit();
        return route;
    }
};

std::vector<float> Xs(const RouteDef& route) {
    std::vector<float> xs;
    for (const Vec3& p : route.GetPoints()) xs.push_back(p.x);
    return xs;
}

} // namespace

TEST(RouteDef, ADirectLinkGivesEachEndOnce) {
    RouteLevel level;
    level.Add(RoadType, 1, {2}, 0.0f);
    level.Add(RoadType, 2, {1}, 5.0f);
    RouteDef* route = level.Route({1, 2});
    EXPECT_EQ(route->GetRoutePoints().size(), 2u);
    EXPECT_EQ(Xs(*route), (std::vector<float>{0, 5}));
}

TEST(RouteDef, ChainsGiveTheirInnerPoints) {
    RouteLevel level;
    level.Add(RoadType, 1, {10}, 0.0f);
    level.Add(PointType, 10, {1, 11}, 1.0f);
    level.Add(PointType, 11, {10, 2}, 2.0f);
    level.Add(RoadType, 2, {11, 3}, 3.0f);
    level.Add(RoadType, 3, {}, 7.0f);
    RouteDef* route = level.Route({1, 2, 3});
    EXPECT_EQ(Xs(*route), (std::vector<float>{0, 1, 2, 3, 7}));
}

TEST(RouteDef, OtherObjectsAndLoneRoutePointsGiveNothing) {
    RouteLevel level;
    level.Add(RoadType, 1, {}, 0.0f);
    level.Add(UrbanType, 2, {}, 1.0f);
    level.Add(PointType, 3, {}, 2.0f);
    RouteDef* route = level.Route({1, 2, 3, 77});
    EXPECT_EQ(route->GetRoutePoints().size(), 1u);
    EXPECT_TRUE(route->GetPoints().empty());
}

TEST(RouteDef, UnjoinedRoutePointsGoStraightAcross) {
    RouteLevel level;
    // 1 and 2 link in a circle that never reaches 3.
    level.Add(RoadType, 1, {2}, 0.0f);
    level.Add(RoadType, 2, {1}, 1.0f);
    level.Add(RoadType, 3, {}, 9.0f);
    RouteDef* route = level.Route({1, 3});
    EXPECT_EQ(Xs(*route), (std::vector<float>{0, 9}));
}
