#include "game/objects/Cover.h"
#include "game/objects/CoverDef.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr float Eps = 1e-5f;

// Edge values: lean-out at the start of side s is E[2s], at its end E[(2s+3) mod 8], low E[8+s].
std::vector<float> EdgeValues(std::initializer_list<int> ones) {
    std::vector<float> values(12, 0.0f);
    for (int i : ones) values[size_t(i)] = 1.0f;
    return values;
}

struct Placement {
    float x, y;
    float endDistance;
    uint8_t flags;
};

void ExpectSegments(const Cover& cover, int side, const std::vector<Placement>& expected) {
    const auto& segments = cover.GetSegments(side);
    ASSERT_EQ(segments.size(), expected.size()) << "side " << side;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(segments[i].position.x, expected[i].x, Eps);
        EXPECT_NEAR(segments[i].position.y, expected[i].y, Eps);
        EXPECT_NEAR(segments[i].endDistance, expected[i].endDistance, Eps);
        EXPECT_EQ(segments[i].flags, expected[i].flags);
        EXPECT_EQ(segments[i].normal, cover.GetSideNormal(side));
        EXPECT_EQ(segments[i].active, 1);
    }
}

} // namespace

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

TEST(Cover, EdgeValuesMakeEachSidesFlags) {
    CoverFixture level;
    // Side 0 takes E0, E3 and E8; side 3 takes E6, E1 and E11.
    Cover& cover = level.Add(EdgeValues({0, 3, 8, 1, 11}), {0, 0, 0, 0});
    EXPECT_EQ(cover.GetEdgeByte(0), 7);
    EXPECT_EQ(cover.GetEdgeByte(1), 0);
    EXPECT_EQ(cover.GetEdgeByte(3), 6);
    EXPECT_TRUE(cover.HasEdge(3));
    EXPECT_FALSE(cover.HasEdge(1));
    EXPECT_FALSE(cover.HasEdge(4));
    EXPECT_EQ(cover.GetEdgeByte(7), 0);
    EXPECT_EQ(cover.GetEdges().GetRawValues().size(), 12u);
}

TEST(Cover, NoEdgesNoPositionsButABodyOfTheCoverCategory) {
    CoverFixture level;
    Cover& cover = level.Add(EdgeValues({}), {0, 0, 0, 0});
    for (int s = 0; s < Cover::SideCount; ++s) EXPECT_TRUE(cover.GetSegments(s).empty());
    ASSERT_NE(cover.GetBody(), nullptr);
    EXPECT_EQ(cover.GetBody()->collisionFlags, Cover::CoverCategory);
    EXPECT_EQ(cover.GetBody()->owner, &cover);
}

TEST(Cover, BodyFlagsFollowCollisionAndClimbing) {
    CoverFixture level;
    auto flagsOf = [&](int hasCollision, int canClimb) {
        std::vector<PropertyRecordDesc> extra{
            Property(level.hasCollisionName, 2, {IntValue(hasCollision)}),
            Property(level.canClimbName, 2, {IntValue(canClimb)})};
        return level.Add(EdgeValues({}), {}, {}, {1, 1, 1}, extra).GetBody()->collisionFlags;
    };
    EXPECT_EQ(flagsOf(1, 1), Cover::CoverCategory | Cover::BlocksMovement);
    EXPECT_EQ(flagsOf(0, 0), Cover::CoverCategory | Cover::NoClimbing);
    // Missing: no collision, climbing allowed.
    EXPECT_EQ(level.Add({}, {}).GetBody()->collisionFlags, Cover::CoverCategory);
}

TEST(Cover, PositionsAlongTheEdges) {
    CoverFixture level;
    // A 3 x 1 cover with only E0: side 0 (length 1) gets one position in its middle.
    ExpectSegments(level.Add(EdgeValues({0}), {}, {}, {3, 1, 1}), 0, {{-1.5f, 0, 0.5f, 1}});
    // Side 1 of a 4-wide cover with both corner bits: half a spacing inside each end.
    ExpectSegments(level.Add(EdgeValues({2, 5}), {}, {}, {4, 1, 1}), 1,
                   {{-1.5f, 0.5f, 0.5f, 1}, {1.5f, 0.5f, 0.5f, 2}});
    // The same with a low edge elsewhere: the spacing widens to 1.5.
    ExpectSegments(level.Add(EdgeValues({2, 5, 11}), {}, {}, {4, 1, 1}), 1,
                   {{-1.25f, 0.5f, 0.75f, 1}, {1.25f, 0.5f, 0.75f, 2}});
    // A low side of 4.5: three equal parts, laid from the start...
    ExpectSegments(level.Add(EdgeValues({2, 9}), {}, {}, {4.5f, 1, 1}), 1,
                   {{-1.5f, 0.5f, 0.75f, 5}, {0, 0.5f, 2.25f, 4}, {1.5f, 0.5f, 0.75f, 4}});
    // ...or from the end, which gives the same places.
    ExpectSegments(level.Add(EdgeValues({5, 9}), {}, {}, {4.5f, 1, 1}), 1,
                   {{1.5f, 0.5f, 0.75f, 4}, {0, 0.5f, 2.25f, 4}, {-1.5f, 0.5f, 0.75f, 6}});
    // Only the end bit on a long edge: one position half a spacing from the end.
    ExpectSegments(level.Add(EdgeValues({5}), {}, {}, {4, 1, 1}), 1, {{1.5f, 0.5f, 0.5f, 2}});
}

TEST(Cover, ShortOrHostileEdgeValuesReadAsZero) {
    CoverFixture level;
    // Three values: E0 and E1 are given, the rest are 0; nothing is read past them.
    Cover& shortEdges = level.Add({1, 1, 0}, {1});
    EXPECT_EQ(shortEdges.GetEdgeByte(0), 1);
    EXPECT_EQ(shortEdges.GetEdgeByte(3), 2);
    EXPECT_EQ(shortEdges.GetEdgeByte(1), 0);
    EXPECT_EQ(shortEdges.GetWayPoints().size(), 3u);
    // Values no integer holds, and a box no level means, build nothing out of bounds.
    Cover& huge =
        level.Add({1e30f, -1e30f, std::nanf(""), 1, 0, 0, 0, 0, 1}, {}, {}, {1e30f, 1e30f, 1});
    EXPECT_LE(huge.GetSegments(0).size(), 256u);
    Cover& none = level.Add({}, {});
    EXPECT_FALSE(none.HasEdge(0));
    EXPECT_TRUE(none.GetWayPoints().empty());
}

TEST(Cover, WayPointsAllRoundMakeARingOfSixteen) {
    CoverFixture level;
    Cover& cover = level.Add(EdgeValues({}), {1, 1, 1, 1}, {0, 0, 0}, {2, 2, 2});
    auto& points = cover.GetWayPoints();
    ASSERT_EQ(points.size(), 16u);
    // Side 0's three points run from its start (-y) toward its end, 0.7 outside the side.
    EXPECT_NEAR(points[0].position.x, -1.7f, Eps);
    EXPECT_NEAR(points[0].position.y, -0.85f, Eps);
    EXPECT_NEAR(points[0].position.z, -1.0f, Eps);
    EXPECT_NEAR(points[2].position.y, 0.85f, Eps);
    // The corner point 0.7 outside sides 0 and 1.
    EXPECT_NEAR(points[3].position.x, -1.7f, Eps);
    EXPECT_NEAR(points[3].position.y, 1.7f, Eps);
    const CoverWayPoint* p = &points[0];
    for (int i = 0; i < 16; ++i) {
        ASSERT_NE(p->next, nullptr);
        EXPECT_EQ(p->next->previous, p);
        EXPECT_EQ(p->owner, &cover);
        p = p->next;
    }
    EXPECT_EQ(p, &points[0]);
}

TEST(Cover, OneSideOfWayPointsIsAnOpenChain) {
    CoverFixture level;
    Cover& cover = level.Add(EdgeValues({0}), {1, 0, 0, 0});
    auto& points = cover.GetWayPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].previous, nullptr);
    EXPECT_EQ(points[0].next, &points[1]);
    EXPECT_EQ(points[2].next, nullptr);
    // The position in the middle of side 0 takes the middle way point.
    ASSERT_EQ(cover.GetSegments(0).size(), 1u);
    EXPECT_EQ(cover.GetSegments(0)[0].wayPoint, &points[1]);
}

TEST(Cover, FacingWayPointsWithinFourUnitsLink) {
    struct Case {
        float gap;
        float otherSide[4];
        size_t links;
    } cases[] = {
        {3.9f, {1, 0, 0, 0}, 3}, // side 2 of a faces side 0 of b: each point its counterpart
        {4.1f, {1, 0, 0, 0}, 0},
        {3.9f, {0, 0, 1, 0}, 0}, // b's points face away: a lies behind them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        CoverFixture level;
        // 4 long sides: a's points lie at x = 1.2, b's side 0 points at its x - 1.2, each
        // 1.35 from the next, so the diagonal pairs are over 4 apart.
        Cover& a = level.Add({}, {0, 0, 1, 0}, {}, {1, 4, 1});
        Cover& b = level.Add({}, std::vector<float>(c.otherSide, c.otherSide + 4),
                             {2.4f + c.gap, 0, 0}, {1, 4, 1});
        // A cover disabled before the level finishes is linked all the same.
        b.SetEnabled(false);
        Cover::ConnectAdjacentCovers();
        size_t links = 0;
        for (const CoverWayPoint& p : a.GetWayPoints()) links += p.links.size();
        EXPECT_EQ(links, c.links);
        if (c.links == 0) continue;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(a.GetWayPoints()[i].links,
                      (std::vector<CoverWayPoint*>{&b.GetWayPoints()[i == 0   ? 2
                                                                     : i == 2 ? 0
                                                                              : 1]}));
        EXPECT_EQ(b.GetWayPoints()[1].links, (std::vector<CoverWayPoint*>{&a.GetWayPoints()[1]}));
    }
}

TEST(Cover, AFieldOfCoversLinksAsComparingEveryPairOfWayPointsWould) {
    CoverFixture level;
    // Turned, stretched and crowded covers, some far off: whole covers are passed over by
    // distance, and that may drop no link nor change any link's place in its list.
    for (int i = 0; i < 40; ++i) {
        const float u = std::fmod(float(i) * 0.618034f, 1.0f),
                    v = std::fmod(float(i) * 0.414214f, 1.0f);
        const float far = i % 7 == 0 ? 200.0f : 0.0f;
        level.Add({}, {1, 1, 1, 1}, {u * 24 + far, v * 24, 0},
                  {1.0f + float(i % 4), 1.0f + float(i % 3), 1}, {}, float(i) * 0.37f);
    }
    Cover::ConnectAdjacentCovers();
    // Linked both ways when at most 4 apart and neither lies behind the other's side.
    auto facing = [](const CoverWayPoint& a, const CoverWayPoint& b) {
        Vec3 u{b.position.x - a.position.x, b.position.y - a.position.y,
               b.position.z - a.position.z};
        const float squared = u.x * u.x + u.y * u.y + u.z * u.z;
        Vec3Normalize(u);
        auto dot = [](const Vec3& p, const Vec3* q) {
            return p.x * q->x + p.y * q->y + p.z * q->z;
        };
        return squared <= 16.0f && dot(u, a.owner->GetSideNormal(a.side)) >= -4.371139e-8f &&
               -dot(u, b.owner->GetSideNormal(b.side)) >= -4.371139e-8f;
    };
    std::map<const CoverWayPoint*, std::vector<CoverWayPoint*>> expected;
    const auto& covers = Cover::coverList.Items();
    for (size_t i = 0; i < covers.size(); ++i)
        for (size_t j = i + 1; j < covers.size(); ++j)
            for (CoverWayPoint& a : covers[i]->GetWayPoints())
                for (CoverWayPoint& b : covers[j]->GetWayPoints())
                    if (facing(a, b)) {
                        expected[&a].push_back(&b);
                        expected[&b].push_back(&a);
                    }
    size_t linked = 0;
    for (const Cover* cover : covers)
        for (const CoverWayPoint& point : cover->GetWayPoints()) {
            EXPECT_EQ(point.links, expected[&point]);
            linked += point.links.empty() ? 0 : 1;
        }
    // The field is crowded enough that many way points link.
    EXPECT_GT(linked, 100u);
}

TEST(Cover, AGoneCoversWayPointsLeaveTheirNeighboursLinks) {
    CoverFixture level;
    Cover& a = level.Add({}, {0, 0, 1, 0});
    level.Add({}, {1, 0, 0, 0}, {5, 0, 0});
    Cover::ConnectAdjacentCovers();
    ASSERT_FALSE(a.GetWayPoints()[1].links.empty());
    level.covers.pop_back();
    EXPECT_EQ(Cover::coverList.size(), 1u);
    for (const CoverWayPoint& p : a.GetWayPoints()) EXPECT_TRUE(p.links.empty());
}

TEST(Cover, DisablingTurnsTheBodyOff) {
    CoverFixture level;
    Cover& cover = level.Add({}, {});
    cover.SetEnabled(false);
    EXPECT_FALSE(cover.IsEnabled());
    EXPECT_FALSE(cover.GetBody()->enabled);
    cover.SetEnabled(true);
    EXPECT_TRUE(cover.GetBody()->enabled);
}

TEST(CoverDef, ReadsTheEdgesAsACoverDoes) {
    CoverFixture level;
    EntityRecordDesc record;
    record.properties = {Property(level.edgesName, 0, CoverFixture::Floats({1, 0, 0, 1}))};
    CoverDef def;
    level.ReadInto(def, record);
    def.LoadProperties();
    EXPECT_EQ(def.GetEdgeByte(0), 3);
    EXPECT_FALSE(def.HasEdge(1));
    EXPECT_FALSE(def.HasEdge(9));
}
