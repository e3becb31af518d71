#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/particles/ParticleEffect.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/fx/effects/EffectFixture.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

#include <memory>

namespace {

class ActorEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        sparks.particlePool = &pool;
    }
    // A character whose model the character itself destroys, outside the model pool.
    std::unique_ptr<TestActor> Character() {
        auto actor = std::make_unique<TestActor>();
        actor->SetModel(static_cast<AnimatedModelInstance*>(MakeModel()));
        actor->GetModel()->GetNode(0)->SetPosition(Vec3{5, 0, 0});
        return actor;
    }
    Effect sparks;
};

TEST_F(ActorEffectTest, AnEffectFollowingACharactersNodeOutlivesTheCharacter) {
    std::unique_ptr<TestActor> actor = Character();
    ASSERT_TRUE(effects.Spawn(sparks, Vec3{}, Quat{}, false, actor->GetModel()->GetNode(2)));
    EffectSlot* slot = effects.GetLastSpawned();
    effects.UpdateBy(40);
    EXPECT_EQ(slot->effect->GetPosition().x, 5.0f);
    actor.reset();
    EXPECT_EQ(slot->follow, nullptr);
    // The node is gone: the step must not read it (AddressSanitizer watches).
    effects.UpdateBy(40);
    EXPECT_TRUE(slot->inUse);
}

} // namespace
