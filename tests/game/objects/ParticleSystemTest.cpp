/*
 * Places particle systems in a level and checks how each takes an effect from the pool, switches
 * it and gives it back. A system is built from an entity record, loaded and finished, then
 * advanced in fixed 40 ms steps while the tests watch both it and the effect it holds. The one
 * template emits nothing and ends after 100 ms, so the tests turn on timing and ownership, not on
 * particles. SetUp puts the template into the level before a test places its first system, and the
 * systems of one test share its pool and manager.
 */
#include "game/objects/ParticleSystem.h"

#include "engine/core/Quat.h"
#include "fx/particles/EmitterShape.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleManager.h"
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"
#include "scene/graph/SceneNode.h"
#include "tests/fx/ParticleRecords.h"
#include "tests/world/DayNight.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// SetUp asserts that the pool reads this same id from its record, because Place links systems to
// the template by this number.
constexpr int32_t TemplateId = 80;
// Two steps make 80 ms, short of the 100 ms cycle, and the third makes 120 ms. The burn-out test
// counts on the end falling in that third step.
constexpr uint32_t StepMs = 40;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The template's one emitter emits nothing and ends after cycleMs (never when looping).
    void SetUp() override {
        manager = new ParticleManager; // the World deletes it
        ParticleEmitterDesc emitter = EmitterWithKeys(1);
        emitter.shapeRecord.cycleMs = 100;
        emitter.shapeRecord.window[1] = 100;
        emitter.shapeRecord.loop = 0;
        emitter.shapeRecord.count = 0;
        ASSERT_TRUE(ReadTemplate(*pool, TemplateOf({emitter})));
        ASSERT_EQ(pool->GetId(), TemplateId);
        level.scene.particleTemplates.Add(pool.get());
        templateName = level.S("Template");
        dayName = level.S("dayEnabled");
        visibleName = level.S("DefaultVisible");
        level.Install();
    }
    // The predicate accepts each entry, so the list is emptied while the pool still exists. The
    // pool belongs to the fixture's unique_ptr, not to the list.
    void TearDown() override {
        level.scene.particleTemplates.RemoveIf([](auto*) { return true; });
    }

    // A system at position with the given "Template" link (none when negative), loaded and
    // finished.
    ParticleSystem* Place(int32_t id, int32_t link, Vec3 position = {}, bool nightOnly = false,
                          bool shown = true) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = position.x;
        record.position[1] = position.y;
        record.position[2] = position.z;
        // Zero still writes the key and only a negative link leaves it out, so 0 and -1 give two
        // different records.
        if (link >= 0) record.properties.push_back(Property(templateName, 2, {IntValue(link)}));
        if (nightOnly) record.properties.push_back(Property(dayName, 2, {IntValue(0)}));
        if (!shown) record.properties.push_back(Property(visibleName, 2, {IntValue(0)}));
        auto* system = level.ReadNew<ParticleSystem>(record);
        system->LoadProperties();
        system->FinishInit();
        return system;
    }

    // Steps the system as the World does: only while it is enabled.
    static void Step(ParticleSystem& system, int steps = 1) {
        // Enabled is asked again on each turn because Update can disable the system; the remaining
        // turns then do nothing.
        for (int i = 0; i < steps; ++i)
            if (system.IsEnabled()) system.Update(StepMs);
    }

    ParticleManager* manager = nullptr;
    DayNight clock;
    // Declared before level and so destroyed after it: systems the level still owns when a test
    // ends go before the pool their effects came from.
    std::unique_ptr<ParticleEffectPool> pool = std::make_unique<ParticleEffectPool>();
    BasicLevelFixture<World> level;
    int32_t templateName = 0;
    int32_t dayName = 0;
    int32_t visibleName = 0;
};

TEST_F(ParticleSystemTest, TakesAKeptRunningEffectAtItsPlacement) {
    // Three different coordinates, so that a mixed-up axis shows in the y and z checks below.
    ParticleSystem* system = Place(5, TemplateId, {1.0f, 2.0f, 3.0f});
    ParticleEffect* effect = system->GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(system->GetPool(), pool.get());
    EXPECT_TRUE(effect->active);
    EXPECT_TRUE(effect->registered);
    EXPECT_FALSE(effect->autoRelease) << "the pool must not take a finished one back";
    EXPECT_EQ(manager->GetRegisteredEffects().size(), 1u);
    EXPECT_EQ(effect->GetPosition().y, 2.0f);
    EXPECT_EQ(effect->GetEmitters()[0]->shape->worldPosition.z, 3.0f) << "the shape follows";
    EXPECT_TRUE(system->WantsUpdateList());

    // The state keys are read after the effect is taken: they switch it.
    ParticleSystem* hidden = Place(6, TemplateId, {}, false, false);
    EXPECT_FALSE(hidden->GetEffect()->active);
    Step(*hidden);
    EXPECT_FALSE(hidden->GetEffect()->active);
}

TEST_F(ParticleSystemTest, WithoutItsTemplateTheSystemStaysInert) {
    // A key naming nothing, a key naming an id not in the list, and no key. The system ids become
    // 20, 101 and 19.
    for (int32_t link : {0, 81, -1}) {
        ParticleSystem* system = Place(20 + link, link);
        EXPECT_EQ(system->GetEffect(), nullptr) << link;
        EXPECT_FALSE(system->WantsUpdateList()) << link;
        system->SetEnabled(true);
        system->SetHidden(true);
        // Called directly, since Step would skip a disabled system and leave Update without an
        // effect untested.
        system->Update(StepMs);
    }
    EXPECT_TRUE(pool->GetLiveEffects().empty());
}

TEST_F(ParticleSystemTest, ABurntOutSystemDisablesItselfAndEnableRestartsIt) {
    ParticleSystem* system = Place(7, TemplateId);
    ParticleEffect* effect = system->GetEffect();
    Step(*system, 2); // 80 ms of a 100 ms cycle
    EXPECT_TRUE(system->IsEnabled());
    Step(*system); // the cycle ends on this step
    EXPECT_TRUE(effect->finished);
    EXPECT_FALSE(system->IsEnabled()) << "disabled on the step it burnt out";
    EXPECT_FALSE(effect->active);
    EXPECT_EQ(pool->GetLiveEffects().size(), 1u) << "kept by the system, not recycled";
    Step(*system, 5);
    EXPECT_FALSE(system->IsEnabled());

    // Goes through the script function by object id, not through SetEnabled, so a script can
    // revive a burnt-out system.
    LuaManager host;
    RegisterScriptFunctions(host);
    ASSERT_TRUE(host.RunChunk("Enable(7)", "enable"));
    EXPECT_TRUE(system->IsEnabled());
    EXPECT_TRUE(effect->active);
    EXPECT_FALSE(effect->finished);
    EXPECT_EQ(effect->GetEmitters()[0]->shape->elapsedMs, 0u) << "rewound";
    Step(*system, 2);
    EXPECT_TRUE(system->IsEnabled()) << "runs its whole cycle again";
    Step(*system);
    EXPECT_FALSE(system->IsEnabled());
}

TEST_F(ParticleSystemTest, TimeOfDayAndHidingSwitchTheEffect) {
    ParticleSystem* system = Place(8, TemplateId, {}, true);
    ParticleEffect* effect = system->GetEffect();
    Step(*system);
    EXPECT_FALSE(effect->active) << "night-only, in daytime";
    EXPECT_EQ(effect->GetEmitters()[0]->shape->elapsedMs, 0u);
    clock.day = false;
    // The time of day is looked at during Update, and the step that switches the effect on also
    // advances it: 40 ms, not 0.
    Step(*system);
    EXPECT_TRUE(effect->active);
    EXPECT_EQ(effect->GetEmitters()[0]->shape->elapsedMs, uint32_t(StepMs)) << "from the start";

    system->SetHidden(true);
    EXPECT_FALSE(effect->active);
    // It is still night, so the time-of-day check alone would switch the effect back on; hiding
    // has to outweigh it.
    Step(*system, 3);
    EXPECT_FALSE(effect->active) << "hidden stays off past the next step";
    EXPECT_EQ(effect->GetEmitters()[0]->shape->elapsedMs, uint32_t(StepMs)) << "not stepped";
    system->SetHidden(false);
    EXPECT_TRUE(effect->active);
    EXPECT_EQ(effect->GetEmitters()[0]->shape->elapsedMs, 0u) << "restarted";

    system->SetEnabled(false);
    EXPECT_FALSE(effect->active);
    system->SetHidden(false);
    EXPECT_FALSE(effect->active) << "showing a disabled system starts nothing";
}

TEST_F(ParticleSystemTest, AnAttachedSystemFollowsItsNodeUntilTheNodeGoes) {
    ParticleSystem* system = Place(9, TemplateId);
    ParticleEffect* effect = system->GetEffect();
    Quat turned{0.0f, 0.0f, 0.7071068f, 0.7071068f};
    {
        SceneNode node;
        node.SetPositionRotation({4.0f, 5.0f, 6.0f}, turned);
        system->AttachToNode(&node);
        Step(*system);
        EXPECT_EQ(system->GetPosition()->x, 4.0f);
        EXPECT_EQ(system->GetRotation()->z, turned.z);
        EXPECT_EQ(effect->GetPosition().z, 6.0f) << "the effect moves with the object";
        EXPECT_EQ(effect->GetRotation().w, turned.w);

        const struct {
            float dx;
            float expectedX;
        } moves[] = {{0.00004f, 4.0f}, {0.0002f, 4.00024f}, {-0.00004f, 4.00024f}};
        // x adds up to 4.00004, 4.00024 and 4.0002. The system ignores a gap of 0.00004 from its
        // own position but follows one of 0.00024, so small moves are not lost: they count once
        // they add up.
        float x = 4.0f;
        for (const auto& m : moves) {
            x += m.dx;
            node.SetPosition({x, 5.0f, 6.0f});
            Step(*system);
            EXPECT_FLOAT_EQ(system->GetPosition()->x, m.expectedX) << m.dx;
        }
    }
    // The node died with the scope above, and its end must clear the system's pointer before the
    // next step reads it.
    EXPECT_EQ(system->GetFollowedNode(), nullptr);
    Step(*system);
    EXPECT_FLOAT_EQ(system->GetPosition()->x, 4.00024f) << "stays where the node left it";
}

TEST_F(ParticleSystemTest, ASystemDestroyedMidLevelHandsItsEffectBackStopped) {
    auto node = std::make_unique<SceneNode>();
    ParticleSystem* system = Place(10, TemplateId);
    ParticleSystem* other = Place(11, TemplateId);
    system->AttachToNode(node.get());
    Step(*system);
    ParticleEffect* effect = system->GetEffect();
    ASSERT_EQ(pool->GetLiveEffects().size(), 2u);
    level.scene.entities.Remove(system);
    // Erasing the owner destroys the system, so it leaves the scene's list first. The effect
    // pointer stays usable because the pool owns the effect.
    std::erase_if(level.owned, [system](const auto& e) { return e.get() == system; });
    node.reset(); // the node outlives nothing that follows it
    ASSERT_EQ(pool->GetRecycledEffects().size(), 1u);
    EXPECT_EQ(pool->GetRecycledEffects()[0].get(), effect);
    EXPECT_FALSE(effect->active) << "not drawn where the system was";
    EXPECT_EQ(pool->GetLiveEffects().size(), 1u);
    EXPECT_EQ(pool->GetLiveEffects()[0].get(), other->GetEffect());
    manager->Render();
    // The next system reuses the recycled instance.
    ParticleSystem* next = Place(12, TemplateId);
    EXPECT_EQ(next->GetEffect(), effect);
    EXPECT_TRUE(effect->active);
}

} // namespace
