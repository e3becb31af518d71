// Convoy groups travelling as numbers: building the curve, the formation, speeds, arrival,
// overlap between groups, a mission clearing the roads, and routes that cannot be driven.
#include "game/ai/paths/GroupManager.h"
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/quests/Quest.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The curve's directions come from the approximate inverse square root.
constexpr float ApproxUnitError = 0.01f;

// count points every spacing units along +x from start, width 6 and speed code 0 each.
struct Route {
    std::vector<Vec3> points;
    std::vector<float> widths;
    std::vector<int32_t> speeds;
};

Route Straight(size_t count, float spacing, Vec3 start = {}) {
    Route route;
    for (size_t i = 0; i < count; ++i) {
        route.points.push_back({start.x + spacing * float(i), start.y, start.z});
        route.widths.push_back(6.0f);
        route.speeds.push_back(0);
    }
    return route;
}

struct ConvoyTest : ::testing::Test {
    GroupManager groups;
    VehicleDef horse;

    ConvoyTest() { horse.maxSpeed = 10.0f; }
    ~ConvoyTest() override { Quest::runningMainQuest = nullptr; }

    // A group of count members on route.
    ConvoyGroup* Group(const Route& route, int32_t count) {
        for (int32_t a = 0; a < count; ++a)
            if (!groups.AddMember(route.points, route.widths, route.speeds, nullptr, &horse, a, 0,
                                  nullptr))
                return nullptr;
        return groups.GetGroup(groups.GroupCount() - 1);
    }
};

TEST_F(ConvoyTest, TheCurveGainsAnEndPointEachSideAndRunningLengths) {
    ConvoyGroup group;
    const Route route = Straight(3, 10.0f);
    ASSERT_TRUE(group.BuildCurve(route.points, route.widths, route.speeds));
    ASSERT_EQ(group.points.size(), 5u);
    EXPECT_FLOAT_EQ(group.points.front().x, -1.0f);
    EXPECT_FLOAT_EQ(group.points.back().x, 21.0f);
    const std::vector<float> lengths{0.0f, 1.0f, 11.0f, 21.0f, 22.0f};
    ASSERT_EQ(group.arcLength.size(), lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_FLOAT_EQ(group.arcLength[i], lengths[i]);
    // One normal and tangent per inner curve point after the zero entry.
    ASSERT_EQ(group.tangents.size(), 4u);
    EXPECT_EQ(group.tangents[0].x, 0.0f);
    // Unit by the approximate inverse square root: within about 1 %.
    EXPECT_NEAR(group.tangents[2].x, 1.0f, ApproxUnitError);
    EXPECT_NEAR(group.normals[2].y, 1.0f, ApproxUnitError);
}

TEST_F(ConvoyTest, RoutesThatCannotBeDrivenMakeNoGroup) {
    const Route one = Straight(1, 10.0f);
    Route uneven = Straight(3, 10.0f);
    uneven.widths.pop_back();
    EXPECT_EQ(groups.AddMember(one.points, one.widths, one.speeds, nullptr, &horse, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(groups.AddMember(uneven.points, uneven.widths, uneven.speeds, nullptr, &horse, 0, 0,
                               nullptr),
              nullptr);
    // A joining member with no group to join, and a negative member number.
    const Route good = Straight(3, 10.0f);
    EXPECT_EQ(
        groups.AddMember(good.points, good.widths, good.speeds, nullptr, &horse, 1, 0, nullptr),
        nullptr);
    EXPECT_EQ(
        groups.AddMember(good.points, good.widths, good.speeds, nullptr, &horse, -1, 0, nullptr),
        nullptr);
    EXPECT_EQ(groups.GroupCount(), 0u);
    groups.Update();
    EXPECT_EQ(groups.GroupCount(), 0u);
}

// Along +x the left-hand normal is +y: member 1 goes right (-y), member 2 left.
TEST_F(ConvoyTest, ThreeMembersRideStaggeredBehindTheLeader) {
    ConvoyGroup* group = Group(Straight(6, 50.0f), 3);
    ASSERT_NE(group, nullptr);
    groups.Update();
    ASSERT_EQ(group->members.size(), 3u);
    const struct { float back, side; } expected[] = {{0.0f, 0.0f}, {-2.5f, -1.2f}, {-2.5f, 1.2f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ConvoyMember& member = *group->members[i];
        EXPECT_NEAR(member.offset.x, expected[i].back, 2.5f * ApproxUnitError);
        EXPECT_NEAR(member.offset.y, expected[i].side, 1.2f * ApproxUnitError);
        EXPECT_EQ(member.slot, int32_t(i));
        EXPECT_EQ(member.group, group);
    }
    // The sized formation scales by the group's vehicle sizes.
    group->sizedFormation = 1;
    group->maxWidth = 2.0f;
    group->maxLength = 3.0f;
    groups.Update();
    EXPECT_NEAR(group->members[1]->offset.x, -7.5f, 7.5f * ApproxUnitError);
    EXPECT_NEAR(group->members[1]->offset.y, -2.4f, 2.4f * ApproxUnitError);
}

TEST_F(ConvoyTest, MembersMoveAtTheSlowestPaceAlongTheCurve) {
    ConvoyGroup* group = Group(Straight(6, 50.0f), 2);
    ASSERT_NE(group, nullptr);
    group->members[1]->speed = 5.0f; // the leader keeps 9
    const float start = group->members[0]->distance;
    for (int i = 0; i < 10; ++i) groups.Update();
    for (const auto& member : group->members) {
        EXPECT_NEAR(member->distance - start, 10 * 5.0f * 0.04f, 1e-3f);
        EXPECT_FLOAT_EQ(member->minSpeed, 5.0f);
    }
    // Two of the first segment's 50 units: from curve point 1 (the route's start) on.
    EXPECT_NEAR(group->members[0]->segmentFraction, 0.04f, 1e-4f);
    EXPECT_GT(group->members[0]->position.x, 0.0f);
    EXPECT_NEAR(group->members[0]->position.y, 0.0f, 1e-4f);
}

// Speed code 1 drives at 0.9 of the vehicle's top speed, code 0 keeps the speed, others are
// the speed itself.
TEST_F(ConvoyTest, RouteSpeedCodesSetTheMembersSpeed) {
    Route route = Straight(7, 2.0f);
    route.speeds = {0, 1, 0, 4, 1, 0, 0};
    ConvoyGroup* group = Group(route, 1);
    ASSERT_NE(group, nullptr);
    ConvoyMember& member = *group->members[0];
    EXPECT_FLOAT_EQ(member.speed, 9.0f);
    std::vector<std::pair<uint32_t, float>> seen;
    while (groups.GroupCount() == 1 && seen.size() < 100) {
        groups.Update();
        if (groups.GroupCount() == 1 && (seen.empty() || seen.back().first != member.index))
            seen.push_back({member.index, member.speed});
    }
    const std::vector<std::pair<uint32_t, float>> expected{{1, 9.0f}, {2, 9.0f}, {3, 4.0f},
                                                           {4, 9.0f}, {5, 9.0f}, {6, 9.0f}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ConvoyTest, ZeroLengthSegmentsKeepPositionsFinite) {
    Route route = Straight(4, 5.0f);
    route.points[2] = route.points[1];
    ConvoyGroup* group = Group(route, 2);
    ASSERT_NE(group, nullptr);
    for (int i = 0; i < 200 && groups.GroupCount() == 1; ++i) {
        groups.Update();
        if (groups.GroupCount() == 0) break;
        for (const auto& member : group->members) {
            EXPECT_TRUE(std::isfinite(member->position.x) && std::isfinite(member->position.y));
            EXPECT_TRUE(std::isfinite(member->segmentFraction));
        }
    }
}

TEST_F(ConvoyTest, MembersArrivingAsNumbersLeaveAndTheGroupGoes) {
    Group(Straight(3, 2.0f), 3);
    Group(Straight(6, 50.0f, {0.0f, 500.0f, 0.0f}), 1);
    ASSERT_EQ(groups.GroupCount(), 2u);
    for (int i = 0; i < 100; ++i) groups.Update();
    ASSERT_EQ(groups.GroupCount(), 1u);
    EXPECT_FLOAT_EQ(groups.GetGroup(0)->points[1].y, 500.0f);
    EXPECT_LT(groups.GetCursor(), 1);
}

TEST_F(ConvoyTest, LeadersWithinThirtyUnitsGoSingleFile) {
    ConvoyGroup* first = Group(Straight(6, 50.0f), 2);
    ConvoyGroup* second = Group(Straight(6, 50.0f, {0.0f, 20.0f, 0.0f}), 2);
    ConvoyGroup* far = Group(Straight(6, 50.0f, {0.0f, 300.0f, 0.0f}), 2);
    groups.Update(); // places the members; the check saw no positions yet
    first->mode = second->mode = far->mode = ConvoyGroup::Staggered;
    groups.ResetCount();
    groups.Update();
    EXPECT_EQ(first->mode, ConvoyGroup::SingleFileLeft);
    EXPECT_EQ(second->mode, ConvoyGroup::SingleFileLeft);
    EXPECT_EQ(far->mode, ConvoyGroup::Staggered);
    // Single file on the left half of the road, lined up ahead in list order.
    first->maxLength = 2.0f;
    groups.Update();
    EXPECT_NEAR(first->members[0]->offset.y, 3.0f, 3.0f * ApproxUnitError);
    EXPECT_NEAR(first->members[1]->offset.y, 3.0f, 3.0f * ApproxUnitError);
    EXPECT_NEAR(first->members[1]->offset.x, 5.0f, 5.0f * ApproxUnitError);
}

TEST_F(ConvoyTest, ARunningMissionRemovesEveryGroup) {
    Group(Straight(6, 50.0f), 3);
    Group(Straight(6, 50.0f, {0.0f, 200.0f, 0.0f}), 2);
    groups.Update();
    groups.Update();
    ASSERT_EQ(groups.GetCursor(), 0);
    Quest mission;
    Quest::runningMainQuest = &mission;
    groups.Update();
    EXPECT_EQ(groups.GroupCount(), 0u);
    EXPECT_EQ(groups.GetCursor(), 0);
    Quest::runningMainQuest = nullptr;
    groups.Update();
    EXPECT_EQ(groups.GroupCount(), 0u);
}

// A vehicle destroyed by other code leaves its member's record; a member's vehicle counts as
// in a group, so a rider on it is not free.
TEST_F(ConvoyTest, ForgottenVehiclesLeaveTheirMembers) {
    ConvoyGroup* group = Group(Straight(6, 50.0f), 1);
    ASSERT_NE(group, nullptr);
    Vehicle cart;
    group->members[0]->vehicle = &cart;
    EXPECT_TRUE(groups.IsMember(&cart));
    groups.Forget(&cart);
    EXPECT_EQ(group->members[0]->vehicle, nullptr);
    EXPECT_FALSE(groups.IsMember(&cart));
    groups.Update();
    EXPECT_EQ(groups.GroupCount(), 1u);
}

// Two connected road nodes make a route; the same node twice or unconnected nodes do not.
TEST(ConvoyRouteTest, NodeRoutesNeedTwoDistinctConnectedNodes) {
    PathLevel level;
    level.Add(RoadType, 1, {2}, 0.0f);
    level.Add(RoadType, 2, {1}, 40.0f);
    level.Add(RoadType, 3, {}, 90.0f);
    level.Build();
    GroupManager groups;
    VehicleDef horse;
    EXPECT_EQ(groups.AddMember(level.Node(1), level.Node(1), nullptr, &horse, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(groups.AddMember(level.Node(1), level.Node(3), nullptr, &horse, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(groups.AddMember(level.Node(1), nullptr, nullptr, &horse, 0, 0, nullptr), nullptr);
    ASSERT_NE(groups.AddMember(level.Node(1), level.Node(2), nullptr, &horse, 0, 0, nullptr),
              nullptr);
    ASSERT_NE(groups.AddMember(level.Node(1), level.Node(2), nullptr, &horse, 1, 0, nullptr),
              nullptr);
    EXPECT_EQ(groups.GroupCount(), 1u);
    EXPECT_EQ(groups.GetGroup(0)->points.size(), 4u);
    EXPECT_EQ(groups.GetGroup(0)->members.size(), 2u);
}

} // namespace
