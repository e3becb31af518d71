// Taxi destinations sending traveller groups over the road network: the timer, the group sizes
// and pairs, the goal's parking behaviour, the choice of goal and the sends that cannot go.
#include "game/ai/population/ProcTaxiDestination.h"
#include "engine/core/Random.h"
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/VehicleDef.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Road nodes 1 (x 0) and 2 (x 100) linked both ways; destination 11 stands by node 1,
// destination 12 by node 2, each linked to its node.
struct TaxiLevel : PathLevel {
    NPCDef driverA, driverB;
    VehicleDef horse, cart;
    ProcTaxiDestination* home = nullptr;
    ProcTaxiDestination* away = nullptr;

    TaxiLevel() {
        ProcTaxiDestination::ClearRegistry();
        world().Init();
        Add(RoadType, 1, {2}, 0.0f);
        Add(RoadType, 2, {1}, 100.0f);
        home = Destination(11, 1, 0.0f);
        away = Destination(12, 2, 100.0f);
        Build();
        for (ProcTaxiDestination* d : {home, away}) {
            d->groupRecords = {{1, 1, {{&driverA, &horse}}}};
            d->RestartTimer();
        }
    }
    ~TaxiLevel() { ProcTaxiDestination::ClearRegistry(); }

    World& world() { return scene; }
    GroupManager& groups() { return *scene.GetGroupManager(); }
    ProcTaxiDestination* Destination(int32_t id, int32_t node, float x) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        if (node) record.properties = {Property(links, 2, {IntValue(node)})};
        auto* made = ReadNew<ProcTaxiDestination>(record);
        byId[id] = made;
        return made;
    }
    // Steps of stepMs until elapsed ms have passed.
    void Run(int32_t totalMs, int32_t stepMs = 40) {
        for (int32_t t = 0; t < totalMs; t += stepMs) ProcTaxiDestination::UpdateAll(stepMs);
    }
};

TEST(ProcTaxiDestination, TheDelayIsDrawnInTheRangeAndNeverBelowOneMillisecond) {
    ProcTaxiDestination::ClearRegistry();
    ProcTaxiDestination d;
    RandomSeed(3);
    d.groupSpawnTimerMin = 10000;
    d.groupSpawnTimerMax = 20000;
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) {
        d.RestartTimer();
        EXPECT_GE(d.delayMs, 10000);
        EXPECT_LT(d.delayMs, 20000);
        seen.insert(d.delayMs);
    }
    EXPECT_GT(seen.size(), 100u);
    const struct {
        int32_t min, max, delay;
    } cases[] = {{500, 500, 500}, {0, 0, 1}, {-50, -10, 1}, {300, 100, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.min);
        d.groupSpawnTimerMin = c.min;
        d.groupSpawnTimerMax = c.max;
        d.RestartTimer();
        EXPECT_EQ(d.delayMs, c.delay);
    }
    ProcTaxiDestination::ClearRegistry();
}

TEST(ProcTaxiDestination, EveryDestinationIsInTheRegistryUntilCleared) {
    ProcTaxiDestination::ClearRegistry();
    Vec3 at{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(ProcTaxiDestination::PickRandom(at), nullptr);
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    ProcTaxiDestination a, b;
    EXPECT_EQ(ProcTaxiDestination::PickOther(&a), &b);
    EXPECT_EQ(ProcTaxiDestination::ClearRegistry(), 2);
    EXPECT_EQ(ProcTaxiDestination::PickOther(&a), nullptr);
}

TEST(ProcTaxiDestination, GoalsPreferFewUsersButTakeTheLastDrawAfterTen) {
    ProcTaxiDestination::ClearRegistry();
    ProcTaxiDestination from, busyA, busyB;
    busyA.userCount = busyB.userCount = 2;
    RandomSeed(11);
    std::set<ProcTaxiDestination*> picked;
    for (int i = 0; i < 200; ++i) {
        ProcTaxiDestination* other = ProcTaxiDestination::PickOther(&from);
        ASSERT_TRUE(other == &busyA || other == &busyB);
        picked.insert(other);
    }
    EXPECT_EQ(picked.size(), 2u);
    // A free destination is nearly always the one taken.
    ProcTaxiDestination free;
    int freeTaken = 0;
    for (int i = 0; i < 200; ++i) freeTaken += ProcTaxiDestination::PickOther(&from) == &free;
    EXPECT_GT(freeTaken, 180);
    ProcTaxiDestination::ClearRegistry();
}

TEST(ProcTaxiDestination, TimerFromTenToTwentySecondsSendsInThatRhythm) {
    TaxiLevel level;
    level.home->groupSpawnTimerMin = 10000;
    level.home->groupSpawnTimerMax = 20000;
    level.home->RestartTimer();
    level.away->groupRecords.clear(); // only home sends
    RandomSeed(7);
    std::vector<int32_t> sendTimes;
    size_t before = 0;
    for (int32_t t = 40; t <= 200000; t += 40) {
        ProcTaxiDestination::UpdateAll(40);
        if (level.groups().GroupCount() != before) {
            before = level.groups().GroupCount();
            sendTimes.push_back(t);
        }
    }
    ASSERT_GE(sendTimes.size(), 8u);
    EXPECT_GE(sendTimes[0], 10000);
    EXPECT_LT(sendTimes[0], 20040);
    for (size_t i = 1; i < sendTimes.size(); ++i) {
        EXPECT_GE(sendTimes[i] - sendTimes[i - 1], 10000);
        EXPECT_LT(sendTimes[i] - sendTimes[i - 1], 20040);
    }
}

TEST(ProcTaxiDestination, GroupsOfTwoOrThreeDrawTheirOwnPairsAndParkAtTheGoal) {
    TaxiLevel level;
    level.home->groupRecords = {
        {2, 3, {{&level.driverA, &level.horse}, {&level.driverB, &level.cart}}}};
    level.away->groupRecords.clear();
    level.home->parkingIdleAi = 4;
    level.away->parkingIdleAi = 9;
    level.home->groupSpawnTimerMin = level.home->groupSpawnTimerMax = 40;
    level.home->RestartTimer();
    RandomSeed(21);
    std::set<size_t> sizes;
    std::set<const NPCDef*> drivers;
    level.Run(40 * 60);
    ASSERT_EQ(level.groups().GroupCount(), 60u);
    for (size_t g = 0; g < level.groups().GroupCount(); ++g) {
        const ConvoyGroup& group = *level.groups().GetGroup(g);
        sizes.insert(group.members.size());
        for (const auto& member : group.members) {
            drivers.insert(member->riderDef);
            EXPECT_EQ(member->idleKind, 9) << "the goal's parking behaviour";
            EXPECT_EQ(member->spawnSource, level.away);
            EXPECT_TRUE(
                (member->riderDef == &level.driverA && member->vehicleDef == &level.horse) ||
                (member->riderDef == &level.driverB && member->vehicleDef == &level.cart));
        }
        // The route runs from node 1 to node 2 with an extra point at each end.
        ASSERT_EQ(group.points.size(), 4u);
        EXPECT_FLOAT_EQ(group.points[1].x, 0.0f);
        EXPECT_FLOAT_EQ(group.points[2].x, 100.0f);
    }
    EXPECT_EQ(sizes, (std::set<size_t>{2, 3}));
    EXPECT_EQ(drivers.size(), 2u);
}

// Each of these stops the send but restarts the timer.
TEST(ProcTaxiDestination, SendsWithoutRoadGroupsPairsOrGoalAreSkipped) {
    const struct {
        const char* what;
        int kind;
    } cases[] = {{"no group records", 0},
                 {"no pairs", 1},
                 {"empty size range", 2},
                 {"no first linked point", 3},
                 {"only destination", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TaxiLevel level;
        ProcTaxiDestination* sender = level.home;
        switch (c.kind) {
        case 0:
            sender->groupRecords.clear();
            break;
        case 1:
            sender->groupRecords[0].pairs.clear();
            break;
        case 2:
            sender->groupRecords[0] = {0, 0, {{&level.driverA, &level.horse}}};
            break;
        case 3: {
            sender = level.Destination(13, 0, 50.0f);
            sender->LoadProperties();
            sender->groupRecords = level.home->groupRecords;
            level.home->groupRecords.clear();
            break;
        }
        case 4:
            ProcTaxiDestination::registry.Remove(level.away);
            break;
        }
        level.away->groupRecords.clear();
        sender->groupSpawnTimerMin = sender->groupSpawnTimerMax = 40;
        sender->RestartTimer();
        level.Run(400);
        EXPECT_EQ(level.groups().GroupCount(), 0u);
        EXPECT_LT(sender->elapsedMs, 40);
        if (c.kind == 4) ProcTaxiDestination::registry.Add(level.away);
    }
}

TEST(ProcTaxiDestination, TheGroupManagerRunsTheDestinationsOnlyWithoutAMission) {
    TaxiLevel level;
    level.away->groupRecords.clear();
    level.home->groupSpawnTimerMin = level.home->groupSpawnTimerMax = 400;
    level.home->RestartTimer();
    for (int i = 0; i < 10; ++i) level.groups().Update();
    EXPECT_EQ(level.groups().GroupCount(), 1u);
    EXPECT_EQ(level.home->elapsedMs, 0);
}

} // namespace
