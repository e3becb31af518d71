#include "game/objects/CoverWayPoint.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Way points of one enabled cover, chained by hand.
struct HandChain {
    Cover owner;
    std::array<CoverWayPoint, 6> points{};

    HandChain() {
        owner.SetEnabled(true);
        for (CoverWayPoint& p : points) p.owner = &owner;
    }
    static void Chain(CoverWayPoint& a, CoverWayPoint& b) {
        a.next = &b;
        b.previous = &a;
    }
};

} // namespace

TEST(CoverWayPoint, FindPathBacktracksFromADeadEnd) {
    Cover::ClearAll();
    HandChain c;
    auto& [from, deadEnd, other, target, unused1, unused2] = c.points;
    from.position = {0, 0, 0};
    deadEnd.position = {1, 0, 0}; // as cheap as other (a tie: next wins), but leads nowhere
    other.position = {0, 1, 0};
    target.position = {1, 1, 0};
    HandChain::Chain(from, deadEnd);
    HandChain::Chain(target, other);
    HandChain::Chain(other, from);
    CoverWayPoint::Route route;
    ASSERT_TRUE(CoverWayPoint::FindPath(&from, &target, route));
    EXPECT_EQ(route, (CoverWayPoint::Route{&other, &target}));
    // Nothing leads to an unchained point; a point never routes to itself.
    EXPECT_FALSE(CoverWayPoint::FindPath(&from, &unused1, route));
    EXPECT_TRUE(route.empty());
    EXPECT_FALSE(CoverWayPoint::FindPath(&from, &from, route));
    EXPECT_TRUE(route.empty());
    Cover::ClearAll();
}

TEST(CoverWayPoint, FindPathGoesRoundTheRingTheCheaperWay) {
    CoverFixture level;
    Cover& cover = level.Add({}, {1, 1, 1, 1}, {}, {2, 2, 2});
    auto& points = cover.GetWayPoints();
    CoverWayPoint::Route route;
    // From side 0's first point to side 3's middle: back round the corner of sides 3 and 0.
    ASSERT_TRUE(CoverWayPoint::FindPath(&points[0], &points[13], route));
    EXPECT_EQ(route, (CoverWayPoint::Route{&points[15], &points[14], &points[13]}));
    // A disabled cover's chain leads nowhere.
    cover.SetEnabled(false);
    EXPECT_FALSE(CoverWayPoint::FindPath(&points[0], &points[13], route));
}

TEST(CoverWayPoint, NextStepCrossesOverLinksIntoTheTargetsCover) {
    CoverFixture level;
    Cover& a = level.Add({}, {0, 0, 1, 0}, {}, {1, 4, 1});
    Cover& b = level.Add({}, {1, 0, 0, 0}, {5, 0, 0}, {1, 4, 1});
    Cover::ConnectAdjacentCovers();
    CoverWayPoint::Route route;
    ASSERT_TRUE(CoverWayPoint::FindPath(&a.GetWayPoints()[1], &b.GetWayPoints()[0], route));
    EXPECT_EQ(route.front()->owner, &b);
    EXPECT_EQ(route.back(), &b.GetWayPoints()[0]);
}

TEST(CoverWayPoint, RouteBetweenCoversUsesTheirFacingSides) {
    CoverFixture level;
    // Side 2 of a faces side 0 of b; both have positions and way points all round.
    const std::vector<float> corners{1, 1, 1, 1, 1, 1, 1, 1};
    Cover& a = level.Add(corners, {1, 1, 1, 1}, {}, {2, 2, 1});
    Cover& b = level.Add(corners, {1, 1, 1, 1}, {6, 0, 0}, {2, 2, 1});
    Cover::ConnectAdjacentCovers();
    CoverWayPoint* from = &a.GetWayPoints()[0]; // behind a, on side 0
    CoverWayPoint* to = &b.GetWayPoints()[9];   // behind b, on side 2
    CoverWayPoint::Route route;
    ASSERT_TRUE(CoverWayPoint::FindRouteBetweenCovers(from, to, route));
    EXPECT_EQ(route.back(), to);
    bool reachedB = false;
    for (CoverWayPoint* p : route) {
        if (p->owner == &b) reachedB = true;
        // Once on b the route stays there.
        if (reachedB) {
            EXPECT_EQ(p->owner, &b);
        }
    }
    EXPECT_TRUE(reachedB);
}
