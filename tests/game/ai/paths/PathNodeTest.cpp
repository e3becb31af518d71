/*
 * Checks how path nodes turn the ids in their records into links, and how routes, reachability and
 * waits are then worked out from those links. Levels are laid out by id and built, after which the
 * tests follow links from node to node and compare pointers into the nodes' own link lists. The
 * greedy route search is held against a slow reference search written out above the tests, on
 * generated streets and at the exact limit of its look-ahead. The remaining tests cover random
 * picks, hop counts, very long chains and the activities a wait reads.
 */
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathActivity.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathWait.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

// The greedy search written as plainly as it is defined: a set of visited objects and the
// estimate's look-ahead as a recursion 100 links deep. The search must agree with it link for
// link, whatever shortcuts it takes.
float ReferenceEstimate(const PathLink& link, const Vec3& goal, int depth) {
    const Vec3 to = PositionOf(*link.to);
    // Height is left out. A diagonal step counts 14 and a straight one 10: dx 3 and dy 5 give 14 *
    // 3 + 10 * 2 = 62, plus the link's cost.
    const float dx = std::fabs(to.x - goal.x), dy = std::fabs(to.y - goal.y);
    const float direct =
        14.0f * std::min(dx, dy) + 10.0f * (std::max(dx, dy) - std::min(dx, dy)) + link.cost;
    // Stays at the maximum when there is nothing to look ahead to, so the direct estimate wins
    // below.
    float ahead = std::numeric_limits<float>::max();
    const PathNode* far = AsPathNode(link.to);
    if (depth > 0 && far) {
        for (const PathLink& next : far->GetPathLinks()) {
            // Only the first link that does not lead straight back is followed, and the break
            // makes the look-ahead a single chain. It therefore takes at most 100 steps and does
            // not fan out over every branch, and the order of a node's links affects the result.
            if (next.to == link.from) continue;
            ahead = link.cost + ReferenceEstimate(next, goal, depth - 1);
            break;
        }
    }
    // Looking ahead can only lower an estimate: a link that seems to lead away from the goal
    // becomes cheap if its chain ends up near it.
    return direct <= ahead ? direct : ahead;
}

bool ReferenceRoute(const PathNode* start, const PathNode* goal,
                    std::vector<const PathLink*>& route) {
    route.clear();
    std::set<const Entity*> visited;
    const Vec3 goalPosition = PositionOf(*goal);
    // Picks the cheapest link to an object not yet visited. It gives null for something that is no
    // path node and for a node whose links all lead to visited objects; both mean the search has
    // to back up.
    auto choose = [&](const PathNode* node) -> const PathLink* {
        if (node == nullptr) return nullptr;
        float best = std::numeric_limits<float>::max();
        const PathLink* chosen = nullptr;
        for (const PathLink& link : node->GetPathLinks()) {
            if (visited.count(link.to)) continue;
            const float e = ReferenceEstimate(link, goalPosition, PathNetwork::LookAheadLinks);
            // Strictly less, so of two equal estimates the earlier link wins. The tests compare
            // routes link for link, which makes ties matter.
            if (e < best) {
                best = e;
                chosen = &link;
            }
        }
        return chosen;
    };
    const Entity* current = start;
    // With start equal to goal the loop does not run, and the result is true with an empty route.
    while (current != goal) {
        // An object stays visited after the search has backed out of it, so a dead end is not
        // entered twice and the search must come to an end.
        visited.insert(current);
        const Entity* at = current;
        // Counts the links to give up without cutting the route yet, since the way back is read
        // from that same route.
        size_t backedUp = 0;
        const PathLink* chosen;
        while ((chosen = choose(AsPathNode(at))) == nullptr) {
            // With a route of two links the search tries the current object, then the starts of
            // the second and the first link. A third step back would go beyond the start, so there
            // is no route.
            if (++backedUp > route.size()) {
                route.clear();
                return false;
            }
            at = route[route.size() - backedUp]->from;
        }
        // The abandoned links go before the new one is added, which keeps the route an unbroken
        // chain from the start.
        route.resize(route.size() - backedUp);
        route.push_back(chosen);
        current = chosen->to;
    }
    return true;
}

} // namespace

// The function takes a squared distance and returns roughly its square root. Tests further down
// rely on the exact cases and choose steps of length 1, 2 or 4 so that costs can be compared with
// ==.
TEST(PathNode, ApproximateDistanceIsExactForPowersOfFour) {
    EXPECT_EQ(PathNode::ApproximateDistance(1.0f), 1.0f);
    EXPECT_EQ(PathNode::ApproximateDistance(16.0f), 4.0f);
    EXPECT_EQ(PathNode::ApproximateDistance(1024.0f), 32.0f);
    // Between powers of four the result is an estimate; here it lies above the true root, but by
    // less than 6.2 percent.
    float two = PathNode::ApproximateDistance(2.0f);
    EXPECT_GT(two, 1.41421356f);
    EXPECT_LT(two, 1.41421356f * 1.062f);
}

TEST(PathNode, LinksAreDirectAlongChainsOrWaits) {
    PathLevel level;
    // One id of each kind: a node, a chain, a wait, an object that is no part of a path, and 99,
    // which names nothing. Only the first two become links.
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
    // The squared length is 16, a power of four, so the cost is exactly 4.
    EXPECT_EQ(linksOf1[0].cost, 4.0f);
    EXPECT_EQ(linksOf1[1].to, level.byId[3]);
    ASSERT_EQ(linksOf1[1].points.size(), 2u);
    EXPECT_EQ(linksOf1[1].points[0], level.byId[10]);
    EXPECT_EQ(linksOf1[1].points[1], level.byId[11]);
    // Costs add up along the chain: 1 to the first point, 1 to the second and 1 to the node at its
    // end.
    EXPECT_EQ(linksOf1[1].cost, 3.0f);
    // A wait listed among the ids is kept apart from the links, so a route cannot lead through it.
    EXPECT_EQ(level.Node(1)->GetWaits(), (std::vector<Entity*>{level.byId[20]}));
}

TEST(PathNode, ADeadEndChainComesBackAndABrokenOrLoopingChainIsDropped) {
    PathLevel level;
    // Three chains from one node: 10 turns round at 11, 20 leads on to 77, which does not exist,
    // and 30 gets caught between 31 and 32.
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
    // The chain runs 10, 11 and 10 again before it is back at node 1, so the same point appears
    // twice in the link.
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
    // A node reaches itself even without links, as 3 does. Node 4 leads to 1, but nothing leads to
    // 4, so the reverse is false.
    for (Case c : {Case{1, 1, true}, Case{1, 3, true}, Case{3, 1, false}, Case{4, 3, true},
                   Case{1, 4, false}, Case{3, 3, true}})
        EXPECT_EQ(level.Node(c.from)->IsReachable(level.Node(c.to)), c.reachable)
            << c.from << " -> " << c.to;
    PathNetwork network;
    // A network answers from its first node, so an empty one reaches nothing.
    EXPECT_FALSE(network.CanReach(level.Node(1)));
    network.AddNode(level.Node(1));
    EXPECT_TRUE(network.CanReach(level.Node(3)));
    // Node 4 could reach the network's node, but the question is asked in the other direction
    // only.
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
    // The points are listed in walking order, so the link from the other end holds the same two
    // the other way round.
    EXPECT_EQ(a[0].points, (std::vector<PolyLine*>{static_cast<PolyLine*>(level.byId[10]),
                                                   static_cast<PolyLine*>(level.byId[11])}));
    // 1 + 1 + 4: each step a power of 4 squared, so exact.
    EXPECT_EQ(a[0].cost, 6.0f);
    const auto& b = level.Node(2)->GetPathLinks();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].to, level.byId[1]);
    EXPECT_EQ(b[0].points, (std::vector<PolyLine*>{static_cast<PolyLine*>(level.byId[11]),
                                                   static_cast<PolyLine*>(level.byId[10])}));
    // The address is compared, not the contents: the result points into the node's own list and so
    // is only good while that list is unchanged.
    EXPECT_EQ(level.Node(1)->FindLinkTo(level.byId[2]), &a[0]);
    EXPECT_EQ(level.Node(1)->FindLinkTo(level.byId[1]), nullptr);
}

TEST(PathNode, AChainThatCyclesWithoutReturningIsDropped) {
    PathLevel level;
    // 10 -> 11 -> 12 -> 10 -> 11 ...: the walk would take the step 10 -> 11 twice.
    level.Add(RoadType, 1, {10, 2});
    // The walk does not turn straight back: coming from 1 it goes to 11, from there to 12, since
    // 10 was just left, and then to 10 again. Node 1 is never met, so unlike at a dead end there
    // is no point at which the chain could finish.
    level.Add(PointType, 10, {11, 12});
    level.Add(PointType, 11, {10, 12});
    level.Add(PointType, 12, {11, 10});
    level.Add(RoadType, 2, {}, 1.0f);
    level.Build();
    const auto& links = level.Node(1)->GetPathLinks();
    // Dropping the cycling chain must not cost the node its other link.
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
    // Through 2 the estimate is 10 for the one unit left to the goal plus a cost of about 9, so
    // 19. Through 3 the direct guess is about 155, but looking ahead gives about 5 + 15 = 20. The
    // dead end wins narrowly, is found to have no links, and is given up for 3.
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
    // Corner 2 at x 9 comes first although the route does not use it, since it is the far end of
    // the start's first link.
    EXPECT_EQ(xs, (std::vector<float>{9, 0, -5, 10}));
}

TEST(PathNetwork, GreedyRoutesMatchThePlainDefinitionOnIrregularStreets) {
    // Streets of a 12 x 12 grid at jittered corners (so sums round unevenly), some streets
    // missing (dead ends, detours), some one-way, some through two chain points, and a few
    // chains to a chest, a link to no node, which ends the look-ahead. Long straight runs and loops
    // around blocks make the look-ahead chains both longer than 100 links and circular.
    struct Streets {
        unsigned seed;
        int side;
    };
    for (const Streets streets : {Streets{1, 12}, Streets{2, 12}, Streets{3, 12}, Streets{4, 40}}) {
        const unsigned seed = streets.seed;
        const int Side = streets.side;
        SCOPED_TRACE(seed);
        PathLevel level;
        // The generator's sequence is fixed for a seed, but the standard leaves the distributions
        // to the library, so the streets may differ between platforms. The test therefore compares
        // two searches and expects no particular route.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
        std::uniform_int_distribution<int> roll(0, 99);
        // Corners are numbered row by row from 1, so with a side of 12 the corner (2, 1) is 15.
        // That leaves 0 free to mean that there is no neighbour.
        auto id = [Side](int c, int r) { return 1 + r * Side + c; };
        std::vector<std::vector<int32_t>> links(Side * Side + 1);
        int32_t nextId = 1000;
        for (int r = 0; r < Side; ++r)
            for (int c = 0; c < Side; ++c) {
                const int32_t here = id(c, r);
                // Only the neighbours to the right and in the next row are looked at, so each
                // street is rolled for once.
                for (const int32_t there :
                     {c + 1 < Side ? id(c + 1, r) : 0, r + 1 < Side ? id(c, r + 1) : 0}) {
                    const int kind = roll(random);
                    if (there == 0 || kind < 10) continue;
                    // Of 100 rolls, 0 to 9 leave the street out, 10 to 24 run it through two
                    // points, 25 to 34 make it one-way and the rest open it both ways.
                    if (kind < 25) {
                        const int32_t p1 = nextId++, p2 = nextId++;
                        // Each point names its neighbours on both sides, so the chain can be
                        // walked from either end.
                        level.Add(PointType, p1, {here, p2}, float(c) * 10 + jitter(random),
                                  float(r) * 10 + jitter(random));
                        level.Add(PointType, p2, {p1, there}, float(c) * 10 + jitter(random),
                                  float(r) * 10 + jitter(random));
                        links[size_t(here)].push_back(p1);
                        links[size_t(there)].push_back(p2);
                        continue;
                    }
                    links[size_t(here)].push_back(there);
                    if (kind >= 35) links[size_t(there)].push_back(here);
                }
                if (roll(random) < 6) {
                    // A point leading off to a chest: a link that ends at no node.
                    level.Add(PointType, nextId, {here, nextId + 1}, float(c) * 10 + 2,
                              float(r) * 10);
                    level.Add(OtherType, nextId + 1, {}, float(c) * 10 + 4, float(r) * 10);
                    links[size_t(here)].push_back(nextId);
                    nextId += 2;
                }
            }
        // The corners are added only now because a street also writes into the list of the corner
        // it leads to, so no list is complete before all streets are rolled.
        for (int r = 0; r < Side; ++r)
            for (int c = 0; c < Side; ++c)
                level.Add(UrbanType, id(c, r), links[size_t(id(c, r))],
                          float(c) * 10 + jitter(random), float(r) * 10 + jitter(random));
        level.Build();
        std::vector<const PathLink*> route, expected;
        int found = 0;
        // With a side of 12 this is 9: starts lie 12 apart and goals 9 apart, which makes 12 * 16
        // = 192 pairs. The different strides vary how start and goal lie to each other.
        const int step = Side * Side / 16;
        for (int start = 1; start <= Side * Side; start += step + 3)
            for (int goal = 1; goal <= Side * Side; goal += step) {
                const bool reached =
                    PathNetwork::FindRouteLinks(level.Node(start), level.Node(goal), route);
                ASSERT_EQ(reached, ReferenceRoute(level.Node(start), level.Node(goal), expected))
                    << start << " to " << goal;
                // Both searches return pointers into the same link lists, so equal means the very
                // same links in the same order.
                ASSERT_EQ(route, expected) << start << " to " << goal;
                found += reached;
            }
        // Two searches that both fail also agree, so this makes sure that enough of the pairs
        // really have a route.
        EXPECT_GT(found, 150);
    }
}

TEST(PathNetwork, TheEstimateLooksAHundredLinksAheadAndNoFurther) {
    // Start 1 at x 0 leads to a one-way road of huddled corners far from the goal (x 100),
    // whose last corner stands beside the goal, and to a long detour (corner 2) that also ends
    // at the goal. The road is the better guess only when its last corner lies within the
    // look-ahead: its link is the 100th after the road's first, or the 101st.
    for (const int corners : {101, 102}) {
        // Through corner 2 the estimate is about 300 + 316 = 616. The road costs about 100 to
        // enter, 1 along its huddled corners and 199 to the last one, plus 10 for the unit left,
        // so about 310. If the last corner is out of sight, the best guess from the huddle is
        // still some 200 units from the goal, over 2000, and the detour wins.
        SCOPED_TRACE(corners);
        PathLevel level;
        constexpr int32_t Goal = 3, Road = 10;
        level.Add(UrbanType, 1, {Road, 2}, 0.0f);
        level.Add(UrbanType, 2, {Goal}, 0.0f, 300.0f);
        level.Add(UrbanType, Goal, {}, 100.0f);
        for (int i = 0; i < corners; ++i) {
            const bool last = i + 1 == corners;
            level.Add(UrbanType, Road + i, {last ? Goal : Road + i + 1},
                      last ? 99.0f : -100.0f - 0.01f * float(i));
        }
        level.Build();
        std::vector<const PathLink*> route, expected;
        ASSERT_TRUE(PathNetwork::FindRouteLinks(level.Node(1), level.Node(Goal), route));
        ASSERT_TRUE(ReferenceRoute(level.Node(1), level.Node(Goal), expected));
        EXPECT_EQ(route, expected);
        EXPECT_EQ(route.front()->to, level.byId[corners == 101 ? Road : 2]);
    }
}

TEST(PathNetwork, PickNextNodeAvoidsThePreviousNode) {
    PathLevel level;
    level.Add(UrbanType, 1, {2, 3});
    level.Add(UrbanType, 2, {1});
    level.Add(UrbanType, 3, {1, 1});
    level.Build();
    std::vector<const Entity*> objects;
    // The choice is random, so it is repeated: with two links open, one wrong pick in twenty would
    // show.
    for (int i = 0; i < 20; ++i) {
        PathNetwork::PickNextNode(level.byId[2], level.Node(1), objects);
        EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[3]}));
    }
    // One link: taken even back to the previous node; all links back: back, and it ends.
    PathNetwork::PickNextNode(level.byId[1], level.Node(2), objects);
    EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[1]}));
    // Node 3 lists node 1 twice, so no draw can avoid the previous node, and the call has to
    // settle for it rather than go on drawing.
    PathNetwork::PickNextNode(level.byId[1], level.Node(3), objects);
    EXPECT_EQ(objects, (std::vector<const Entity*>{level.byId[1]}));
}

TEST(PathNetwork, NearestNodeIgnoresHeight) {
    PathLevel level;
    Entity* side = level.Add(UrbanType, 1, {}, 1.0f);
    EntityRecordDesc record;
    record.id = 2;
    // Directly above the origin, so it is 0 away horizontally against 1 for the other node, though
    // 100 away in space.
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
    // The link back to 1 closes a circle that the search has to pass over instead of following it
    // round.
    level.Add(UrbanType, 2, {3, 1});
    level.Add(UrbanType, 3, {9});
    // The dead end 5 is listed before the goal, so the branch must not be judged by its first
    // link.
    level.Add(UrbanType, 4, {5, 9});
    level.Add(UrbanType, 5, {});
    level.Add(UrbanType, 9, {1, 6});
    level.Add(UrbanType, 6, {});
    level.Build();
    const PathLink* link = level.Node(1)->FindRoute(level.Node(9), nullptr);
    ASSERT_NE(link, nullptr);
    // The result is only the first step of the route; a walker asks again at the next node.
    EXPECT_EQ(link->to, level.byId[4]);
    // A direct link wins even back to where the walk came from.
    EXPECT_EQ(level.Node(9)->FindRoute(level.Node(1), level.byId[1]),
              level.Node(9)->FindLinkTo(level.byId[1]));
    // Nodes 5 and 6 have no links to leave by, so there is no first step and the answer is null.
    EXPECT_EQ(level.Node(5)->FindRoute(level.Node(1), nullptr), nullptr);
    EXPECT_EQ(level.Node(6)->FindRoute(level.Node(1), nullptr), nullptr);
}

TEST(PathNode, FindRouteSurvivesAVeryLongChain) {
    PathLevel level;
    // A search that called itself once per node would nest 100000 calls deep here and could
    // exhaust the stack.
    constexpr int32_t Count = 100000;
    for (int32_t id = 1; id <= Count; ++id)
        level.Add(UrbanType, id,
                  id < Count ? std::vector<int32_t>{id + 1} : std::vector<int32_t>{});
    level.Add(UrbanType, Count + 1, {});
    level.Build();
    const PathLink* link = level.Node(1)->FindRoute(level.Node(Count), nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->to, level.byId[2]);
    // The extra node is linked to nothing, so the search has to go through the whole chain before
    // it can give up.
    EXPECT_EQ(level.Node(1)->FindRoute(level.Node(Count + 1), nullptr), nullptr);
}

TEST(PathNode, RoadIntersectionsReadTheirSpeed) {
    PathLevel level;
    EntityRecordDesc record;
    record.id = 1;
    record.properties = {Property(level.speed, 2, {IntValue(35)})};
    auto* road = static_cast<PathNode*>(level.Read(record, RoadType));
    // The same record, speed included, is read again under another id, so the only difference
    // between the two nodes is their type.
    record.id = 2;
    auto* urban = static_cast<PathNode*>(level.Read(record, UrbanType));
    // Reading a record only creates the object. Its properties are loaded by hand here because the
    // test does not call Build.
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
    // Picking is random among several waits, but with one there is nothing to draw; the repeats
    // would show a pick that sometimes comes back empty.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(level.Node(1)->PickWait(), wait);
    EXPECT_EQ(level.Node(2)->PickWait(), nullptr);
    // Picking a wait does not claim it. The count is raised by whoever takes the spot.
    EXPECT_EQ(wait->occupied, 0);
    EXPECT_EQ(wait->PickActivity(), nullptr);
}

TEST(PathWait, ActivitiesComeFromTheWaitsRecordAndTheFirstWinsWhenAllWeighNothing) {
    PathLevel level;
    const int32_t activities = level.activities, weight = level.weight, timerMin = level.timerMin,
                  timerMax = level.timerMax, state = level.state, sit = level.sit;
    PropertyValueDesc absent;
    // Marks a value that is in the list but has no content, which the wait has to skip without
    // losing the one after it.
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
    // The activity is held by pointer, so the later picks can be compared by identity.
    const PathActivity* first = wait->GetActivities()[0];
    EXPECT_EQ(first->timerMin, 500);
    EXPECT_EQ(first->timerMax, 500);
    EXPECT_EQ(first->stateCode, 3);
    // The record holds only the id of the label; the activity turns it into text.
    EXPECT_STREQ(first->stateLabel.c_str(), "Sit");
    // The second reads no timers and no state.
    EXPECT_EQ(wait->GetActivities()[1]->timerMax, 0);
    EXPECT_TRUE(wait->GetActivities()[1]->stateLabel.IsEmpty());
    // With a total weight of 0 there is no range to draw from, so the first activity is the fixed
    // answer and the pick still gives a result.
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
