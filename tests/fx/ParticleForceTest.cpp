/*
 * Reads each kind of force from a template and checks the velocity it gives a particle in one or
 * more fixed steps. ReadForce returns the force held by the template's own emitter, enough where
 * the effect's rotation plays no part. Tests of direction clone an effect and turn it, then look
 * at the force's world vector. Particles are plain locals handed to Apply in a list, so no
 * particle manager is needed.
 */
#include "engine/core/Random.h"
#include "fx/particles/Brownian.h"
#include "fx/particles/Force.h"
#include "fx/particles/Gravity.h"
#include "fx/particles/Magnet.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/Wind.h"
#include "scene/graph/RenderScene.h"
#include "tests/fx/ParticleRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Step = 0.04f;

// A template with one emitter holding the one force, read while a render scene is current.
class ParticleForceTest : public ::testing::Test {
protected:
    // The reference belongs to the template in the fixture's pool, so it is good for as long as
    // that template stays loaded.
    ps::ForceBase& ReadForce(const ParticleForceDesc& force) {
        ParticleEmitterDesc emitter = EmitterWithKeys(1);
        emitter.forces = {force};
        EXPECT_TRUE(ReadTemplate(pool, TemplateOf({emitter})));
        return *pool.GetTemplate().GetEmitters().at(0)->forces.at(0);
    }
    // Applies one step to a fresh particle, so the velocity returned is the change made by the
    // force alone.
    Vec3 Pushed(ps::ForceBase& force, const Vec3& at) {
        Particle p;
        p.position = at;
        std::vector<Particle*> list{&p};
        force.Apply(list, Step);
        return p.velocity;
    }

    RenderScene scene;
    ParticleEffectPool pool;
};

TEST_F(ParticleForceTest, GravityAndWindKeepTheirWorldDirection) {
    ParticleForceDesc gravity;
    gravity.strength = 9.81f;
    auto& g = dynamic_cast<ps::Gravity&>(ReadForce(gravity));
    EXPECT_FLOAT_EQ(g.acceleration.z, -9.81f);
    // One step of 0.04 s: -9.81 x 0.04 = -0.3924.
    EXPECT_FLOAT_EQ(Pushed(g, {}).z, -0.3924f);

    ParticleEffectPool windPool;
    ParticleForceDesc wind;
    wind.letter = 'w';
    wind.strength = 2.0f;
    ParticleEmitterDesc emitter = EmitterWithKeys(1);
    emitter.forces = {wind};
    ASSERT_TRUE(ReadTemplate(windPool, TemplateOf({emitter})));
    auto effect = ParticleEffect::CreateFromTemplate(windPool.GetTemplate());
    // A quaternion holds the sine and cosine of half the angle, and for 45 degrees both are the
    // root of one half.
    const float h = std::sqrt(0.5f);
    effect->SetRotation(Quat{0.0f, 0.0f, h, h}); // 90 degrees about z
    auto& w = dynamic_cast<ps::Wind&>(*effect->GetEmitters()[0]->forces[0]);
    // The wind still points along +y. Had it turned with the effect, x would be -2 and y 0.
    EXPECT_FLOAT_EQ(w.worldVector.x, 0.0f);
    EXPECT_FLOAT_EQ(w.worldVector.y, 2.0f);
}

// A strength that is no number would make every particle's velocity NaN: the template is refused.
TEST_F(ParticleForceTest, StrengthsThatAreNoNumberRefuseTheTemplate) {
    for (char letter : {'w', 'f', 'b'}) {
        for (float strength : {NAN, INFINITY, -INFINITY}) {
            ParticleForceDesc force;
            force.letter = letter;
            force.strength = strength;
            ParticleEmitterDesc emitter = EmitterWithKeys(1);
            emitter.forces = {force};
            // A new pool for each value, so no earlier read can affect the result.
            ParticleEffectPool refused;
            EXPECT_FALSE(ReadTemplate(refused, TemplateOf({emitter}))) << letter << strength;
        }
    }
}

TEST_F(ParticleForceTest, ADirectedForceTurnsWithTheEffect) {
    ParticleForceDesc force;
    force.letter = 'f';
    force.strength = 2.0f;
    // Called only to load the template; the force checked below is reached through the clone,
    // which is what gets turned.
    ReadForce(force);
    auto effect = ParticleEffect::CreateFromTemplate(pool.GetTemplate());
    effect->SetRotation(Quat{0.0f, 0.0f, 1.0f, 0.0f}); // 180 degrees about z
    auto& f = dynamic_cast<ps::Force&>(*effect->GetEmitters()[0]->forces[0]);
    EXPECT_NEAR(f.worldVector.x, 0.0f, 1e-6f);
    // Half a turn about z takes +y to -y, with the strength of 2 kept.
    EXPECT_FLOAT_EQ(f.worldVector.y, -2.0f);
}

TEST_F(ParticleForceTest, TheMagnetPullsLimitedPushesUnlimitedAndSkipsItsOwnPoint) {
    const struct {
        float strength;
        float distance;
        float expected; // change of velocity along +x, toward the magnet at the origin
    } cases[] = {
        {1.0f, 0.05f, -4.0f},    // limited: 0.04 x 100
        {1.0f, 10.0f, -0.0004f}, // 0.04 x 1 / 100
        {-1.0f, 0.05f, 16.0f},   // pushed, unlimited: 0.04 x 400
    };
    for (const auto& c : cases) {
        ParticleEffectPool own;
        ParticleForceDesc magnet;
        magnet.letter = 'm';
        magnet.rotation[0] = magnet.rotation[1] = magnet.rotation[2] = 0.0f;
        magnet.strength = c.strength;
        // The limit on the pull. At 0.05 the strength over the squared distance is 1 / 0.0025 =
        // 400, cut to 100 when pulling but left whole when pushing.
        magnet.second = 100.0f;
        ParticleEmitterDesc emitter = EmitterWithKeys(1);
        emitter.forces = {magnet};
        ASSERT_TRUE(ReadTemplate(own, TemplateOf({emitter})));
        ps::ForceBase& m = *own.GetTemplate().GetEmitters()[0]->forces[0];
        // The margin is two percent of the expected value, because the cases run from 0.0004 to 16
        // and no fixed margin would suit both ends.
        EXPECT_NEAR(Pushed(m, {c.distance, 0.0f, 0.0f}).x, c.expected,
                    std::fabs(c.expected) * 0.02f)
            << c.strength << " at " << c.distance;
        // At the magnet's own point the distance is zero and there is no direction to push in;
        // dividing by it would give NaN.
        const Vec3 still = Pushed(m, {});
        EXPECT_EQ(still.x, 0.0f);
        EXPECT_FALSE(std::isnan(still.y));
    }
}

TEST_F(ParticleForceTest, BrownianKicksAgainTenStepsAfterATimerOf500) {
    ParticleForceDesc brownian;
    brownian.letter = 'b';
    brownian.strength = 1.0f;
    brownian.second = 2.0f;
    brownian.intervalMs[0] = brownian.intervalMs[1] = 500;
    auto& b = dynamic_cast<ps::Brownian&>(ReadForce(brownian));
    RandomSeed(7);
    Particle p;
    std::vector<Particle*> list{&p};
    std::vector<int> kicks;
    for (int step = 0; step < 25; ++step) {
        const uint32_t before = b.randomState;
        b.Apply(list, Step);
        // A kick draws random numbers and so changes the state, while a step that only runs the
        // timer down leaves it alone.
        if (b.randomState != before) kicks.push_back(step);
    }
    // Ten steps of 40 ms are only 400 ms, so the timer of 500 runs down faster than the step time
    // alone would take it.
    EXPECT_EQ(kicks, (std::vector<int>{0, 10, 20}));
    const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y +
                                  p.velocity.z * p.velocity.z);
    EXPECT_GT(speed, 0.0f);
    // Three kicks, each at most 0.04 x 2 along an axis; the root of three covers all three axes at
    // once, giving about 0.416.
    EXPECT_LT(speed, 3 * Step * 2.0f * std::sqrt(3.0f));
}

TEST_F(ParticleForceTest, IntervalsBeyondTheTimerReadBackNegativeAndKickNextStep) {
    ParticleForceDesc brownian;
    brownian.letter = 'b';
    // Above 32767, the largest signed 16-bit value: 40000 reads back as 40000 - 65536 = -25536. A
    // timer below zero counts as run out, so the very next step kicks again.
    brownian.intervalMs[0] = brownian.intervalMs[1] = 40000;
    auto& b = dynamic_cast<ps::Brownian&>(ReadForce(brownian));
    Particle p;
    std::vector<Particle*> list{&p};
    b.Apply(list, Step);
    EXPECT_LT(p.brownianTimer, 0);
    const uint32_t before = b.randomState;
    b.Apply(list, Step);
    EXPECT_NE(b.randomState, before);
}

} // namespace
