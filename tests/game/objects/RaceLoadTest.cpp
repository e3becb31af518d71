/*
 * Reads a race from a hand-built level record and checks what it keeps. The fixture maps type
 * numbers to class names and looks up the property names; the test then adds road points and
 * definitions, reads the race that refers to them by id, and runs property loading and FinishInit
 * in that order. Links that lead nowhere are mixed in with good ones to show which survive.
 */
#include "engine/core/MemoryStream.h"
#include "game/characters/NPCDef.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/RaceDef.h"
#include "game/objects/RaceMember.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace race_load {

// Numbers local to this test; Install ties each to its class name, and Add and Member must use the
// same ones.
constexpr int32_t RaceType = 1, MemberType = 2, RoadType = 3, NpcDefType = 4, VehicleDefType = 5;
// IntKind also carries object ids and the countdown flag, not just plain numbers.
constexpr int FloatKind = 0, IntKind = 2, ObjectKind = 4;

struct RaceRecords : BasicLevelFixture<World> {
    RaceRecords() {
        RegisterBuiltinObjectClasses();
        circuit = S("CircuitPoints");
        racers = S("Racers");
        win = S("MinimumWinPosition");
        countdown = S("Countdown");
        d0 = S("distanceTrigger0");
        d1 = S("distanceTrigger1");
        driver = S("Driver");
        vehicle = S("Vehicle");
        Install({{RaceType, S("RaceDef"), 0},
                 {MemberType, S("RaceMember"), 0},
                 {RoadType, S("pathRoadIntersection"), 0},
                 {NpcDefType, S("NPCDef"), 0},
                 {VehicleDefType, S("VehicleDef"), 0}});
    }
    // Only the id and x vary; the rest of the record keeps its defaults, so road points made here
    // have no links to each other.
    Entity* Add(int32_t type, int32_t id, float x = 0.0f) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        return Read(record, type);
    }
    // Builds a racer as an object nested in the property value. Driver and vehicle are stored as
    // bare ids, so a wrong id goes unnoticed until the race resolves it.
    PropertyValueDesc Member(int32_t driverId, int32_t vehicleId) const {
        PropertyValueDesc value;
        value.typeId = MemberType;
        value.object = std::make_shared<EntityRecordDesc>();
        value.object->properties = {Property(driver, IntKind, {IntValue(driverId)}, true),
                                    Property(vehicle, IntKind, {IntValue(vehicleId)}, true)};
        return value;
    }

    int32_t circuit, racers, win, countdown, d0, d1, driver, vehicle;
};

// The members whose templates do not resolve to an NPC and a vehicle definition are left out,
// as are circuit links to nothing; the race keeps no saved state.
TEST(RaceLoad, PropertiesMembersAndCourseComeFromTheRecord) {
    RaceRecords level;
    level.Add(RoadType, 100, 0.0f);
    level.Add(RoadType, 101, 10.0f);
    auto* npcDef = static_cast<NPCDef*>(level.Add(NpcDefType, 50));
    auto* vehicleDef = static_cast<VehicleDef*>(level.Add(VehicleDefType, 60));
    EntityRecordDesc record;
    record.id = 900;
    // Id 999 belongs to nothing, so three circuit ids leave two points. Of the four members, the
    // second lacks a vehicle and the third names the vehicle definition as its driver; the first
    // and last are equal and both stay.
    record.properties = {
        Property(level.circuit, IntKind, {IntValue(100), IntValue(999), IntValue(101)}, true),
        Property(level.racers, ObjectKind,
                 {level.Member(50, 60), level.Member(50, 999), level.Member(60, 60),
                  level.Member(50, 60)},
                 true),
        Property(level.win, IntKind, {IntValue(2)}, true),
        Property(level.countdown, IntKind, {IntValue(1)}, true),
        Property(level.d0, FloatKind, {FloatValue(5.0f)}, true),
        Property(level.d1, FloatKind, {FloatValue(8.0f)}, true)};
    auto* race = static_cast<RaceDef*>(level.Read(record, RaceType));
    // Runs once every object has been read, so the ids in the race's record can be resolved.
    for (Entity* e : level.scene.entities) e->LoadProperties();
    race->FinishInit();

    EXPECT_STREQ(race->GetTypeName()->c_str(), "RaceDef");
    EXPECT_EQ(race->circuitPoints.size(), 2u);
    EXPECT_EQ(race->path.size(), 2u);
    ASSERT_EQ(race->racerTemplates.size(), 2u);
    EXPECT_EQ(race->racerTemplates[0].driver, npcDef);
    EXPECT_EQ(race->racerTemplates[0].mount, vehicleDef);
    EXPECT_EQ(race->minimumWinPosition, 2);
    EXPECT_TRUE(race->countdownProperty);
    // The distances are kept squared: 5 becomes 25 and 8 becomes 64.
    EXPECT_FLOAT_EQ(race->distanceTrigger0Sq, 25.0f);
    EXPECT_FLOAT_EQ(race->distanceTrigger1Sq, 64.0f);
    ASSERT_NE(race->GetHooks(), nullptr);
    EXPECT_FALSE(race->isRunning);
    MemoryStream out{PooledString("save")};
    // Saving returns 0 and leaves the stream empty.
    EXPECT_EQ(race->Save(out), 0);
    EXPECT_EQ(out.GetSize(), 0u);
}

} // namespace race_load
