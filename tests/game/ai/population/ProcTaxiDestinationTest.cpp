// Taxi destinations sending traveller groups over the road network: the timer, the group sizes
// and pairs, the goal's parking behaviour, the choice of goal and the sends that cannot go.
#include "game/ai/population/ProcTaxiDestination.h"
#include "engine/core/Random.h"
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/BuiltinObjectClasses.h"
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

    // The registry is static and a destination enters it on construction, so it is emptied before
    // home and away are made. Both end up with one group of exactly one traveller; a test that
    // wants a single sender clears the other's groupRecords.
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
    // Without this, the next test could draw goals from the destinations of a level that is gone.
    ~TaxiLevel() { ProcTaxiDestination::ClearRegistry(); }

    World& world() { return scene; }
    GroupManager& groups() { return *scene.GetGroupManager(); }
    // Node 0 leaves the links property out, which gives a destination with no road to start from.
    // Properties are not loaded here, so a destination made after Build needs its own
    // LoadProperties call.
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
        // A total that is not a multiple of the step rounds up: 100 ms in steps of 40 makes three
        // updates, 120 ms in all.
        for (int32_t t = 0; t < totalMs; t += stepMs) ProcTaxiDestination::UpdateAll(stepMs);
    }
};

// A destination read from its level record with two embedded traveller groups; racers whose
// driver or vehicle does not name a template of its kind are left out.
TEST(ProcTaxiDestination, LoadingCopiesTheEmbeddedGroupsAndTheirResolvedPairs) {
    constexpr int32_t DestinationType = 1, GroupType = 2, RacerType = 3, NpcDefType = 4,
                      VehicleDefType = 5;
    constexpr int IntProperty = 2, ObjectProperty = 4;
    ProcTaxiDestination::ClearRegistry();
    BasicLevelFixture<World> f;
    RegisterBuiltinObjectClasses();
    const int32_t minTimer = f.S("GroupSpawnTimerMin"), maxTimer = f.S("GroupSpawnTimerMax"),
                  idle = f.S("ParkingIdleAI"), groups = f.S("Groups"),
                  minSize = f.S("MinimumGroupSize"), maxSize = f.S("MaxGroupSize"),
                  racers = f.S("Racers"), driver = f.S("Driver"), vehicle = f.S("Vehicle");
    f.Install({{DestinationType, f.S("ProcTaxiDestination"), 0},
               {GroupType, f.S("ProcTaxiDestinationGroup"), 0},
               {RacerType, f.S("RaceMember"), 0},
               {NpcDefType, f.S("NPCDef"), 0},
               {VehicleDefType, f.S("VehicleDef"), 0}});
    EntityRecordDesc def;
    def.id = 40;
    auto* rider = dynamic_cast<NPCDef*>(f.Read(def, NpcDefType));
    def.id = 41;
    auto* horse = dynamic_cast<VehicleDef*>(f.Read(def, VehicleDefType));
    ASSERT_TRUE(rider && horse);
    auto racer = [&](int32_t driverId, int32_t vehicleId) {
        return EmbeddedValue(RacerType,
                             {Property(driver, IntProperty, {IntValue(driverId)}, true),
                              Property(vehicle, IntProperty, {IntValue(vehicleId)}, true)});
    };
    auto group = [&](int32_t low, int32_t high, std::vector<PropertyValueDesc> members) {
        return EmbeddedValue(GroupType,
                             {Property(minSize, IntProperty, {IntValue(low)}, true),
                              Property(maxSize, IntProperty, {IntValue(high)}, true),
                              Property(racers, ObjectProperty, std::move(members), true)});
    };
    // In the first group racer(41, 41) names a vehicle as its driver and racer(40, 99) names no
    // object read here, so one pair of three remains. The second group repeats the same racer and
    // keeps both, since duplicates are not merged. Equal timer limits fix the delay at 3000.
    EntityRecordDesc record;
    record.id = 50;
    record.properties = {Property(minTimer, IntProperty, {IntValue(3000)}, true),
                         Property(maxTimer, IntProperty, {IntValue(3000)}, true),
                         Property(idle, IntProperty, {IntValue(6)}, true),
                         Property(groups, ObjectProperty,
                                  {group(2, 3, {racer(40, 41), racer(41, 41), racer(40, 99)}),
                                   group(1, 1, {racer(40, 41), racer(40, 41)})},
                                  true)};
    auto* destination = dynamic_cast<ProcTaxiDestination*>(f.Read(record, DestinationType));
    ASSERT_NE(destination, nullptr);
    // A count other than zero makes the reset by LoadProperties visible.
    destination->userCount = 4;
    destination->LoadProperties();
    EXPECT_EQ(destination->parkingIdleAi, 6);
    EXPECT_EQ(destination->delayMs, 3000);
    EXPECT_EQ(destination->elapsedMs, 0);
    EXPECT_EQ(destination->userCount, 0);
    ASSERT_EQ(destination->groupRecords.size(), 2u);
    EXPECT_EQ(destination->groupRecords[0].minimumSize, 2);
    EXPECT_EQ(destination->groupRecords[0].maximumSize, 3);
    ASSERT_EQ(destination->groupRecords[0].pairs.size(), 1u);
    EXPECT_EQ(destination->groupRecords[0].pairs[0].driver, rider);
    EXPECT_EQ(destination->groupRecords[0].pairs[0].vehicle, horse);
    EXPECT_EQ(destination->groupRecords[1].pairs.size(), 2u);
    EXPECT_STREQ(destination->GetTypeName()->c_str(), "ProcTaxiDestination");
    // Reading and then loading must leave one entry, not one for each step.
    EXPECT_EQ(ProcTaxiDestination::registry.size(), 1u);
    ProcTaxiDestination::ClearRegistry();
}

// The range is half open: the minimum can be drawn, the maximum cannot.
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
    // Equal limits give that value, {0, 0} is raised to 1, any draw from {-50, -10} is negative
    // and becomes 1 too, and a reversed range such as {300, 100} yields its minimum.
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
    // Picking from an empty registry must also leave the position untouched, so it starts with
    // values that would show a write.
    Vec3 at{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(ProcTaxiDestination::PickRandom(at), nullptr);
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    ProcTaxiDestination a, b;
    // With two registered, b is the sole answer whatever is drawn, since PickOther leaves out the
    // one asking.
    EXPECT_EQ(ProcTaxiDestination::PickOther(&a), &b);
    EXPECT_EQ(ProcTaxiDestination::ClearRegistry(), 2);
    EXPECT_EQ(ProcTaxiDestination::PickOther(&a), nullptr);
}

TEST(ProcTaxiDestination, GoalsPreferFewUsersButTakeTheLastDrawAfterTen) {
    ProcTaxiDestination::ClearRegistry();
    ProcTaxiDestination from, busyA, busyB;
    // Two users make both candidates busy, so a call finds no preferred goal and must still return
    // one of them rather than null.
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
    // If the ten draws were uniform over the three candidates, free would be missed with a chance
    // of (2/3)^10, about 1.7 percent or three to four calls in 200, so 180 leaves ample room.
    // PickOther itself does not add a user, or free would soon count as busy too.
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
    // The destinations are stepped directly, without the group manager's Update, so a changed
    // group count stands for a send.
    for (int32_t t = 40; t <= 200000; t += 40) {
        ProcTaxiDestination::UpdateAll(40);
        if (level.groups().GroupCount() != before) {
            before = level.groups().GroupCount();
            sendTimes.push_back(t);
        }
    }
    // The longest delay, 19999 ms, is met on the step at 20000, so 200 seconds hold at least ten
    // sends and eight leaves a margin.
    ASSERT_GE(sendTimes.size(), 8u);
    EXPECT_GE(sendTimes[0], 10000);
    // A delay that has run out is noticed on the next 40 ms step, which is why the upper bound
    // lies one step above the maximum.
    EXPECT_LT(sendTimes[0], 20040);
    for (size_t i = 1; i < sendTimes.size(); ++i) {
        EXPECT_GE(sendTimes[i] - sendTimes[i - 1], 10000);
        EXPECT_LT(sendTimes[i] - sendTimes[i - 1], 20040);
    }
}

TEST(ProcTaxiDestination, GroupsOfTwoOrThreeDrawTheirOwnPairsAndParkAtTheGoal) {
    TaxiLevel level;
    // Unlike the timer's maximum, the upper size limit can be drawn, as the set {2, 3} at the end
    // shows. Three members from two pairs also means that a pair may occur more than once in a
    // group.
    level.home->groupRecords = {
        {2, 3, {{&level.driverA, &level.horse}, {&level.driverB, &level.cart}}}};
    level.away->groupRecords.clear();
    level.home->parkingIdleAi = 4;
    level.away->parkingIdleAi = 9;
    // A delay of 40 equals one step, so each of the 60 steps below sends one group. RestartTimer
    // must follow, because the old delay stays in delayMs until it is drawn again.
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
            // Driver and vehicle are drawn as a unit: driverA with the cart would fail.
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
            // This one is made after the level was built, so it loads its properties here. It
            // takes over home's groups so that the missing link is the sole obstacle, and home is
            // emptied so that it cannot send instead.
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
        // Ten updates of 40 ms make ten sends due. A timer left running after a skipped send would
        // stand at 400 here.
        EXPECT_LT(sender->elapsedMs, 40);
        // Put back before the level ends, so that its destructor finds away registered as in the
        // other cases.
        if (c.kind == 4) ProcTaxiDestination::registry.Add(level.away);
    }
}

TEST(ProcTaxiDestination, TheGroupManagerRunsTheDestinationsOnlyWithoutAMission) {
    TaxiLevel level;
    level.away->groupRecords.clear();
    level.home->groupSpawnTimerMin = level.home->groupSpawnTimerMax = 400;
    level.home->RestartTimer();
    // Ten updates reach the 400 ms delay exactly once and leave nothing over, which corresponds to
    // 40 ms an update: 10 x 40 = 400.
    for (int i = 0; i < 10; ++i) level.groups().Update();
    EXPECT_EQ(level.groups().GroupCount(), 1u);
    EXPECT_EQ(level.home->elapsedMs, 0);
}

} // namespace
