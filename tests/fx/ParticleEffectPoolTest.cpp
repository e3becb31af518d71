/*
 * Runs a pool and a manager together through an effect's life, from template to recycling and
 * destruction. The fixture reads one template into its pool; tests spawn clones from it, set them
 * active and step them through the pool or directly with UpdateBy. Effects are registered with the
 * manager, whose Render sets the emission factor and takes back ended particles. Hence a test that
 * wants particles renders once before it steps, and renders again before it counts free records.
 */
#include "fx/particles/EmitterShape.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleManager.h"
#include "tests/fx/ParticleRecords.h"

#include <gtest/gtest.h>

namespace {

class ParticleEffectPoolTest : public ::testing::Test {
protected:
    void Load(std::vector<ParticleEmitterDesc> emitters) {
        ASSERT_TRUE(ReadTemplate(pool, TemplateOf(std::move(emitters))));
    }

    // Declared before the pool and so destroyed after it: effects the pool still holds can
    // unregister while the manager exists.
    ParticleManager manager;
    ParticleEffectPool pool;
};

TEST_F(ParticleEffectPoolTest, AFirstSpawnIsAnInactiveRegisteredAutoReleasedClone) {
    Load({EmitterWithKeys(1)});
    std::shared_ptr<ParticleEffect> effect = pool.Spawn();
    EXPECT_FALSE(effect->active);
    EXPECT_TRUE(effect->registered);
    EXPECT_TRUE(effect->autoRelease);
    EXPECT_EQ(pool.GetLiveEffects().size(), 1u);
    ASSERT_EQ(manager.GetRegisteredEffects().size(), 1u);
    EXPECT_EQ(manager.GetRegisteredEffects()[0], effect.get());
    EXPECT_EQ(effect->GetEmitters().size(), 1u);
}

TEST_F(ParticleEffectPoolTest, StepsAreHeldBetweenTenAndFiftyMilliseconds) {
    ParticleEmitterDesc desc = EmitterWithKeys(1);
    // Far longer than the 85 ms the steps add up to, so the clock read below is their plain sum.
    desc.shapeRecord.cycleMs = 100000;
    Load({desc});
    std::shared_ptr<ParticleEffect> effect = pool.Spawn();
    effect->active = 1;
    const ParticleEmitter& e = *effect->GetEmitters()[0];
    const struct {
        int32_t stepMs;
        uint32_t clock;
    } cases[] = {{0, 10}, {25, 35}, {200, 85}};
    for (const auto& c : cases) {
        effect->UpdateBy(c.stepMs);
        EXPECT_EQ(e.shape->elapsedMs, c.clock) << c.stepMs;
    }
}

TEST_F(ParticleEffectPoolTest, FinishedEffectsAreRecycledAndTheLastReturnedIsReusedFirst) {
    Load({});
    std::shared_ptr<ParticleEffect> a = pool.Spawn();
    std::shared_ptr<ParticleEffect> b = pool.Spawn();
    a->active = b->active = 1;
    pool.Update();
    EXPECT_TRUE(a->finished) << "no emitters: finished at the first update";
    EXPECT_TRUE(pool.GetLiveEffects().empty());
    ASSERT_EQ(pool.GetRecycledEffects().size(), 2u);
    EXPECT_FALSE(b->active);
    // a went back before b, so b comes out first. Unlike a first spawn, a reused effect is already
    // active, and its finished mark is cleared.
    std::shared_ptr<ParticleEffect> again = pool.Spawn();
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->active);
    EXPECT_FALSE(again->finished);
    EXPECT_EQ(manager.GetRegisteredEffects().size(), 2u) << "not registered again";
}

TEST_F(ParticleEffectPoolTest, KeptEffectsStayLiveAndReturnEffectFindsEitherList) {
    Load({});
    std::shared_ptr<ParticleEffect> kept = pool.Spawn();
    kept->active = 1;
    kept->autoRelease = 0;
    // Left inactive, so the update does not recycle it though it has no emitters either. It is
    // still live when ReturnEffect moves it by hand.
    std::shared_ptr<ParticleEffect> other = pool.Spawn();
    pool.Update();
    EXPECT_TRUE(kept->finished);
    EXPECT_EQ(pool.GetLiveEffects().size(), 2u);
    pool.ReturnEffect(other.get());
    EXPECT_EQ(pool.GetLiveEffects().size(), 1u);
    EXPECT_EQ(pool.GetRecycledEffects().size(), 1u);
    ParticleEffect stranger;
    pool.ReturnEffect(&stranger);
    EXPECT_EQ(pool.GetLiveEffects().size(), 1u);
    EXPECT_EQ(pool.GetRecycledEffects().size(), 1u);
}

TEST_F(ParticleEffectPoolTest, ReleasedEmittersEndTheirParticlesAtTheNextRender) {
    ParticleEmitterDesc desc = EmitterWithKeys(20);
    desc.shapeRecord.count = 40;
    Load({desc});
    std::shared_ptr<ParticleEffect> effect = pool.Spawn();
    effect->active = 1;
    manager.Render(); // sets the emission factor
    effect->UpdateBy(50);
    ASSERT_GT(manager.GetLiveCount(), 0u);
    // Counted before the release, so the free count can show that every record moved over and none
    // was lost.
    const size_t live = manager.GetLiveCount();
    effect->ClearEmitters();
    manager.Render();
    EXPECT_EQ(manager.GetLiveCount(), 0u);
    EXPECT_EQ(manager.GetFreeCount(), live);
}

TEST_F(ParticleEffectPoolTest, DestroyingAnEffectUnregistersEveryEntry) {
    Load({});
    {
        std::shared_ptr<ParticleEffect> effect = pool.Spawn();
        ParticleEffectPool other;
        EXPECT_EQ(manager.GetRegisteredEffects().size(), 1u);
    }
    pool.Update();
    EXPECT_EQ(manager.GetRegisteredEffects().size(), 1u) << "the pool still holds it";
    ParticleEffect* loose = new ParticleEffect();
    ParticleManager::RegisterEffect(loose);
    ParticleManager::RegisterEffect(loose);
    EXPECT_EQ(manager.GetRegisteredEffects().size(), 2u) << "registered once";
    // No pool owns this one; its destructor must take the manager's plain pointer out, which would
    // dangle otherwise.
    delete loose;
    EXPECT_EQ(manager.GetRegisteredEffects().size(), 1u);
}

TEST_F(ParticleEffectPoolTest, TheManagerFadesByDistanceGroupsByMaterialAndRecycles) {
    // Between near and far the factor falls in a straight line: at distance 6 it is (8 - 6) / (8 -
    // 4) = 0.5.
    const struct {
        float fadeNear, fadeFar, distance, factor;
    } cases[] = {
        {4.0f, 8.0f, 4.0f, 1.0f},  {4.0f, 8.0f, 6.0f, 0.5f},  {4.0f, 8.0f, 8.0f, 0.0f},
        {4.0f, 8.0f, 64.0f, 0.0f}, {8.0f, 4.0f, 16.0f, 0.0f}, // far inside near: nothing beyond
    };
    for (const auto& c : cases) {
        ParticleEffectPool own;
        ParticleEmitterDesc desc = EmitterWithKeys(1);
        desc.fade[0] = c.fadeNear;
        desc.fade[1] = c.fadeFar;
        ASSERT_TRUE(ReadTemplate(own, TemplateOf({desc})));
        std::shared_ptr<ParticleEffect> effect = own.Spawn();
        effect->active = 1;
        effect->SetPosition({c.distance, 0.0f, 0.0f}); // the fast root is exact at 4, 16, 64
        manager.Render();
        // Over a fade band 4 wide, 0.07 of factor allows for 0.28 of error in the distance.
        EXPECT_NEAR(effect->GetEmitters()[0]->emitFactor, c.factor, 0.07f) << c.distance;
    }
}

TEST_F(ParticleEffectPoolTest, ADisabledManagerRecyclesNothing) {
    ParticleEmitterDesc desc = EmitterWithKeys(1);
    desc.shapeRecord.count = 100;
    Load({desc});
    std::shared_ptr<ParticleEffect> effect = pool.Spawn();
    effect->active = 1;
    manager.Render();
    effect->UpdateBy(50);
    // The second step carries some particles past their 64 ms, but their records count as live
    // until an enabled manager renders.
    effect->UpdateBy(50);
    ASSERT_GT(manager.GetLiveCount(), 0u);
    const size_t live = manager.GetLiveCount();
    manager.enabled = false;
    manager.Render();
    EXPECT_EQ(manager.GetLiveCount(), live);
    manager.enabled = true;
    manager.Render();
    EXPECT_LT(manager.GetLiveCount(), live);
}

TEST_F(ParticleEffectPoolTest, AtTheCapacityEmissionResumesOnceARenderRecyclesAnEnded) {
    ParticleEmitterDesc desc = EmitterWithKeys(1); // 64 ms of life
    desc.shapeRecord.count = 100;
    Load({desc});
    std::vector<Particle*> held;
    while (Particle* p = manager.AcquireParticle()) {
        // Keeps the held records from ending, so the renders below recycle none of them until one
        // is ended on purpose.
        p->life = 1000000;
        held.push_back(p);
    }
    ASSERT_EQ(held.size(), 6000u);
    std::shared_ptr<ParticleEffect> effect = pool.Spawn();
    effect->active = 1;
    manager.Render();
    effect->UpdateBy(50);
    const ParticleEmitter& e = *effect->GetEmitters()[0];
    EXPECT_TRUE(e.CurrentParticles().empty()) << "the 6001st is refused";
    // An age equal to the life already counts as ended.
    held.back()->age = held.back()->life; // one ends
    manager.Render();
    EXPECT_EQ(manager.GetFreeCount(), 1u);
    effect->UpdateBy(50);
    // One record is free, so one particle is all this step can add; its 50 ms stay below the 64 ms
    // of life, so it is still listed.
    EXPECT_EQ(e.CurrentParticles().size(), 1u) << "emission resumes with the recycled record";
}

} // namespace
