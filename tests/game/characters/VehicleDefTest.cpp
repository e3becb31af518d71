// Vehicle definitions read from levels written at run time: the conversions, the initial values
// of missing keys, the effect and emitter links and the stamina restore rate.
#include "game/characters/VehicleDef.h"
#include "fx/effects/Effect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "tests/game/characters/CharacterDefFixture.h"
#include "tests/game/characters/DefinitionKeySets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace character_level;

namespace {

// No entry uses the id 999, so the tests take it for links that must find nothing.
constexpr int32_t VehicleDefId = 30, EffectId = 60, DecoId = 40, SmokeId = 90, FireId = 91;

class VehicleDefTest : public CharacterDefTest {
protected:
    // The base fixture has to be set up before anything is added to its level. The Rock object is
    // there so that an effect link can name an entry that exists but has the wrong type.
    void SetUp() override {
        CharacterDefTest::SetUp();
        level.Add(EffectType, EffectId, "Explosion", Keys());
        level.Add(ObjectType, DecoId, "Rock", Keys());
        level.AddParticle(SmokeId, "Smoke");
        level.AddParticle(FireId, "Fire");
    }
    // Adds the definition and then loads the whole level, so the keys have to be complete before
    // the call. A failed load is reported here without ending the test, which is why the callers
    // still check the pointer for null.
    VehicleDef* LoadVehicle(const Keys& keys) {
        level.Add(VehicleDefType, VehicleDefId, "Horse", keys);
        EXPECT_TRUE(Load());
        return Get<VehicleDef>(VehicleDefId);
    }
};

} // namespace

TEST_F(VehicleDefTest, StoresItsKeysConverted) {
    Keys keys = VehicleKeys(PlainDefinitionKeys());
    keys.Int("VehicleType", 5)
        .Float("MaxSpeed", 14)
        .Float("Break", 6)
        .Float("pitchLimit", 30)
        .Float("cameraInterp", 80)
        .Float("DirInterpolation", 15)
        .Float("MaxDirInterpolation", 60)
        .Float("maxPgtSpeedNoBoost", 75)
        .Float("gravity", 22)
        .Int("MaxCamera", 2)
        .Text("SoundHurt", "horse_hurt")
        .Int("staminaTime", 10000)
        .Int("staminaRestoreTime", 4000)
        .Int("staminaRestoreDelay", 1500)
        .Links("ExplosionEffect", {EffectId, 0, 999, DecoId, EffectId})
        .Link("DamageEmmiter50", SmokeId)
        .Link("DamageEmmiter75", 999)
        .Link("DamageEmmiter90", FireId)
        .Float("Mass", 300)
        .Links("Weapon", {EffectId});
    const VehicleDef* vehicle = LoadVehicle(keys);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_STREQ(vehicle->GetTypeName()->c_str(), "VehicleDef");
    EXPECT_EQ(vehicle->vehicleType, 5);
    EXPECT_FLOAT_EQ(vehicle->maxSpeed, 14.0f);
    EXPECT_FLOAT_EQ(vehicle->brake, 6.0f);
    // Degrees become radians: 30 * pi / 180 is about 0.5235988.
    EXPECT_FLOAT_EQ(vehicle->pitchLimit, 0.5235988f);
    // This key and the next three are given in hundredths: 80 becomes 0.8, 15 becomes 0.15, 60
    // becomes 0.6 and 75 becomes 0.75.
    EXPECT_FLOAT_EQ(vehicle->cameraInterp, 0.8f);
    EXPECT_FLOAT_EQ(vehicle->dirInterpolation, 0.15f);
    EXPECT_FLOAT_EQ(vehicle->maxDirInterpolation, 0.6f);
    EXPECT_FLOAT_EQ(vehicle->maxSpeedNoBoost, 0.75f);
    EXPECT_FLOAT_EQ(vehicle->gravity, 22.0f);
    EXPECT_EQ(vehicle->maxCamera, 2);
    EXPECT_STREQ(vehicle->hurtSound.c_str(), "horse_hurt");
    EXPECT_EQ(vehicle->staminaTime, 10000);
    // The rate is stamina per millisecond, 10000 / 4000 = 2.5.
    EXPECT_FLOAT_EQ(vehicle->staminaRestoreRate, 2.5f);
    EXPECT_EQ(vehicle->staminaRestoreDelay, 1500);
    // One entry per value, null where it names no effect.
    const Effect* explosion = Get<Effect>(EffectId);
    // The links were the effect, 0, an unknown id, an object and the effect again. The three in
    // the middle become null but keep their places, and the repeated effect is not merged with the
    // first.
    EXPECT_EQ(vehicle->explosionEffects,
              (std::vector<const Effect*>{explosion, nullptr, nullptr, nullptr, explosion}));
    EXPECT_EQ(vehicle->damageEmitter50, world->particleTemplates.FindById(SmokeId));
    EXPECT_EQ(vehicle->damageEmitter75, nullptr);
    EXPECT_EQ(vehicle->damageEmitter90, world->particleTemplates.FindById(FireId));
    // The character keys are read after the vehicle's; a vehicle carries no weapons.
    EXPECT_FLOAT_EQ(vehicle->mass, 300.0f);
    EXPECT_EQ(vehicle->GetWeaponCount(), 0);
}

// A definition without a single key still loads. The values are compared in their stored form, so
// a cameraInterp of 1 stands for a key of 100.
TEST_F(VehicleDefTest, MissingKeysKeepTheInitialValues) {
    const VehicleDef* vehicle = LoadVehicle(Keys());
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FLOAT_EQ(vehicle->maxSpeed, 9.0f);
    EXPECT_FLOAT_EQ(vehicle->maxSpeedRoadBonus, 1.0f);
    EXPECT_FLOAT_EQ(vehicle->acceleration, 2.0f);
    EXPECT_FLOAT_EQ(vehicle->flapAcceleration, 2.0f);
    EXPECT_FLOAT_EQ(vehicle->friction, 0.5f);
    EXPECT_FLOAT_EQ(vehicle->brake, 3.0f);
    EXPECT_FLOAT_EQ(vehicle->minZ, 3.0f);
    EXPECT_FLOAT_EQ(vehicle->gravity, 15.0f);
    EXPECT_FLOAT_EQ(vehicle->cameraInterp, 1.0f);
    EXPECT_FLOAT_EQ(vehicle->pitchLimit, 0.0f);
    EXPECT_FLOAT_EQ(vehicle->staminaRestoreRate, 0.0f);
    EXPECT_TRUE(vehicle->explosionEffects.empty());
    EXPECT_EQ(vehicle->damageEmitter50, nullptr);
}

// A restore time that is not above 0 refills at once: the whole stamina in a millisecond, never
// an infinite or undefined rate.
TEST_F(VehicleDefTest, ARestoreTimeNotAboveZeroRefillsAtOnce) {
    // Plain division would give -2000 for 10000 / -5 and has no finite result for 10000 / 0. Both
    // cases expect 10000 instead, the same rate as a restore time of one millisecond, as 3000 / 1
    // = 3000 shows.
    const struct {
        int32_t stamina, restore;
        float rate;
    } cases[] = {{10000, 4000, 2.5f},
                 {10000, 0, 10000.0f},
                 {10000, -5, 10000.0f},
                 {0, 0, 0.0f},
                 {3000, 1, 3000.0f}};
    for (const auto& c : cases) {
        const float rate = VehicleDef::StaminaRestoreRate(c.stamina, c.restore);
        EXPECT_TRUE(std::isfinite(rate)) << c.stamina << " / " << c.restore;
        EXPECT_FLOAT_EQ(rate, c.rate) << c.stamina << " / " << c.restore;
    }
    // The same rule has to hold when the rate is worked out while loading: 8000 stamina with a
    // restore time of 0 is stored as a rate of 8000.
    Keys keys = VehicleKeys(PlainDefinitionKeys());
    const VehicleDef* vehicle =
        LoadVehicle(keys.Int("staminaTime", 8000).Int("staminaRestoreTime", 0));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FLOAT_EQ(vehicle->staminaRestoreRate, 8000.0f);
}
