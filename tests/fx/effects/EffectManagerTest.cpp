/*
 * Spawns effects into the manager's fixed set of slots and checks what a slot holds, how it is
 * updated and when it is freed. A spawn takes the lowest free slot and fills it with whatever the
 * definition offers: a pooled model, a particle effect, an impact sound. UpdateBy then advances
 * the slots, moves those that follow a node and frees the auto-remove ones that have played out,
 * while Remove gives the parts back by hand. The tests hold slot pointers across these calls and
 * look at the slot's fields after a removal.
 */
#include "fx/effects/EffectManager.h"

#include "engine/core/Matrix4.h"
#include "fx/effects/Effect.h"
#include "fx/particles/ParticleEffect.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/CameraNode.h"
#include "tests/fx/effects/EffectFixture.h"
#include "tests/sound/SoundPackFixture.h"
#include "tools/lib/AnimationWriter.h"

#include <cmath>

namespace {

class EffectManagerTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        withModel.modelName = PooledString("torch.zor");
        withModel.particlePool = &pool;
        particlesOnly.particlePool = &pool;
    }
    Effect withModel;
    Effect particlesOnly;
};

} // namespace

TEST_F(EffectManagerTest, TheThirtyFirstSpawnFailsAndTheLowestFreedSlotIsReused) {
    for (int i = 0; i < EffectManager::SlotCount; ++i) {
        ASSERT_TRUE(effects.Spawn(particlesOnly, Vec3{}, Quat{}, false, nullptr));
    }
    // With no slot left, Spawn reports false and also clears the last spawned slot, so a caller
    // cannot pick up an older one by mistake.
    EXPECT_FALSE(effects.Spawn(particlesOnly, Vec3{}, Quat{}, false, nullptr));
    EXPECT_EQ(effects.GetLastSpawned(), nullptr);
    // Slot 9 is freed before slot 3, so getting 3 back shows that the lowest index wins and not
    // the order of removal. Removing a null slot does nothing.
    effects.Remove(&effects.GetSlot(9));
    effects.Remove(&effects.GetSlot(3));
    effects.Remove(nullptr);
    EXPECT_TRUE(effects.Spawn(particlesOnly, Vec3{}, Quat{}, false, nullptr));
    EXPECT_EQ(effects.GetLastSpawned(), &effects.GetSlot(3));
}

TEST_F(EffectManagerTest, ASpawnPlacesTheModelShownAndItsParticles) {
    EffectSlot* slot = effects.SpawnAtOrigin(withModel);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->model, nullptr);
    EXPECT_EQ(slot->model->visible, 1);
    ASSERT_TRUE(slot->hasParticle);
    EXPECT_EQ(slot->effect->active, 1);
    effects.SetPosition(slot, Vec3{1, 2, 3});
    EXPECT_EQ(slot->model->GetNode(0)->GetPosition().y, 2.0f);
    EXPECT_EQ(slot->effect->GetPosition().z, 3.0f);
    // Hiding a slot also stops its particles, and does not just hide the model.
    effects.SetVisible(slot, false);
    EXPECT_EQ(slot->model->visible, 0);
    EXPECT_EQ(slot->effect->active, 0);
    // Kept because Remove clears the slot's pointer. The instance goes back to its pool hidden and
    // is not destroyed, so it can still be read afterwards.
    ModelInstance* model = slot->model;
    effects.Remove(slot);
    EXPECT_EQ(slot->model, nullptr);
    EXPECT_EQ(ModelInstancePool::GetInstance()->GetTakenCount(), 0u);
    EXPECT_EQ(model->visible, 0);
}

TEST_F(EffectManagerTest, AnEffectWithoutAModelStillPlaysItsParticles) {
    withModel.modelName = PooledString("missing.zor"); // the model cannot be made
    for (const Effect* def :
         {static_cast<const Effect*>(&particlesOnly), static_cast<const Effect*>(&withModel)}) {
        EffectSlot* slot = effects.SpawnAtOrigin(*def);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->model, nullptr);
        EXPECT_TRUE(slot->hasParticle);
        // An update must cope with a slot that has no model.
        effects.UpdateBy(40);
    }
}

TEST_F(EffectManagerTest, OnlyAutoRemoveSlotsGoOncePlayedOut) {
    ASSERT_TRUE(effects.Spawn(particlesOnly, Vec3{}, Quat{}, true, nullptr));
    EffectSlot* automatic = effects.GetLastSpawned();
    EffectSlot* kept = effects.SpawnAtOrigin(particlesOnly);
    effects.UpdateBy(40);
    EXPECT_TRUE(automatic->inUse) << "its particles still run";
    // Marks both effects as played out by hand, so that the auto-remove flag is the one difference
    // between the two slots.
    automatic->effect->finished = 1;
    kept->effect->finished = 1;
    effects.SetVisible(automatic, false);
    effects.UpdateBy(40);
    EXPECT_TRUE(automatic->inUse) << "hidden slots are not removed";
    effects.SetVisible(automatic, true);
    // Set again after showing the slot, so the result does not depend on whether showing restarts
    // the particles.
    automatic->effect->finished = 1;
    effects.UpdateBy(40);
    EXPECT_FALSE(automatic->inUse);
    EXPECT_TRUE(kept->inUse);
}

TEST_F(EffectManagerTest, AutoRemoveWaitsForTheAnimationToEndAndTheImpactSoundToStop) {
    // A one-second animation that does not loop, and a one-shot impact sound.
    AnimationDescription animation;
    AnimationNodeDescription node;
    node.name = "fireA";
    node.position.times = {AnimationKeyTime(0, false), AnimationKeyTime(1000, false)};
    node.position.values = {Vec3{0, 0, 0}, Vec3{1, 0, 0}};
    animation.nodes.push_back(node);
    files->Add("burst.anim", WriteAnimation(animation));
    TestSoundPack sound;
    sound.Start();
    // Without particles, just the animation and the sound can hold back the removal.
    withModel.particlePool = nullptr;
    withModel.animName = PooledString("burst.anim");
    withModel.impactSoundLabel = PooledString("click");
    ASSERT_TRUE(effects.Spawn(withModel, Vec3{}, Quat{}, true, nullptr));
    EffectSlot* automatic = effects.GetLastSpawned();
    EffectSlot* kept = effects.SpawnAtOrigin(withModel);
    ASSERT_NE(automatic->model, nullptr);
    ASSERT_NE(automatic->model->GetAnimation(), nullptr);
    sound.Step();
    // 600 ms is inside the 1000 ms animation; the second 600 ms brings it to 1200, past the end.
    effects.UpdateBy(600);
    EXPECT_TRUE(automatic->inUse) << "the animation runs";
    effects.UpdateBy(600);
    EXPECT_TRUE(automatic->model->player->finished);
    EXPECT_TRUE(automatic->inUse) << "the impact sound plays";
    // Stops the last thing the slot waits for; the sound step lets this take effect before the
    // manager looks again.
    sound.sounds->StopSounds(true);
    sound.Step();
    effects.UpdateBy(40);
    EXPECT_FALSE(automatic->inUse);
    EXPECT_TRUE(kept->inUse);
    // The kept slot is removed while the sound system is still running.
    effects.Remove(kept);
    sound.Stop();
}

TEST_F(EffectManagerTest, RemovingFadesALoopingImpactSoundAndLetsAOneShotPlayOn) {
    TestSoundPack sound;
    sound.Start();
    Effect looping, once;
    looping.impactSoundLabel = PooledString("loop");
    once.impactSoundLabel = PooledString("click");
    EffectSlot* loopSlot = effects.SpawnAtOrigin(looping);
    EffectSlot* onceSlot = effects.SpawnAtOrigin(once);
    // The play ids are read before the removal, since the sounds are looked up by them once the
    // slots are gone.
    const int32_t loopId = loopSlot->sound.GetPlayId(0), onceId = onceSlot->sound.GetPlayId(0);
    ASSERT_GE(loopId, 0);
    ASSERT_GE(onceId, 0);
    sound.Step();
    effects.Remove(loopSlot);
    effects.Remove(onceSlot);
    sound.Step();
    SonraEngine& engine = sound.sounds->GetEngine();
    const EmitterHandle& fading = sound.sounds->GetEmitter(loopId);
    // The looping sound is still playing but carries the fading bit, as it would otherwise never
    // end; the one-shot is left to finish by itself.
    EXPECT_TRUE(engine.IsPlaying(fading));
    EXPECT_NE(engine.GetStatus(fading) & SoundManager::FadingStatusBit, 0);
    EXPECT_TRUE(sound.sounds->IsPlaying(onceId));
    sound.Stop();
}

TEST_F(EffectManagerTest, ARespawnReturnsTheSlotsOldEffectToItsPool) {
    for (int i = 0; i < 5; ++i) effects.Remove(effects.SpawnAtOrigin(particlesOnly));
    // Five rounds in the same slot may leave at most the latest effect live; a respawn that did
    // not return the old one would leave more.
    EXPECT_LE(pool.GetLiveEffects().size(), 1u);
}

TEST_F(EffectManagerTest, AFollowedNodeMovesTheParticlesAndIsForgottenWithItsModel) {
    ModelInstance* carrier = MakeModel();
    carrier->GetNode(0)->SetPosition(Vec3{5, 0, 0});
    ASSERT_TRUE(effects.Spawn(particlesOnly, Vec3{}, Quat{}, false, carrier->GetNode(2)));
    EffectSlot* slot = effects.GetLastSpawned();
    effects.UpdateBy(40);
    // The slot was spawned at the origin, so the 5 comes from the followed node, which is carried
    // along by its model's root.
    EXPECT_EQ(slot->effect->GetPosition().x, 5.0f);
    // Must come before the model is destroyed: the slot points at one of its nodes, and the update
    // below would otherwise read freed memory.
    effects.ForgetModel(carrier);
    ModelManager::GetInstance()->DestroyInstance(carrier);
    EXPECT_EQ(slot->follow, nullptr);
    effects.UpdateBy(40);
}

TEST_F(EffectManagerTest, ImpostorsTurnAboutTheVerticalAxisOnly) {
    const Quat unturned{0, 0, 0, 1};
    for (float height : {-10.0f, 0.0f, 25.0f}) {
        const Quat q = EffectManager::FacingRotation(Vec3{0, 0, 0}, Vec3{3, 4, height}, unturned);
        // With x and y at zero, the quaternion is a pure turn about z.
        EXPECT_NEAR(q.x, 0.0f, 1e-6f) << height;
        EXPECT_NEAR(q.y, 0.0f, 1e-6f) << height;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        const Quat same = EffectManager::FacingRotation(Vec3{0, 0, 0}, Vec3{3, 4, 0}, unturned);
        EXPECT_NEAR(q.z, same.z, 1e-6f) << "the camera's height does not matter";
    }
    const Quat kept{0, 0, 0.6f, 0.8f};
    // The camera has the same x and y as the effect, so there is no horizontal direction to face,
    // and the rotation passed in is returned unchanged.
    const Quat above = EffectManager::FacingRotation(Vec3{1, 1, 0}, Vec3{1, 1, 9}, kept);
    EXPECT_EQ(above.z, kept.z) << "straight above keeps the rotation";
    EXPECT_EQ(above.w, kept.w);
}
