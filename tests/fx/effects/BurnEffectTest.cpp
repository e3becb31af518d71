/*
 * Runs a BurnEffect on a model with two dummies and checks how it takes and gives back its ribbons
 * and particle effects. Init binds the model and the definition, Start takes a trail and an effect
 * for the entries that can be resolved, Update feeds them, and Stop, a restart or destruction
 * releases them. Ribbons belong to the trail manager and fade there after the burn has let go, so
 * tests keep a pointer to a ribbon before it is released.
 */
#include "fx/effects/BurnEffect.h"

#include "fx/effects/BurnEffectDef.h"
#include "fx/effects/TrailDef.h"
#include "fx/particles/ParticleEffect.h"
#include "scene/models/ModelInstance.h"
#include "tests/fx/effects/EffectFixture.h"

namespace {

class BurnEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        trailDef.color1 = trailDef.color2 = 0xFFFFFF;
        trailDef.lengthReductionSpeed = 2.0f;
        def.loaded = true; // the entries are set here, not read
        def.trailEntries.push_back({&trailDef, PooledString("fireA"), PooledString("fireB")});
        def.particleEntries.push_back({&pool, PooledString("fireB")});
        model = MakeModel();
        ASSERT_NE(model, nullptr);
    }
    // One step with the model moved on x, so that every pair is accepted.
    void Step(BurnEffect& burn) {
        // The model moves before the burn updates, so the burn samples the dummies at their new
        // place, and the trails advance last with the new pair in them.
        x += 0.5f;
        model->GetNode(0)->SetPosition(Vec3{x, 0, 0});
        burn.Update(40);
        trails.Update(40);
    }

    TrailDef trailDef;
    BurnEffectDef def;
    ModelInstance* model = nullptr;
    float x = 0.0f;
};

} // namespace

TEST_F(BurnEffectTest, ATimedBurnStopsAtItsLastStepAndItsRibbonsFade) {
    BurnEffect burn;
    burn.Init(model, &def);
    burn.Start(10000);
    Trail* ribbon = burn.GetTrail(0);
    ASSERT_NE(ribbon, nullptr);
    ParticleEffect* flames = burn.GetEffect(0);
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->active, 1);
    int steps = 0;
    // The step limit ends the loop with a failed check instead of a hang if the burn never stops.
    while (burn.IsBurning() && steps < 1000) {
        Step(burn);
        ++steps;
    }
    // 10000 ms in steps of 40 ms.
    EXPECT_EQ(steps, 250);
    EXPECT_EQ(burn.GetTrail(0), nullptr);
    EXPECT_EQ(ribbon->GetPointCount(), Trail::MaxPoints) << "pairs from the dummies went in";
    EXPECT_TRUE(ribbon->releasePending);
    EXPECT_TRUE(ribbon->inUse) << "still fading";
    EXPECT_EQ(flames->active, 0);
    EXPECT_EQ(burn.GetEffect(0), flames) << "kept without returning to the pool";
    // The slot is free again only once the ribbon has faded out, which takes further updates of
    // the trail manager alone.
    for (int i = 0; i < 2000 && trails.GetTakenCount() > 0; ++i) trails.Update(40);
    EXPECT_EQ(trails.GetTakenCount(), 0);
}

TEST_F(BurnEffectTest, ABurnOfZeroLastsUntilStop) {
    for (int32_t time : {0, -5}) {
        BurnEffect burn;
        burn.Init(model, &def);
        burn.Start(time);
        // 400 steps are 16000 ms, well past the length of the timed burn above.
        for (int i = 0; i < 400; ++i) Step(burn);
        EXPECT_TRUE(burn.IsBurning()) << time;
        burn.Stop(false);
        EXPECT_FALSE(burn.IsBurning()) << time;
    }
}

TEST_F(BurnEffectTest, ARestartReleasesTheRibbonsAndRestartsTheSameEffects) {
    BurnEffect burn;
    burn.Init(model, &def);
    burn.Start(10000);
    Trail* first = burn.GetTrail(0);
    ParticleEffect* flames = burn.GetEffect(0);
    Step(burn);
    burn.Start(10000);
    EXPECT_TRUE(first->releasePending);
    // The old ribbon still occupies its slot while it fades, so the restart has to take another
    // one.
    EXPECT_NE(burn.GetTrail(0), first);
    EXPECT_EQ(burn.GetEffect(0), flames);
    EXPECT_EQ(flames->active, 1);
}

TEST_F(BurnEffectTest, StopWithReturnHandsTheEffectsBackAndDropsThem) {
    BurnEffect burn;
    burn.Init(model, &def);
    burn.Start(10000);
    ASSERT_EQ(pool.GetLiveEffects().size(), 1u);
    burn.Stop(true);
    EXPECT_EQ(pool.GetLiveEffects().size(), 0u);
    EXPECT_EQ(pool.GetRecycledEffects().size(), 1u);
    // The pointer is dropped because a recycled effect may be handed to another user of the pool.
    EXPECT_EQ(burn.GetEffect(0), nullptr);
}

TEST_F(BurnEffectTest, MissingDummiesOrDefinitionsGiveNothing) {
    // An entry that cannot be resolved keeps its index with a null in it, so GetTrail and
    // GetEffect stay in line with the definition's lists.
    def.trailEntries.push_back({&trailDef, PooledString("fireA"), PooledString("nothere")});
    def.trailEntries.push_back({nullptr, PooledString("fireA"), PooledString("fireB")});
    def.particleEntries.push_back({&pool, PooledString("nothere")});
    BurnEffect burn;
    burn.Init(model, &def);
    burn.Start(10000);
    EXPECT_NE(burn.GetTrail(0), nullptr);
    EXPECT_EQ(burn.GetTrail(1), nullptr);
    EXPECT_EQ(burn.GetTrail(2), nullptr);
    EXPECT_EQ(burn.GetEffect(1), nullptr);
    // An update has to step over the null entries.
    Step(burn);

    BurnEffect unbound;
    unbound.Init(nullptr, &def);
    unbound.Start(100);
    EXPECT_FALSE(unbound.IsBurning());
}

TEST_F(BurnEffectTest, DestructionHandsHeldRibbonsBack) {
    {
        // The inner scope destroys the burn while the fixture's trail manager is still alive to
        // take the ribbon back.
        BurnEffect burn;
        burn.Init(model, &def);
        burn.Start(0);
        Step(burn);
    }
    EXPECT_EQ(trails.GetSlot(0).releasePending, true);
}
