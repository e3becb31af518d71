/*
 * Writes particle templates with the level writer, loads them through ParticleEffectPool and
 * checks what the loader makes of the values: clamping, unit conversion, defaults for odd input
 * and refusal of damaged records. A test changes fields of a description, ReadTemplate serialises
 * and loads it, and OnlyEmitter reaches the resulting emitter with its definition, shape and
 * forces.
 */
#include "fx/particles/Brownian.h"
#include "fx/particles/EmitterShape.h"
#include "fx/particles/Gravity.h"
#include "fx/particles/Magnet.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "tests/fx/ParticleRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The cast is needed to reach the template through a const pool. The reference stays valid only
// while the pool lives, and at(0) throws if the template has no emitter.
const ParticleEmitter& OnlyEmitter(const ParticleEffectPool& pool) {
    return *const_cast<ParticleEffectPool&>(pool).GetTemplate().GetEmitters().at(0);
}

// Radians become units of 2048 a turn, cut to whole numbers: 4.0 / 6.2832 * 2048 = 1303.8 gives
// 1303. Values are first limited to 0 up to one turn, so -1 becomes 0 and both 7 and 8 become
// 2048, and the smaller one is stored as the minimum whichever comes first in the record.
TEST(ParticleTemplateTest, StartAnglesAreClampedToOneTurnAndConverted) {
    const struct {
        float a, b;
        int32_t min, max;
    } cases[] = {
        {4.0f, -1.0f, 0, 1303},
        {7.0f, 8.0f, 2048, 2048},
        {0.5f, 0.25f, 81, 162},
    };
    for (const auto& c : cases) {
        ParticleEmitterDesc emitter = EmitterWithKeys(1);
        emitter.startAngles[0] = c.a;
        emitter.startAngles[1] = c.b;
        ParticleEffectPool pool;
        ASSERT_TRUE(ReadTemplate(pool, TemplateOf({emitter})));
        const ps::ParticleDef& def = *OnlyEmitter(pool).def;
        EXPECT_EQ(def.startAngleMin, c.min) << c.a << " " << c.b;
        EXPECT_EQ(def.startAngleMax, c.max) << c.a << " " << c.b;
    }
}

TEST(ParticleTemplateTest, KeysGiveTheLifeAndAreChosenByAgeHeldAtTheLast) {
    ParticleEmitterDesc emitter = EmitterWithKeys(3);
    emitter.keys[0].spinRate = 1.0f;
    emitter.keys[1].spinRate = -1.0f;
    emitter.keys[2].velocityScale = 0.5f;
    ParticleEffectPool pool;
    ASSERT_TRUE(ReadTemplate(pool, TemplateOf({emitter})));
    const ps::ParticleDef& def = *OnlyEmitter(pool).def;
    // Three keys of 64 ms each.
    EXPECT_EQ(def.lifeMs, 192);
    // One radian is 2048 / 6.2832 = 325.9 units; the fraction is dropped toward zero, so the
    // negative rate gives -325 and not -326.
    EXPECT_EQ(def.keys[0].spinRate, 325);
    EXPECT_EQ(def.keys[1].spinRate, -325);
    // The key index is the age divided by 64, held at the last key: 128 to 191 fall in key 2, and
    // 1000, long past the life, still gives key 2.
    for (int32_t age : {128, 150, 191, 1000}) {
        EXPECT_EQ(&def.KeyForAge(age), &def.keys[2]) << age;
    }
    EXPECT_EQ(&def.KeyForAge(63), &def.keys[0]);
    EXPECT_EQ(&def.KeyForAge(64), &def.keys[1]);
}

TEST(ParticleTemplateTest, TheShapeRecordSetsTheWindowCountAndPlacement) {
    ParticleEmitterDesc emitter = EmitterWithKeys(1);
    emitter.shapeRecord.cycleMs = 500;
    // The window is given backwards and reaches past the cycle: 800 is limited to the cycle's 500
    // and the two ends are put in order, giving 200 to 500. The rate is then 1000 over the 300 ms
    // that remain.
    emitter.shapeRecord.window[0] = 800;
    emitter.shapeRecord.window[1] = 200;
    emitter.shapeRecord.count = 0;
    emitter.shapeRecord.offset[2] = 2.0f;
    emitter.fade[0] = 0.25f;
    emitter.fade[1] = 30.0f;
    ParticleEffectPool pool;
    ASSERT_TRUE(ReadTemplate(pool, TemplateOf({emitter})));
    const ParticleEmitter& e = OnlyEmitter(pool);
    ASSERT_NE(e.shape, nullptr);
    EXPECT_EQ(e.shape->owner, &e);
    EXPECT_EQ(e.shape->emitStartMs, 200u);
    EXPECT_EQ(e.shape->emitEndMs, 500u);
    EXPECT_FLOAT_EQ(e.shape->windowRate, 1000.0f / 300.0f);
    EXPECT_EQ(e.shape->count, 1.0f) << "a count of 0 emits as 1";
    EXPECT_EQ(e.shape->worldPosition.z, 2.0f);
    // The definition keeps the near distance as read, while the emitter's own copy holds 1 instead
    // of 0.25; the far distance arrives unchanged.
    EXPECT_EQ(e.def->fadeNear, 0.25f);
    EXPECT_EQ(e.fadeNear, 1.0f);
    EXPECT_EQ(e.fadeFar, 30.0f);
}

TEST(ParticleTemplateTest, ForceRecordsAreClampedAndUnknownLettersSkipped) {
    ParticleEmitterDesc emitter = EmitterWithKeys(1);
    ParticleForceDesc brownian;
    brownian.letter = 'b';
    brownian.strength = 0.0f;
    brownian.second = 0.0f;
    brownian.intervalMs[0] = brownian.intervalMs[1] = 0;
    ParticleForceDesc unknown;
    unknown.letter = 'x';
    // The letter is left at its default, which loads as gravity.
    ParticleForceDesc gravity;
    gravity.strength = -0.001f;
    ParticleForceDesc magnet;
    magnet.letter = 'm';
    magnet.strength = 0.5f;
    magnet.second = 0.0f;
    emitter.forces = {brownian, unknown, gravity, magnet};
    emitter.shape = 'q'; // no shape
    ParticleEffectPool pool;
    ASSERT_TRUE(ReadTemplate(pool, TemplateOf({emitter})));
    const ParticleEmitter& e = OnlyEmitter(pool);
    EXPECT_EQ(e.shape, nullptr);
    // The unknown record leaves no gap in the list, so gravity is at index 1 and the magnet at
    // index 2.
    ASSERT_EQ(e.forces.size(), 3u);
    // A dynamic_cast to a reference throws on the wrong class, so these lines also check which
    // class a letter creates.
    const auto& b = dynamic_cast<const ps::Brownian&>(*e.forces[0]);
    EXPECT_EQ(b.minStrength, 0.01f);
    EXPECT_EQ(b.maxStrength, 0.01f);
    EXPECT_EQ(b.minIntervalMs, 1u);
    EXPECT_EQ(b.maxIntervalMs, 1u);
    // The smallest size of 0.01 applies to the magnitude, and the sign is kept.
    EXPECT_EQ(dynamic_cast<const ps::Gravity&>(*e.forces[1]).strength, -0.01f);
    const auto& m = dynamic_cast<const ps::Magnet&>(*e.forces[2]);
    EXPECT_EQ(m.strength, 0.5f);
    EXPECT_EQ(m.accelLimit, 1.0f);
    for (const auto& force : e.forces) EXPECT_EQ(force->owner, &e);
}

TEST(ParticleTemplateTest, TheTemplateIsInactiveWithItsIdNameAndEmitters) {
    ParticleEffectPool pool;
    ASSERT_TRUE(ReadTemplate(pool, TemplateOf({EmitterWithKeys(1), EmitterWithKeys(2)})));
    EXPECT_EQ(pool.GetId(), 80);
    ASSERT_NE(pool.GetName(), nullptr);
    EXPECT_STREQ(pool.GetName()->c_str(), "Sparks");
    EXPECT_EQ(pool.GetEmitterCount(), 2u);
    EXPECT_FALSE(pool.IsTemplateActive());
}

TEST(ParticleTemplateTest, ARecordCutAtAnyLengthFailsCleanly) {
    ParticleEmitterDesc emitter = EmitterWithKeys(2);
    ParticleForceDesc wind;
    wind.letter = 'w';
    emitter.forces = {wind};
    // With a force and a pass in the first emitter and a second emitter after it, the cuts also
    // fall inside nested lists and between emitters.
    emitter.passes.resize(1);
    const std::vector<uint8_t> bytes = TemplateBytes(TemplateOf({emitter, EmitterWithKeys(1)}));
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A new pool for each length, so that nothing from an earlier attempt can influence the
        // result.
        ParticleEffectPool pool;
        EXPECT_FALSE(ReadTemplate(pool, bytes, length)) << length;
    }
    ParticleEffectPool whole;
    EXPECT_TRUE(ReadTemplate(whole, bytes, bytes.size()));
}

TEST(ParticleTemplateTest, HugeCountsAreRefusedByTheBytesLeft) {
    std::vector<uint8_t> bytes = TemplateBytes(TemplateOf({EmitterWithKeys(0)}));
    // id, name, emitter count, two angles, spin flag, orientation, scale: then the key count.
    constexpr size_t KeyCountAt = 4 + 4 + 2 + 4 + 4 + 1 + 4 + 4;
    for (uint32_t huge : {0xFFFFFFFFu, 0x10000000u}) {
        std::vector<uint8_t> damaged = bytes;
        // The count starts at byte 27, which is not aligned for a uint32_t, so it is copied in
        // bytewise.
        std::memcpy(&damaged[KeyCountAt], &huge, 4);
        ParticleEffectPool pool;
        EXPECT_FALSE(ReadTemplate(pool, damaged, damaged.size())) << huge;
    }
}

} // namespace
