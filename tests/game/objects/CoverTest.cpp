#include "game/objects/Cover.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Cover, CoversJoinTheListUntilClearedOrGone) {
    Cover::ClearAll();
    auto a = std::make_unique<Cover>();
    {
        Cover b;
        EXPECT_EQ(Cover::coverList.size(), 2u);
    }
    EXPECT_EQ(Cover::coverList.Items(), (std::vector<Cover*>{a.get()}));
    Cover::ClearAll();
    EXPECT_EQ(Cover::coverList.size(), 0u);
    // The World owns the covers: clearing deleted nothing.
    a.reset();
}

TEST(Cover, NearWayPointsFacingEachOtherAreLinked) {
    Cover::ClearAll();
    Cover a, b;
    // a's point looks along +x, b's points look back along -x (or away from a).
    a.wayPoints = {{{0, 0, 0}, {1, 0, 0}, {}}};
    b.wayPoints = {{{4, 0, 0}, {-1, 0, 0}, {}},    // 4 units, facing: linked
                   {{4.1f, 0, 0}, {-1, 0, 0}, {}}, // too far
                   {{3, 0, 0}, {1, 0, 0}, {}},     // a lies behind it
                   {{0, 2, 0}, {0, -1, 0}, {}}};   // a's side is at 90 degrees: on it counts
    Cover::ConnectAdjacentCovers();
    ASSERT_EQ(a.wayPoints[0].links.size(), 2u);
    EXPECT_EQ(a.wayPoints[0].links[0], &b.wayPoints[0]);
    EXPECT_EQ(a.wayPoints[0].links[1], &b.wayPoints[3]);
    EXPECT_EQ(b.wayPoints[0].links, (std::vector<CoverWayPoint*>{&a.wayPoints[0]}));
    EXPECT_TRUE(b.wayPoints[1].links.empty());
    EXPECT_TRUE(b.wayPoints[2].links.empty());
    Cover::ClearAll();
}
