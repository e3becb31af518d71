/*
 * Checks how a route turns its list of road nodes into the points a character follows, and how the
 * two stay connected until the walk ends. Each test links nodes in a PathLevel, builds a route
 * over their ids and compares the x of the resulting points, which tells the nodes apart. The last
 * test hands a route to a character and steps its controller by hand.
 */
#include "game/ai/paths/RouteDef.h"
#include "game/ai/Npc.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> Xs(const RouteDef& route) {
    std::vector<float> xs;
    for (const Vec3& p : route.GetPoints()) xs.push_back(p.x);
    return xs;
}

} // namespace

TEST(RouteDef, ADirectLinkGivesEachEndOnce) {
    PathLevel level;
    level.Add(RoadType, 1, {2}, 0.0f);
    level.Add(RoadType, 2, {1}, 5.0f);
    RouteDef* route = level.Route({1, 2});
    EXPECT_EQ(route->GetRoutePoints().size(), 2u);
    EXPECT_EQ(Xs(*route), (std::vector<float>{0, 5}));
}

TEST(RouteDef, ChainsGiveTheirInnerPoints) {
    PathLevel level;
    level.Add(RoadType, 1, {10}, 0.0f);
    level.Add(PointType, 10, {1, 11}, 1.0f);
    level.Add(PointType, 11, {10, 2}, 2.0f);
    level.Add(RoadType, 2, {11, 3}, 3.0f);
    level.Add(RoadType, 3, {}, 7.0f);
    RouteDef* route = level.Route({1, 2, 3});
    // Node 2 ends the first leg and starts the second, yet its 3 appears once: the first leg gives
    // 0, 1, 2, 3 and the second adds only 7.
    EXPECT_EQ(Xs(*route), (std::vector<float>{0, 1, 2, 3, 7}));
}

TEST(RouteDef, OtherObjectsAndLoneRoutePointsGiveNothing) {
    PathLevel level;
    level.Add(RoadType, 1, {}, 0.0f);
    level.Add(UrbanType, 2, {}, 1.0f);
    level.Add(PointType, 3, {}, 2.0f);
    // Of these only the road node counts as a route point: 2 is an urban node, 3 a plain line
    // point, and 77 no object. Points come from pairs, so one route point alone yields none.
    RouteDef* route = level.Route({1, 2, 3, 77});
    EXPECT_EQ(route->GetRoutePoints().size(), 1u);
    EXPECT_TRUE(route->GetPoints().empty());
}

TEST(RouteDef, UnjoinedRoutePointsGoStraightAcross) {
    PathLevel level;
    // 1 and 2 link in a circle that never reaches 3.
    level.Add(RoadType, 1, {2}, 0.0f);
    level.Add(RoadType, 2, {1}, 1.0f);
    level.Add(RoadType, 3, {}, 9.0f);
    RouteDef* route = level.Route({1, 3});
    EXPECT_EQ(Xs(*route), (std::vector<float>{0, 9}));
}

TEST(RouteDef, ACharacterGivenTheRouteFollowsItsPointsAndTheRouteTellsOfTheExit) {
    PathLevel level;
    level.Add(RoadType, 1, {2}, 0.0f);
    level.Add(RoadType, 2, {1}, 5.0f);
    RouteDef* route = level.Route({1, 2});
    Npc npc;
    route->AssignTo(&npc);
    // A null character is ignored, and the assignment just made stays as it was.
    route->AssignTo(nullptr);
    EXPECT_EQ(npc.followPointsTarget, route);
    EXPECT_EQ(npc.pathOwner, nullptr);
    ASSERT_EQ(npc.path.size(), 2u);
    EXPECT_EQ(npc.path[1].x, route->GetPoints()[1].x);
    EXPECT_EQ(npc.pathIndex, AICharacter::FirstSteeredPoint);
    EXPECT_EQ(npc.ai.state, NpcAiController::StateFollowPoints);
    ASSERT_NE(route->GetHooks(), nullptr);
    EXPECT_EQ(route->GetHooks()->GetOwner(), route);
    EXPECT_TRUE(route->GetHooks()->GetFired().empty());
    // At the end of the points the route fires its exit once, and is followed no longer.
    npc.ai.UpdateFollowPoints();
    npc.ai.UpdateFollowPoints();
    EXPECT_EQ(npc.followPointsTarget, nullptr);
    EXPECT_TRUE(npc.path.empty());
    EXPECT_EQ(route->GetHooks()->GetFired(),
              (std::vector<EntityScriptHooks::FiredEvent>{{RouteDef::OnExitEvent, nullptr}}));
    // Another follow target is only let go.
    npc.FollowPoints(level.byId[1], {Vec3{}});
    npc.ai.UpdateFollowPoints();
    EXPECT_EQ(npc.followPointsTarget, nullptr);
    EXPECT_EQ(route->GetHooks()->GetFired().size(), 1u);
    // A lone route point: an empty list to follow.
    RouteDef* lone = level.Route({1}, 901);
    lone->AssignTo(&npc);
    EXPECT_TRUE(npc.path.empty());
    // Even with nothing to walk, the route is set as the target.
    EXPECT_EQ(npc.followPointsTarget, lone);
}
