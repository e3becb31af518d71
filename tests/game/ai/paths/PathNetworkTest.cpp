/*
 * Checks the path queries that go over a whole network and the bookkeeping of its nodes and
 * characters. The path tests share a small chain of roads and points, and read results back as x
 * coordinates or lists that run in parallel. The character tests place walkers on one network and
 * look at who is removed, met or passed over. The last test sorts linked nodes into networks by
 * what the first node of each can reach.
 */
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathWait.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One coordinate is enough to name the objects on a route, as the chain gives each a different x.
std::vector<float> Xs(const std::vector<Vec3>& points) {
    std::vector<float> xs;
    for (const Vec3& p : points) xs.push_back(p.x);
    return xs;
}

// Road 1 at x 0 (speed 30) leads through points 10 (x 1, width 3) and 11 (x 2) to road 2 at x 4
// (speed 50); 3 at x 9 stands apart.
struct ChainLevel : PathLevel {
    // Build comes last because links are stored as ids and can be followed only when the objects
    // they name exist.
    ChainLevel() {
        auto withSpeed = [this](int32_t id, float x, int32_t value) {
            EntityRecordDesc record;
            record.id = id;
            record.position[0] = x;
            record.properties = {Property(speed, 1, {IntValue(value)})};
            return record;
        };
        Add(RoadType, withSpeed(1, 0.0f, 30), {10});
        EntityRecordDesc wide;
        wide.id = 10;
        wide.position[0] = 1.0f;
        // The width of a point is its x scale. The other objects keep a scale of 1, which gives
        // the widths 1, 3, 1, 1.
        wide.scale[0] = 3.0f;
        Add(PointType, wide, {1, 11});
        Add(PointType, 11, {10, 2}, 2.0f);
        Add(RoadType, withSpeed(2, 4.0f, 50), {11});
        Add(RoadType, 3, {}, 9.0f);
        Build();
    }
};

} // namespace

TEST(PathNetwork, PlainPointsAndWidthsFollowTheRouteFromTheStart) {
    ChainLevel level;
    // The list starts with a stray point, so the check also shows that old contents are replaced
    // and not added to.
    std::vector<Vec3> points{{7, 7, 7}};
    ASSERT_TRUE(PathNetwork::FindPathPointsPlain(level.Node(1), level.Node(2), points));
    EXPECT_EQ(Xs(points), (std::vector<float>{0, 1, 2, 4}));
    std::vector<float> widths;
    std::vector<int32_t> speeds;
    ASSERT_TRUE(
        PathNetwork::FindPathWithWidths(level.Node(1), level.Node(2), points, widths, speeds));
    EXPECT_EQ(Xs(points), (std::vector<float>{0, 1, 2, 4}));
    EXPECT_EQ(widths, (std::vector<float>{1, 3, 1, 1}));
    // Chain points have no speed and report 0, which keeps the three lists the same length, one
    // entry per point.
    EXPECT_EQ(speeds, (std::vector<int32_t>{30, 0, 0, 50}));
    // Start = goal: the start alone (unlike FindPathPoints, which gives nothing).
    ASSERT_TRUE(
        PathNetwork::FindPathWithWidths(level.Node(2), level.Node(2), points, widths, speeds));
    EXPECT_EQ(Xs(points), (std::vector<float>{4}));
    EXPECT_EQ(speeds, (std::vector<int32_t>{50}));
    ASSERT_TRUE(PathNetwork::FindPathPointsPlain(level.Node(2), level.Node(2), points));
    EXPECT_EQ(Xs(points), (std::vector<float>{4}));
    // Unreachable: false, and every list empty.
    EXPECT_FALSE(PathNetwork::FindPathPointsPlain(level.Node(1), level.Node(3), points));
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(
        PathNetwork::FindPathWithWidths(level.Node(1), level.Node(3), points, widths, speeds));
    EXPECT_TRUE(points.empty() && widths.empty() && speeds.empty());
}

TEST(PathNetwork, RandomAvailableNodesPassOverHiddenOnes) {
    PathLevel level;
    level.Add(UrbanType, 1, {});
    level.Add(UrbanType, 2, {});
    PathNetwork network;
    // A network without nodes is the one case here that gives null.
    EXPECT_EQ(network.PickRandomAvailableNode(), nullptr);
    network.AddNode(level.Node(1));
    network.AddNode(level.Node(2));
    level.Node(1)->SetHidden(true);
    // Six draws all on the hidden node are rare enough (1 in 64) that most picks are the shown.
    int shown = 0;
    // A pick fails only if all six draws hit the hidden node, (1/2)^6 = 1/64, so about 98 of 100
    // picks are expected and 90 leaves room for bad luck.
    for (int i = 0; i < 100; ++i) shown += network.PickRandomAvailableNode() == level.Node(2);
    EXPECT_GT(shown, 90);
    // Every node hidden: the last one drawn, never null.
    level.Node(2)->SetHidden(true);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(network.ContainsNode(network.PickRandomAvailableNode()));
}

namespace {

// Characters on one network, placed along x and facing along +y unless turned.
struct Walkers {
    // Declared before the characters and so destroyed after them, which means they never outlive
    // the network they were added to.
    PathNetwork network;
    // Held by pointer, so the references Add returns and the pointers the network keeps stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<Npc>> npcs;

    Npc& Add(float x, float facingY = 1.0f) {
        auto& npc = *npcs.emplace_back(std::make_unique<Npc>());
        npc.SetTransform({x, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
        npc.SetEnabled(true);
        npc.facingDir = {0.0f, facingY, 0.0f};
        network.AddCharacter(&npc);
        return npc;
    }
};

} // namespace

// The last character fills the gap, so [first, middle, last] becomes [last, middle]. Code that
// walks the list by index while removing has to allow for this change of order.
TEST(PathNetwork, RemovingACharacterFreesItsWaitAndMovesTheLastIntoItsPlace) {
    PathLevel level;
    auto* wait = static_cast<PathWait*>(level.Add(WaitType, 20, {}));
    Walkers walkers;
    Npc& first = walkers.Add(0.0f);
    walkers.Add(1.0f);
    Npc& last = walkers.Add(2.0f);
    wait->occupied = 1;
    first.activitySpot = wait;
    EXPECT_TRUE(walkers.network.RemoveCharacter(&first));
    EXPECT_EQ(wait->occupied, 0);
    EXPECT_EQ(walkers.network.GetCharacters().size(), 2u);
    EXPECT_EQ(walkers.network.GetCharacters()[0], &last);
    // Removing someone who is no longer on the list returns false and must not move anyone else.
    EXPECT_FALSE(walkers.network.RemoveCharacter(&first));
    EXPECT_EQ(walkers.network.GetCharacters().size(), 2u);
}

TEST(PathNetwork, OncomingCharactersFaceAgainstAndComeWithinReach) {
    // The character at the origin has size 1: reach 3, bound included.
    struct Case {
        const char* what;
        float x, facingY;
        bool hidden, busy, disabled;
        bool meets;
    };
    // The character at the origin faces (0, 1), so the dot product of the two facings is simply
    // the other's y, and it must lie below this value to count as oncoming.
    const float Turned135 = -0.70710677f; // exactly 135 degrees: not more
    const Case cases[] = {
        {"facing against, at reach", 3.0f, -1.0f, false, false, false, true},
        {"past reach", 3.01f, -1.0f, false, false, false, false},
        {"same facing", 1.0f, 1.0f, false, false, false, false},
        {"135 degrees apart", 1.0f, Turned135, false, false, false, false},
        {"hidden", 1.0f, -1.0f, true, false, false, false},
        {"busy", 1.0f, -1.0f, false, true, false, false},
        {"disabled", 1.0f, -1.0f, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walkers walkers;
        Npc& self = walkers.Add(0.0f);
        self.definitionSize = 1.0f;
        Npc& other = walkers.Add(c.x, c.facingY);
        // Gives the facing unit length: y squared is 0.5, so x is the square root of the remaining
        // 0.5.
        if (c.facingY == Turned135) other.facingDir.x = std::sqrt(1.0f - Turned135 * Turned135);
        other.SetHidden(c.hidden);
        // The other character is made busy through slot 1 and the asking one further down through
        // slot 0, so either slot counts.
        other.activity[1] = c.busy;
        if (c.disabled) other.SetEnabled(false);
        EXPECT_EQ(walkers.network.FindOncomingCharacter(&self), c.meets ? &other : nullptr);
    }
    // A busy or hidden character meets nobody; the first on the list wins.
    Walkers walkers;
    Npc& self = walkers.Add(0.0f);
    Npc& near = walkers.Add(1.0f, -1.0f);
    walkers.Add(0.5f, -1.0f);
    // The third character is closer, at 0.5 against 1, but was added later. The search stops at
    // the first match and does not look for the nearest.
    EXPECT_EQ(walkers.network.FindOncomingCharacter(&self), &near);
    self.activity[0] = 1;
    EXPECT_EQ(walkers.network.FindOncomingCharacter(&self), nullptr);
    self.activity[0] = 0;
    self.SetHidden(true);
    EXPECT_EQ(walkers.network.FindOncomingCharacter(&self), nullptr);
}

// Grouping depends on the order of the nodes: one that no existing network reaches opens its own,
// and networks are not merged afterwards.
TEST(PathNetwork, NodesJoinTheFirstNetworkWhoseFirstNodeReachesThem) {
    PathLevel level;
    // 1 leads one way to 2; 3 and 4 reach each other; 5 reaches 1 but 1 not 5.
    level.Add(UrbanType, 1, {2});
    level.Add(UrbanType, 2, {});
    level.Add(UrbanType, 3, {4});
    level.Add(UrbanType, 4, {3});
    level.Add(UrbanType, 5, {1});
    level.Build();
    struct Case {
        std::vector<int32_t> order;
        std::vector<std::vector<int32_t>> networks;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {{1, 2}, {3, 4}, {5}}},
        {{2, 1, 5, 4, 3}, {{2}, {1}, {5}, {4, 3}}},
        {{5, 1, 2}, {{5, 1, 2}}},
    };
    // In the order 2, 1, 5, 4, 3 node 2 leads nowhere, so 1 opens a second network. Neither
    // reaches 5, and none of the three reaches 4. Only 3 joins an existing one, that of 4.
    // Starting with 5 instead, 1 and then 2 are reached, and one network holds all three.
    for (const Case& c : cases) {
        std::vector<PathNode*> nodes;
        for (int32_t id : c.order) nodes.push_back(level.Node(id));
        std::vector<std::unique_ptr<PathNetwork>> networks;
        PathNetwork::GroupNodes(nodes, networks);
        std::vector<std::vector<int32_t>> got;
        for (const auto& network : networks) {
            std::vector<int32_t>& ids = got.emplace_back();
            for (const PathNode* node : network->GetNodes()) ids.push_back(node->GetId());
        }
        EXPECT_EQ(got, c.networks);
    }
}
