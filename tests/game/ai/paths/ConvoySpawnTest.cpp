// Convoy groups near the player: spawning riders on their vehicles, travelling back to numbers
// after long enough out of range, and parking or vanishing at the end of the route.
#include "game/ai/Npc.h"
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/FogManager.h"
#include "game/objects/LevelDef.h"
#include "game/quests/Quest.h"
#include "scene/graph/CameraNode.h"
#include "tests/game/ai/paths/PathLevel.h"
#include "world/TypeIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int FloatProperty = 0;
constexpr float Range = 50.0f;

// A level whose minimap range is 50, a player marker and a road route along +x.
struct ConvoySpawnTest : ::testing::Test {
    PathLevel level;
    World& world = level.scene;
    NPCDef riderDef;
    VehicleDef horseDef;
    LevelDef* levelDef = nullptr;
    PolyLine* player = nullptr;
    ProcTaxiDestination* goal = nullptr;

    ConvoySpawnTest() {
        ProcTaxiDestination::ClearRegistry();
        world.Init();
        EntityRecordDesc record;
        record.id = 70;
        record.properties = {
            Property(level.S("MiniMap_MaxArea"), FloatProperty, {FloatValue(Range)})};
        level.Install();
        levelDef = level.ReadNew<LevelDef>(record);
        levelDef->LoadProperties();
        player = level.AddNew<PolyLine>(71);
        world.SetPlayer(player);
        goal = level.AddNew<ProcTaxiDestination>(72);
        horseDef.maxSpeed = 10.0f;
        SetView(true);
    }
    ~ConvoySpawnTest() override {
        world.DestroyAllQueued();
        world.SetPlayer(nullptr);
        ProcTaxiDestination::ClearRegistry();
        FogManager::DestroyInstance();
    }

    GroupManager& groups() { return *world.GetGroupManager(); }
    void PlacePlayer(float x, float y) {
        player->SetTransform({x, y, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    }
    // Every point inside the camera's view, or every point outside it.
    void SetView(bool inside) {
        world.GetCamera()->frustumPlanes.fill(Plane{0.0f, 0.0f, 0.0f, inside ? -1.0f : 1.0f});
    }
    ConvoyGroup* Group(const std::vector<Vec3>& points, int32_t count) {
        const std::vector<float> widths(points.size(), 6.0f);
        const std::vector<int32_t> speeds(points.size(), 0);
        for (int32_t a = 0; a < count; ++a)
            if (!groups().AddMember(points, widths, speeds, &riderDef, &horseDef, a, 5, goal))
                return nullptr;
        return groups().GetGroup(groups().GroupCount() - 1);
    }
    bool InWorld(const Entity* object) const {
        return std::count(world.characters.begin(), world.characters.end(), object) +
                   std::count(world.vehicles.begin(), world.vehicles.end(), object) >
               0;
    }
};

TEST_F(ConvoySpawnTest, AGroupInRangeSpawnsMountedRidersAndGoesBackToNumbersAfterTenSeconds) {
    PlacePlayer(0.0f, 0.0f);
    ConvoyGroup* group = Group({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}, 2);
    ASSERT_NE(group, nullptr);
    groups().Update();
    ASSERT_TRUE(group->spawned);
    EXPECT_TRUE(group->sizedFormation);
    EXPECT_EQ(group->outOfRangeMs, 40) << "the spawning step counts";
    for (const auto& member : group->members) {
        ASSERT_NE(member->rider, nullptr);
        ASSERT_NE(member->vehicle, nullptr);
        EXPECT_TRUE(InWorld(member->rider));
        EXPECT_TRUE(InWorld(member->vehicle));
        EXPECT_EQ(member->rider->ridden, member->vehicle);
        EXPECT_EQ(member->rider->convoyWaypoint, member.get());
        EXPECT_TRUE(groups().IsMember(member->vehicle));
    }
    // 100 steps out of range, 50 back in range (not counted, not reset), then out again.
    PlacePlayer(5000.0f, 0.0f);
    for (int i = 0; i < 100; ++i) groups().Update();
    EXPECT_EQ(group->outOfRangeMs, 40 + 4000);
    // Spawned members steer for the next curve point once their rider is past the current one.
    PlacePlayer(500.0f, 0.0f);
    for (int i = 0; i < 50; ++i) groups().Update();
    EXPECT_EQ(group->outOfRangeMs, 40 + 4000);
    PlacePlayer(5000.0f, 0.0f);
    for (int i = 0; i < 149; ++i) groups().Update();
    EXPECT_TRUE(group->spawned) << "10,000 ms is not yet more than the limit";
    groups().Update();
    EXPECT_FALSE(group->spawned);
    for (const auto& member : group->members) {
        EXPECT_EQ(member->rider, nullptr);
        EXPECT_EQ(member->vehicle, nullptr);
    }
    EXPECT_TRUE(world.characters.empty());
    EXPECT_TRUE(world.vehicles.empty());
    EXPECT_EQ(groups().GroupCount(), 1u);
}

// The route's points lie within 10 of the riders, so each step passes one.
TEST_F(ConvoySpawnTest, ArrivalInViewParksAnIdleRiderAndOutOfViewDeletesIt) {
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        SetView(inView);
        PlacePlayer(0.0f, 0.0f);
        ConvoyGroup* group = Group({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 1);
        ASSERT_NE(group, nullptr);
        groups().Update();
        ASSERT_TRUE(group->spawned);
        Npc* rider = group->members[0]->rider;
        Vehicle* vehicle = group->members[0]->vehicle;
        for (int i = 0; i < 5 && groups().GroupCount() > 0; ++i) groups().Update();
        ASSERT_EQ(groups().GroupCount(), 0u);
        if (inView) {
            EXPECT_TRUE(InWorld(rider));
            EXPECT_EQ(rider->convoyWaypoint, nullptr);
            EXPECT_EQ(rider->idleKind, 5);
            EXPECT_EQ(goal->userCount, 2) << "the parked rider and vehicle belong to the goal";
            EXPECT_EQ(std::count(world.destroyQueue.begin(), world.destroyQueue.end(), rider), 1);
            EXPECT_EQ(std::count(world.destroyQueue.begin(), world.destroyQueue.end(), vehicle), 1);
            world.DestroyAllQueued();
            EXPECT_EQ(goal->userCount, 0);
        } else {
            EXPECT_TRUE(world.characters.empty());
            EXPECT_TRUE(world.vehicles.empty());
            EXPECT_TRUE(world.destroyQueue.empty());
        }
    }
}

// The player taking a member's vehicle, or code removing its rider, frees the member and hands
// both to the destroy queue; a mission despawns the rest.
TEST_F(ConvoySpawnTest, RemovedMembersAreQueuedAndAMissionDespawnsTheRest) {
    PlacePlayer(0.0f, 0.0f);
    ConvoyGroup* group = Group({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}, 3);
    ASSERT_NE(group, nullptr);
    groups().Update();
    ASSERT_TRUE(group->spawned);
    Vehicle* taken = group->members[0]->vehicle;
    Npc* thrown = group->members[0]->rider;
    Npc* killed = group->members[1]->rider;
    groups().RemoveMember(*taken);
    EXPECT_EQ(thrown->convoyWaypoint, nullptr);
    EXPECT_EQ(thrown->ridden, nullptr);
    EXPECT_TRUE(groups().RemoveRiderMember(killed));
    EXPECT_FALSE(groups().RemoveRiderMember(killed));
    ASSERT_EQ(group->members.size(), 1u);
    EXPECT_EQ(world.destroyQueue.size(), 4u);
    Quest mission;
    Quest::runningMainQuest = &mission;
    groups().Update();
    Quest::runningMainQuest = nullptr;
    EXPECT_EQ(groups().GroupCount(), 0u);
    EXPECT_EQ(world.characters.size(), 2u) << "only the queued riders are left";
}

// A vehicle of no group that dies, or that the player takes: a driver some group holds gets
// off, a free one stays on.
TEST_F(ConvoySpawnTest, AVehicleOutsideEveryGroupGetsOnlyAHeldDriverOff) {
    struct Driver : Npc {
        void OnDismounted() override {
            ++dismounts;
            ridden = nullptr;
        }
        int dismounts = 0;
    };
    // The driver is a character by its type.
    TypeIndexMap& types = TypeIndexMap::Instance();
    const bool hadTypes = !types.IsEmpty();
    World::RegisterBuiltinTypeIndices();
    for (bool held : {true, false}) {
        Vehicle horse;
        Driver driver;
        driver.ridden = &horse;
        horse.driver = &driver;
        horse.driverRider = &driver;
        if (held) groups().AddMember(3, &driver);
        driver.OnMountKilled();
        EXPECT_EQ(driver.dismounts, held ? 1 : 0) << (held ? "held" : "free");
        groups().Forget(&driver);
        horse.driver = nullptr;
        horse.driverRider = nullptr;
        driver.ridden = nullptr;
    }
    if (!hadTypes) types.ResetForTest();
}

} // namespace

namespace {

// A player on the road ahead of the leader sends the group to the other half of the road; one
// behind the leader, or off the road, leaves it staggered.
TEST_F(ConvoySpawnTest, APlayerOnTheRoadAheadSendsTheGroupToTheOtherSide) {
    PlacePlayer(-500.0f, 0.0f);
    ConvoyGroup* group = Group({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, 2);
    ASSERT_NE(group, nullptr);
    for (int i = 0; i < 200; ++i) groups().Update(); // the leader is about 72 along
    ASSERT_FALSE(group->spawned);
    const struct {
        float x, y;
        int32_t mode;
    } cases[] = {{500.0f, 2.0f, ConvoyGroup::SingleFileRight},
                 {500.0f, -2.0f, ConvoyGroup::SingleFileLeft},
                 {5.0f, 0.0f, ConvoyGroup::Staggered},
                 {500.0f, 20.0f, ConvoyGroup::Staggered}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        PlacePlayer(c.x, c.y);
        groups().Update();
        EXPECT_EQ(group->mode, c.mode);
    }
}

} // namespace
