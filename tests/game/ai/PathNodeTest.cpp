/*
 * Builds small levels of linked entities in memory and checks the path graph that comes out of
 * them. Each graph test adds its entities by id, calls Build once, then reads links, waits or
 * reachability from the nodes. Links are given as ids, so a test can name an entity that is added
 * later or never.
 */
#include "game/ai/PathNode.h"
#include "game/ai/PathNetwork.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr int32_t RoadType = 1, UrbanType = 2, PointType = 3, WaitType = 4, OtherType = 5;

// A level of path nodes, chain points and waits placed by id, each linking to the ids given.
struct PathLevel : BasicLevelFixture<World> {
    int32_t links;
    std::map<int32_t, Entity*> byId;

    PathLevel() {
        RegisterBuiltinObjectClasses();
        links = S("Links");
        int32_t road = S("pathRoadIntersection"), urban = S("pathUrban"), point = S("polyLine"),
                wait = S("pathWait"), other = S("Chest");
        Install({{RoadType, road, 0},
                 {UrbanType, urban, 0},
                 {PointType, point, 0},
                 {WaitType, wait, 0},
                 {OtherType, other, 0}});
    }

    Entity* Add(int32_t typeId, int32_t id, std::vector<int32_t> linkIds, float x = 0.0f) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        std::vector<PropertyValueDesc> values;
        for (int32_t link : linkIds) values.push_back(IntValue(link));
        // An entity without link ids gets no links property at all, rather than an empty one.
        if (!values.empty()) record.properties = {Property(links, 2, values)};
        return byId[id] = Read(record, typeId);
    }
    // The cast is unchecked, so the id must belong to a road or urban entity; an id never added
    // throws from at().
    PathNode* Node(int32_t id) { return static_cast<PathNode*>(byId.at(id)); }
    void Build() {
        // Two passes: every entity has its properties loaded before the first node builds links,
        // because a node can link to entities added after it.
        for (Entity* e : scene.entities) e->LoadProperties();
        for (Entity* e : scene.entities)
            if (IsPathNode(e)) static_cast<PathNode*>(e)->BuildLinks();
    }
};

} // namespace

TEST(PathNode, ApproximateDistanceIsExactForPowersOfFour) {
    EXPECT_EQ(PathNode::ApproximateDistance(1.0f), 1.0f);
    EXPECT_EQ(PathNode::ApproximateDistance(16.0f), 4.0f);
    EXPECT_EQ(PathNode::ApproximateDistance(1024.0f), 32.0f);
    // The argument is a squared distance. Between powers of four the result may run high, here
    // above 1.4142 but below about 1.5019.
    float two = PathNode::ApproximateDistance(2.0f);
    EXPECT_GT(two, 1.41421356f);
    EXPECT_LT(two, 1.41421356f * 1.062f);
}

TEST(PathNode, LinksAreDirectAlongChainsOrWaits) {
    PathLevel level;
    // Of the five ids, 2 is a direct link, 10 starts a chain and 20 is a wait; 30 is of another
    // class and 99 does not exist, so neither leaves a trace.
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
    // The cost adds up the steps along the chain: x runs 0, 1, 2, 3, giving 1 + 1 + 1.
    EXPECT_EQ(linksOf1[1].cost, 3.0f);
    EXPECT_EQ(level.Node(1)->GetWaits(), (std::vector<Entity*>{level.byId[20]}));
}

TEST(PathNode, ADeadEndChainComesBackAndABrokenOrLoopingChainIsDropped) {
    PathLevel level;
    // Point 11 links only back to 10, so that chain returns to node 1 with three points, 10 being
    // passed twice. Point 20 leads to the absent 77, and 31 and 32 link only to each other, so
    // both chains yield nothing.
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
    // Node 3 has no links yet reaches itself; nothing links to 4, so 1 cannot reach it.
    for (Case c : {Case{1, 1, true}, Case{1, 3, true}, Case{3, 1, false}, Case{4, 3, true},
                   Case{1, 4, false}, Case{3, 3, true}})
        EXPECT_EQ(level.Node(c.from)->IsReachable(level.Node(c.to)), c.reachable)
            << c.from << " -> " << c.to;
    PathNetwork network;
    EXPECT_FALSE(network.CanReach(level.Node(1)));
    network.AddNode(level.Node(1));
    // Only node 1 was added; 3 is reached from it through 2.
    EXPECT_TRUE(network.CanReach(level.Node(3)));
    EXPECT_FALSE(network.CanReach(level.Node(4)));
}
