/*
 * Steps single emitters by hand and checks what they emit, how their particles move, and what
 * clones share. Spawn reads a template into a pool of its own and clones an effect from it;
 * AddParticle then puts a record from the manager straight into the emitter's list. The emitter
 * and the manager both see such a record: the emitter drops it from its list when it ends, while
 * the manager goes on counting it until a render. No test here renders, so the live count is also
 * the number of records handed out.
 */
#include "fx/particles/ParticleEmitter.h"
#include "engine/core/Random.h"
#include "fx/particles/EmitterShape.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleForce.h"
#include "fx/particles/ParticleManager.h"
#include "tests/fx/ParticleRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// A manager and an effect cloned from a template of one emitter.
class ParticleEmitterTest : public ::testing::Test {
protected:
    // Pool and effect go into the fixture's vectors, so the returned reference holds for the whole
    // test, even after further calls. The read is checked with EXPECT_TRUE because the ASSERT
    // macros need a function that returns void.
    ParticleEmitter& Spawn(const ParticleEmitterDesc& emitter) {
        pools.push_back(std::make_unique<ParticleEffectPool>());
        EXPECT_TRUE(ReadTemplate(*pools.back(), TemplateOf({emitter})));
        effects.push_back(ParticleEffect::CreateFromTemplate(pools.back()->GetTemplate()));
        const std::shared_ptr<ParticleEffect>& effect = effects.back();
        ParticleEmitter& e = *effect->GetEmitters().at(0);
        // Set by hand because no render runs here to work it out from the distance.
        e.emitFactor = 1.0f;
        return e;
    }
    // Needs a free record in the manager. The age is set after InitParticle, so that a test can
    // start a particle in the middle of its life.
    Particle& AddParticle(ParticleEmitter& e, int32_t age) {
        Particle* p = manager.AcquireParticle();
        e.def->InitParticle(*p);
        p->age = age;
        e.CurrentParticles().push_back(p);
        return *p;
    }

    // Members are destroyed in reverse order: first the effects, then the pools with the templates
    // they were cloned from, and the manager with the records last.
    ParticleManager manager;
    std::vector<std::unique_ptr<ParticleEffectPool>> pools;
    std::vector<std::shared_ptr<ParticleEffect>> effects;
};

// For tests that place their own particles: with an empty window the emitter's list holds nothing
// but those.
ParticleEmitterDesc Silent(size_t keys) {
    ParticleEmitterDesc emitter = EmitterWithKeys(keys);
    emitter.shapeRecord.count = 1;
    emitter.shapeRecord.window[0] = emitter.shapeRecord.window[1] = 0; // emits nothing
    return emitter;
}

TEST_F(ParticleEmitterTest, AParticleMovesTakesItsKeyAndIsDroppedAtItsLife) {
    ParticleEmitterDesc desc = Silent(3);
    desc.keys[2].velocityScale = 0.5f;
    desc.keys[2].spinRate = 1.0f;
    ParticleEmitter& e = Spawn(desc);
    // Three keys give 3 x 64 = 192 ms of life, and age 160 falls in the last one, key 2, whose
    // scale and spin rate were set above.
    Particle& p = AddParticle(e, 160);
    p.velocity = {0.0f, 0.0f, 10.0f};
    p.angle = 0;
    e.Update(0.04f, 40);
    // The move uses the velocity from before the key's scale: 10 x 0.04 = 0.4. Only then is the
    // velocity halved to 5.
    EXPECT_FLOAT_EQ(p.position.z, 0.4f);
    EXPECT_FLOAT_EQ(p.velocity.z, 5.0f);
    EXPECT_EQ(p.angle, 12);
    // The record can still be read after the emitter drops it, since it stays with the manager.
    EXPECT_EQ(p.age, 200);
    EXPECT_TRUE(e.CurrentParticles().empty()) << "age 200 of 192 is dropped";
}

TEST_F(ParticleEmitterTest, SpinWrapsAsUnsignedAngles) {
    // The wrap at 1 << 22 is 2^32 shifted down by ten bits. A negative rate therefore lands 13
    // below it, rounded down, while a negative spin is applied after the shift and simply turns 12
    // into -12.
    const struct {
        float rate;
        int32_t spin;
        int32_t expected;
    } cases[] = {
        {1.0f, 1, 12},
        {1.0f, -1, -12},
        {-1.0f, 1, (1 << 22) - 13}, // the product shifted as unsigned
    };
    for (const auto& c : cases) {
        ParticleEmitterDesc desc = Silent(1);
        desc.keys[0].spinRate = c.rate;
        ParticleEmitter& e = Spawn(desc);
        Particle& p = AddParticle(e, 0);
        p.angle = 0;
        p.spin = c.spin;
        e.Update(0.04f, 40);
        EXPECT_EQ(p.angle, c.expected) << c.rate << " " << c.spin;
    }
}

TEST_F(ParticleEmitterTest, ALongRunOfSpinsNeverOverflows) {
    ParticleEmitterDesc desc = Silent(1);
    desc.keys[0].spinRate = 1.0e6f;
    ParticleEmitter& e = Spawn(desc);
    Particle& p = AddParticle(e, 0);
    p.life = INT_MAX;
    for (int i = 0; i < 1000000 && !e.CurrentParticles().empty(); ++i) {
        // Along with the huge life, this keeps the particle alive for all the steps, so its angle
        // can add up a million large turns.
        p.age = 0;
        e.Update(0.05f, 50);
    }
    EXPECT_FALSE(e.CurrentParticles().empty());
}

TEST_F(ParticleEmitterTest, AWindowEmitsItsCountOverACycle) {
    // A hundred keys give 6400 ms of life, well beyond the 1000 ms run, so no particle ends and
    // the live count equals the number emitted.
    ParticleEmitterDesc desc = EmitterWithKeys(100);
    desc.shapeRecord.count = 100;
    desc.shapeRecord.window[0] = 0;
    desc.shapeRecord.window[1] = 1000;
    desc.shapeRecord.loop = 0;
    ParticleEmitter& e = Spawn(desc);
    e.Update(0.04f, 40);
    // 100 particles over 1000 ms make 0.1 per ms, so 40 ms bring 4.
    EXPECT_EQ(e.CurrentParticles().size(), 4u);
    for (int step = 1; step < 25; ++step) e.Update(0.04f, 40);
    EXPECT_TRUE(e.shape->finished);
    // 25 steps of 40 ms fill the window. The margin of one allows for rounding in the fraction
    // carried from step to step.
    EXPECT_NEAR(double(manager.GetLiveCount()), 100.0, 1.0);
}

TEST_F(ParticleEmitterTest, NoFactorOrAnEmptyWindowEmitsNothingWhileTheClockRuns) {
    ParticleEmitterDesc zeroWindow = EmitterWithKeys(1);
    zeroWindow.shapeRecord.window[0] = zeroWindow.shapeRecord.window[1] = 300;
    ParticleEmitter& e = Spawn(zeroWindow);
    // 20 steps of 40 ms reach 800, so the clock passes right over the empty window at 300.
    for (int step = 0; step < 20; ++step) e.Update(0.04f, 40);
    EXPECT_EQ(manager.GetLiveCount(), 0u);

    ParticleEmitter& far = Spawn(EmitterWithKeys(1));
    far.emitFactor = 0.0f;
    far.Update(0.04f, 40);
    EXPECT_EQ(far.shape->elapsedMs, 40u);
    EXPECT_EQ(manager.GetLiveCount(), 0u);
}

TEST_F(ParticleEmitterTest, AtTheCapacityThePendingEmissionIsConsumedWithoutParticles) {
    for (int32_t i = 0; i < ParticleManager::DefaultParticleCapacity; ++i) {
        ASSERT_NE(manager.AcquireParticle(), nullptr);
    }
    EXPECT_EQ(manager.AcquireParticle(), nullptr) << "the 6001st";
    ParticleEmitterDesc desc = EmitterWithKeys(1);
    desc.shapeRecord.count = 100;
    ParticleEmitter& e = Spawn(desc);
    e.Update(0.05f, 50);
    // Whole particles that were due are taken off even though no record was free; a backlog would
    // otherwise burst out once records came back.
    EXPECT_LT(e.shape->pending, 1.0f);
    EXPECT_TRUE(e.CurrentParticles().empty());
}

TEST_F(ParticleEmitterTest, DiscsAndSpheresPlaceOnTheirRadiusAndFillAlongUp) {
    const struct {
        uint8_t shape;
        uint32_t fill;
    } cases[] = {{'d', 0}, {'d', 1}, {'s', 0}, {'s', 1}};
    for (const auto& c : cases) {
        ParticleEmitterDesc desc = EmitterWithKeys(10);
        desc.shape = c.shape;
        desc.shapeRecord.fill = c.fill;
        desc.shapeRecord.radius = 2.0f;
        desc.shapeRecord.speed = 3.0f;
        desc.shapeRecord.count = 50;
        ParticleEmitter& e = Spawn(desc);
        e.shape->Emit(0.05f, 50); // placed, not yet moved
        ASSERT_FALSE(e.CurrentParticles().empty());
        for (const Particle* p : e.CurrentParticles()) {
            const float r =
                std::sqrt(p->position.x * p->position.x + p->position.y * p->position.y +
                          p->position.z * p->position.z);
            const float v =
                std::sqrt(p->velocity.x * p->velocity.x + p->velocity.y * p->velocity.y +
                          p->velocity.z * p->velocity.z);
            // The fast reciprocal root is good to a fraction of a percent.
            if (c.fill == 0) {
                // Position and velocity share one approximate unit direction, so its error is in
                // both lengths. Scaling by the measured speed, 2 x v / 3, cancels it, which allows
                // a tighter check than comparing with 2.
                EXPECT_NEAR(r, 2.0f * v / 3.0f, 0.02f) << c.shape;
            }
            if (c.fill != 0) {
                // Filled shapes place particles anywhere inside the radius, so only the upper
                // bound holds, with one percent of margin.
                EXPECT_LE(r, 2.02f) << c.shape;
            }
            EXPECT_NEAR(v, 3.0f, 0.03f) << c.shape;
            if (c.shape == 'd') {
                EXPECT_EQ(p->position.z, 0.0f);
            }
            if (c.shape == 'd' && c.fill != 0) {
                EXPECT_FLOAT_EQ(p->velocity.z, 3.0f);
            }
        }
    }
}

TEST_F(ParticleEmitterTest, ClonesShareTheDefinitionAndForcesAndTheLastCloneOwnsThem) {
    ParticleEmitterDesc desc = EmitterWithKeys(1);
    desc.forces.resize(2);
    ParticleEmitter& first = Spawn(desc);
    auto second = ParticleEffect::CreateFromTemplate(pools.back()->GetTemplate());
    const ParticleEmitter& last = *second->GetEmitters()[0];
    EXPECT_EQ(first.def, last.def);
    ASSERT_EQ(last.forces.size(), 2u);
    EXPECT_EQ(first.forces[0], last.forces[0]);
    // The definition and forces exist once for both clones, so the owner can name only one
    // emitter: the clone made last.
    EXPECT_EQ(last.forces[1]->owner, &last);
    EXPECT_NE(first.shape.get(), last.shape.get());
    // Each clone has its own shape, but the random state is copied with it, so both start from the
    // same sequence.
    EXPECT_EQ(first.shape->randomState, last.shape->randomState);
}

TEST_F(ParticleEmitterTest, StartValuesDrawSpinAndAngleFromTheEngineGenerator) {
    ParticleEmitterDesc desc = Silent(1);
    // The small addition is worth about 0.003 of an angle unit and keeps the product from falling
    // just under 100, which would become 99 as an integer.
    desc.startAngles[0] = desc.startAngles[1] = 100.0f / 325.96f + 1e-5f;
    ParticleEmitter& e = Spawn(desc);
    RandomSeed(3);
    Particle p;
    e.def->InitParticle(p);
    // Shows how many values InitParticle drew: if it took exactly one, this is the second value
    // after the seed, the same as the one drawn below.
    const int32_t afterOne = RandomNext();
    RandomSeed(3);
    RandomNext();
    EXPECT_EQ(RandomNext(), afterOne) << "one draw per particle without random spin";
    EXPECT_EQ(p.angle, 100);
    EXPECT_EQ(p.spin, 1);
    EXPECT_EQ(p.life, 64);
}

// An emitter that outlives its particle manager holds records that went with it: once the next
// level's manager exists, neither the emitter's steps nor its release touch them.
TEST(ParticleEmitterRecords, AnEmitterForgetsTheRecordsOfAManagerThatWent) {
    ParticleEffectPool pool;
    ASSERT_TRUE(ReadTemplate(pool, TemplateOf({Silent(3)})));
    auto first = std::make_unique<ParticleManager>();
    std::shared_ptr<ParticleEffect> effect = ParticleEffect::CreateFromTemplate(pool.GetTemplate());
    ParticleEmitter& e = *effect->GetEmitters().at(0);
    Particle* p = first->AcquireParticle();
    e.def->InitParticle(*p);
    e.CurrentParticles().push_back(p);
    first.reset(); // the records go with their manager

    ParticleManager next;
    // The list still holds a pointer to a destroyed record here, so the step must drop it without
    // reading it.
    e.Update(0.04f, 40);
    EXPECT_TRUE(e.CurrentParticles().empty());
    e.ReleaseParticles();
    EXPECT_EQ(next.GetLiveCount(), 0u);
}

} // namespace
