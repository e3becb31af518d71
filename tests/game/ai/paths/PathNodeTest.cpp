#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathActivity.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathWait.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PathNode, ApproximateDistanceIsExactForPowersOfFour) {
    EXPECT_EQ(PathNode::ApproximateDistance(1.0f), 1.0f);
    EXPECT_EQ(PathNode::ApproximateDistance(16.0f), 4.0f);
    EXPECT_EQ(PathNode::ApproximateDistance(1024.0f), 32.0f);
    float two = PathNode::ApproximateDistance(2.0f);
    EXPECT_GT(two, 1.41421356f);
    EXPECT_LT(two, 1.41421356f * 1.062f);
}

TEST(PathNode, LinksAreDirectAlongChainsOrWaits) {
    PathLevel level;
    level.Add(RoadType, 1, {2, 10, 20, 30, 99}, 0.0f);
    level.Add(UrbanType, 2, {}, 4.0f);
    level.Add(PointType, 10, {1, 11}, 1.0f);
    level.Add(PointType, 11, {10, 3}, 2.0f);
    level.Add(RoadType, 3, {}, 3.0f);
    level.Add(WaitType, 20, {});
    level.Add(OtherType, 30, {});
    level.Build();
    const auto& linksOf1 = level.Node(1)->GetPathLinks();
    ASSERT_EQ(linksOf1.size(), 2u);
    EXPECT_EQ(linksOf1[0].to, level.byId[2]);
    EXPECT_TRUE(linksOf1[0].points.empty());
    EXPECT_EQ(linksOf1[0].cost, 4.0f);
    EXPECT_EQ(linksOf1[1].to, level.byId[3]);
    ASSERT_EQ(linksOf1[1].points.size(), 2u);
    EXPECT_EQ(linksOf1[1].points[0], level.byId[10]);
    EXPECT_EQ(linksOf1[1].points[1], level.byId[11]);
    EXPECT_EQ(linksOf1[1].cost, 3.0f);
    EXPECT_EQ(level.Node(1)->GetWaits(), (std::vector<Entity*>{level.byId[20]}));
}

TEST(PathNode, ADeadEndChainComesBackAndABrokenOrLoopingChainIsDropped) {
    PathLevel level;
    level.Add(RoadType, 1, {10, 20, 30});
    level.Add(PointType, 10, {1, 11}, 1.0f);
    level.Add(PointType, 11, {10}, 2.0f);
    level.Add(PointType, 20, {1, 77});
    level.Add(PointType, 30, {1, 31});
    level.Add(PointType, 31, {32});
    level.Add(PointType, 32, {31});
    level.Build();
    const auto& links = level.Node(1)->GetPathLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].to, level.byId[1]);
    EXPECT_EQ(links[0].points.size(), 3u);
}

TEST(PathNode, ReachabilityFollowsLinksOneWay) {
    PathLevel level;
    level.Add(UrbanType, 1, {2});
    level.Add(UrbanType, 2, {3, 1});
    level.Add(UrbanType, 3, {});
    level.Add(UrbanType, 4, {1});
    level.Build();
    struct Case {
        int32_t from, to;
        bool reachable;
    };
    for (Case c : {Case{1, 1, true}, Case{1, 3, true}, Case{3, 1, false}, Case{4, 3, true},
                   Case{1, 4, false}, Case{3, 3, true}})
        EXPECT_EQ(level.Node(c.from)->IsReachable(level.Node(c.to)), c.reachable)
            << c.from << " -> " << c.to;
    PathNetwork network;
    EXPECT_FALSE(network.CanReach(level.Node(1)));
    network.AddNode(level.Node(1));
    EXPECT_TRUE(network.CanReach(level.Node(3)));
    EXPECT_FALSE(network.CanReach(level.Node(4)));
}

TEST(PathNode, AChainBetweenTwoIntersectionsLinksThemBothWays) {
    PathLevel level;
    level.Add(RoadType, 1, {10}, 0.0f);
    level.Add(PointType, 10, {1, 11}, 1.0f);
    level.Add(PointType, 11, {10, 2}, 2.0f);
    level.Add(RoadType, 2, {11}, 6.0f);
    level.Build();
    const auto& a = level.Node(1)->GetPathLinks();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].to, level.byId[2]);
    EXPECT_EQ(a[0].points, (std::vector<PolyLine*>{static_cast<PolyLine*>(level.byId[10]),
                                                   static_cast<PolyLine*>(level.byId[11])}));
    // 1 + 1 + 4: each step a power of 4 squared, so exact.
    EXPECT_EQ(a[0].cost, 6.0f);
    const auto& b = level.Node(2)->GetPathLinks();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].to, level.byId[1]);
    EXPECT_EQ(b[0].points, (std::vector<PolyLine*>{static_cast<PolyLine*>(level.byId[11]),
                                                   static_cast<PolyLine*>(level.byId[10])}));
    EXPECT_EQ(level.Node(1)->FindLinkTo(level.byId[2]), &a[0]);
    EXPECT_EQ(level.Node(1)->FindLinkTo(level.byId[1]), nullptr);
}

TEST(PathNode, AChainThatCyclesWithoutReturningIsDropped) {
    PathLevel level;
    // 10 -> 11 -> 12 -> 10 -> 11 ...: the walk would take the step 10 -> 11 twice.
    level.Add(RoadType, 1, {10, 2});
    level.Add(PointType, 10, {11, 12});
    level.Add(PointType, 11, {10, 12});
    level.Add(PointType, 12, {11, 10});
    level.Add(RoadType, 2, {}, 1.0f);
    level.Build();
    const auto& links = level.Node(1)->GetPathLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].to, level.byId[2]);
}

TEST(PathNetwork, GreedyRoutesBackUpFromDeadEnds) {
    PathLevel level;
    // 1 links 2 (a dead end near the goal, estimated cheaper) and 3, which leads to the goal 4.
    level.Add(UrbanType, 1, {2, 3}, 0.0f);
    level.Add(UrbanType, 2, {}, 9.0f);
    level.Add(UrbanType, 3, {4}, -5.0f);
    level.Add(UrbanType, 4, {}, 10.0f);
    level.Add(UrbanType, 5, {}, 20.0f);
    level.Build();
    std::vector<const Entity*> objects;
    ASSERT_TRUE(PathNetwork::FindPathNodes(level.Node(1), level.Node(4), objects));
    EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[1], level.byId[3], level.byId[4]}));
    // Start = goal: the start alone for the nodes, nothing for the points.
    ASSERT_TRUE(PathNetwork::FindPathNodes(level.Node(4), level.Node(4), objects));
    EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[4]}));
    std::vector<Vec3> points{{1, 1, 1}};
    EXPECT_FALSE(PathNetwork::FindPathPoints({}, level.Node(4), level.Node(4), points));
    EXPECT_TRUE(points.empty());
    // Unreachable: nothing, and false.
    EXPECT_FALSE(PathNetwork::FindPathNodes(level.Node(1), level.Node(5), objects));
    EXPECT_TRUE(objects.empty());
    ASSERT_TRUE(PathNetwork::FindPathPoints({}, level.Node(1), level.Node(4), points));
    // Led in from the far end of start's first link (no link has inner points), then the route.
    std::vector<float> xs;
    for (const Vec3& p : points) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<float>{9, 0, -5, 10}));
}

TEST(PathNetwork, PickNextNodeAvoidsThePreviousNode) {
    PathLevel level;
    level.Add(UrbanType, 1, {2, 3});
    level.Add(UrbanType, 2, {1});
    level.Add(UrbanType, 3, {1, 1});
    level.Build();
    std::vector<const Entity*> objects;
    for (int i = 0; i < 20; ++i) {
        PathNetwork::PickNextNode(level.byId[2], level.Node(1), objects);
        EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[3]}));
    }
    // One link: taken even back to the previous node; all links back: back, and it ends.
    PathNetwork::PickNextNode(level.byId[1], level.Node(2), objects);
    EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[1]}));
    PathNetwork::PickNextNode(level.byId[1], level.Node(3), objects);
    EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[1]}));
}

TEST(PathNetwork, NearestNodeIgnoresHeight) {
    PathLevel level;
    Entity* side = level.Add(UrbanType, 1, {}, 1.0f);
    EntityRecordDesc record;
    record.id = 2;
    record.position[2] = 100.0f;
    auto* above = static_cast<PathNode*>(level.byId[2] = level.Read(record, UrbanType));
    PathNetwork network;
    EXPECT_EQ(network.FindNearestNode({}), nullptr);
    EXPECT_EQ(network.PickRandomNode(), nullptr);
    network.AddNode(static_cast<PathNode*>(side));
    network.AddNode(above);
    EXPECT_EQ(network.FindNearestNode({}), above);
    EXPECT_TRUE(network.ContainsNode(above));
    EXPECT_TRUE(network.ContainsNode(network.PickRandomNode()));
}

TEST(PathNode, FindRouteTakesTheBranchWithFewestHops) {
    PathLevel level;
    // From 1: via 2 the goal 9 is three hops away (2, 3, 9), via 4 two (4, 9).
    level.Add(UrbanType, 1, {2, 4});
    level.Add(UrbanType, 2, {3, 1});
    level.Add(UrbanType, 3, {9});
    level.Add(UrbanType, 4, {5, 9});
    level.Add(UrbanType, 5, {});
    level.Add(UrbanType, 9, {1, 6});
    level.Add(UrbanType, 6, {});
    level.Build();
    const PathLink* link = level.Node(1)->FindRoute(level.Node(9), nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->to, level.byId[4]);
    // A direct link wins even back to where the walk came from.
    EXPECT_EQ(level.Node(9)->FindRoute(level.Node(1), level.byId[1]),
              level.Node(9)->FindLinkTo(level.byId[1]));
    EXPECT_EQ(level.Node(5)->FindRoute(level.Node(1), nullptr), nullptr);
    EXPECT_EQ(level.Node(6)->FindRoute(level.Node(1), nullptr), nullptr);
}

TEST(PathNode, FindRouteSurvivesAVeryLongChain) {
    PathLevel level;
    constexpr int32_t Count = 100000;
    for (int32_t id = 1; id <= Count; ++id)
        level.Add(UrbanType, id,
                  id < Count ? std::vector<int32_t>{id + 1} : std::vector<int32_t>{});
    level.Add(UrbanType, Count + 1, {});
    level.Build();
    const PathLink* link = level.Node(1)->FindRoute(level.Node(Count), nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->to, level.byId[2]);
    EXPECT_EQ(level.Node(1)->FindRoute(level.Node(Count + 1), nullptr), nullptr);
}

TEST(PathNode, RoadIntersectionsReadTheirSpeed) {
    PathLevel level;
    EntityRecordDesc record;
    record.id = 1;
    record.properties = {Property(level.speed, 2, {IntValue(35)})};
    auto* road = static_cast<PathNode*>(level.Read(record, RoadType));
    record.id = 2;
    auto* urban = static_cast<PathNode*>(level.Read(record, UrbanType));
    road->LoadProperties();
    urban->LoadProperties();
    EXPECT_EQ(road->GetAiMaxSpeed(), 35);
    EXPECT_EQ(urban->GetAiMaxSpeed(), 0);
}

TEST(PathWait, ANodeWithOneWaitAlwaysPicksIt) {
    PathLevel level;
    level.Add(UrbanType, 1, {20});
    level.Add(UrbanType, 2, {});
    auto* wait = static_cast<PathWait*>(level.Add(WaitType, 20, {}));
    level.Build();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(level.Node(1)->PickWait(), wait);
    EXPECT_EQ(level.Node(2)->PickWait(), nullptr);
    EXPECT_EQ(wait->occupied, 0);
    EXPECT_EQ(wait->PickActivity(), nullptr);
}

TEST(PathWait, ActivitiesComeFromTheWaitsRecordAndTheFirstWinsWhenAllWeighNothing) {
    PathLevel level;
    const int32_t activities = level.activities, weight = level.weight, timerMin = level.timerMin,
                  timerMax = level.timerMax, state = level.state, sit = level.sit;
    PropertyValueDesc absent;
    absent.present = false;
    const PropertyValueDesc sitting =
        EmbeddedValue(ActivityType, {Property(weight, 2, {IntValue(0)}, true),
                                     Property(timerMin, 2, {IntValue(500)}, true),
                                     Property(timerMax, 2, {IntValue(500)}, true),
                                     Property(state, 1, {IntValue(3, sit)}, true)});
    // Neither a point nor a missing value is an activity: both are passed over.
    EntityRecordDesc record;
    record.properties = {
        Property(activities, 4,
                 {sitting, EmbeddedValue(PointType, {}), absent,
                  EmbeddedValue(ActivityType, {Property(weight, 2, {IntValue(0)}, true)})},
                 true)};
    auto* wait = static_cast<PathWait*>(level.Read(record, WaitType));
    wait->LoadProperties();
    ASSERT_EQ(wait->GetActivities().size(), 2u);
    const PathActivity* first = wait->GetActivities()[0];
    EXPECT_EQ(first->timerMin, 500);
    EXPECT_EQ(first->timerMax, 500);
    EXPECT_EQ(first->stateCode, 3);
    EXPECT_STREQ(first->stateLabel.c_str(), "Sit");
    // The second reads no timers and no state.
    EXPECT_EQ(wait->GetActivities()[1]->timerMax, 0);
    EXPECT_TRUE(wait->GetActivities()[1]->stateLabel.IsEmpty());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(wait->PickActivity(), first);
    // One activity of any weight is always the one.
    EntityRecordDesc lone;
    lone.id = 2;
    lone.properties = {
        Property(activities, 4,
                 {EmbeddedValue(ActivityType, {Property(weight, 2, {IntValue(9)}, true)})}, true)};
    auto* single = static_cast<PathWait*>(level.Read(lone, WaitType));
    single->LoadProperties();
    ASSERT_EQ(single->GetActivities().size(), 1u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(single->PickActivity(), single->GetActivities()[0]);
}
