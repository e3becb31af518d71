// A townsman of the built first level set on fire, driven by Game frames: his definition's burn
// binds a fire ribbon between his hands and smoke on his chest; his own steps count the burn
// down while the camera sees him, so kept in view he burns for as many steps as the area hit's
// burn lasts, the ribbon fading out; a townsman who leaves play gives his smoke back.
#include "fx/effects/BurnEffect.h"
#include "fx/effects/Trail.h"
#include "fx/effects/TrailManager.h"
#include "fx/particles/ParticleEffect.h"
#include "game/ai/Npc.h"
#include "game/combat/AreaHit.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <cmath>

namespace {

constexpr int FadeFrames = 400;
// How far ahead of the player the townsman is stood, where the camera behind the player sees him.
constexpr float InViewDistance = 3.0f;

class GameDemoBurnTest : public DemoGameplayTest {
protected:
    // The first townsman whose definition names a burn.
    Npc* BurningKind() const {
        for (Entity* character : World::GetInstance()->characters)
            if (auto* npc = dynamic_cast<Npc*>(character); npc && npc->burnEffect.GetDef())
                return npc;
        return nullptr;
    }
    // Stands the townsman ahead of the player, along the camera's view.
    void StandInView(Npc& townsman) {
        const CameraNode* camera = RenderScene::GetInstance()->GetCamera();
        ASSERT_NE(camera, nullptr);
        const Vec3 forward = camera->GetWorldForward();
        const float flat = std::sqrt(forward.x * forward.x + forward.y * forward.y);
        ASSERT_GT(flat, 0.0f);
        const Vec3 at = player->GetNodePosition();
        townsman.SetTransform(Vec3{at.x + forward.x / flat * InViewDistance,
                                   at.y + forward.y / flat * InViewDistance, at.z},
                              *townsman.GetRotation(), townsman.GetScale());
    }
};

TEST_F(GameDemoBurnTest, ATownsmanBurnsForTheAreaHitsTimeThenHisRibbonFades) {
    Npc* townsman = BurningKind();
    ASSERT_NE(townsman, nullptr);
    BurnEffect& burn = townsman->burnEffect;
    TrailManager* trails = TrailManager::GetInstance();
    ASSERT_NE(trails, nullptr);
    StandInView(*townsman);
    if (HasFatalFailure()) return;
    Frames(2);
    const int32_t takenBefore = trails->GetTakenCount();

    burn.Start(AreaHit::BurningMs);
    Trail* ribbon = burn.GetTrail(0);
    ParticleEffect* smoke = burn.GetEffect(0);
    ASSERT_NE(ribbon, nullptr) << "both hand dummies are found in the townsman's model";
    ASSERT_NE(smoke, nullptr) << "the chest dummy is found and the pool spawns";
    EXPECT_EQ(trails->GetTakenCount(), takenBefore + 1);
    EXPECT_TRUE(smoke->active);

    // Each of his steps in sight takes its step time off the burn: kept in view, he burns for
    // as many steps as the burn lasts.
    int steps = 0;
    while (burn.IsBurning() && steps < 2 * AreaHit::BurningMs / Game::NominalStepMs) {
        const int32_t left = burn.GetBurnTimeMs();
        StandInView(*townsman);
        Frame();
        ++steps;
        if (burn.IsBurning()) {
            EXPECT_EQ(burn.GetBurnTimeMs(), left - Game::NominalStepMs) << "step " << steps;
            EXPECT_GE(ribbon->GetPointCount(), 2) << "his steps feed the ribbon";
        }
    }
    EXPECT_FALSE(burn.IsBurning());
    EXPECT_EQ(steps, AreaHit::BurningMs / Game::NominalStepMs);
    EXPECT_EQ(burn.GetBurnTimeMs(), 0);
    EXPECT_FALSE(smoke->active);
    EXPECT_EQ(burn.GetEffect(0), smoke) << "a timed stop keeps the effect for the next burn";
    EXPECT_EQ(burn.GetTrail(0), nullptr);
    EXPECT_TRUE(ribbon->releasePending);

    // The released ribbon fades out by itself and its slot comes free.
    for (int i = 0; i < FadeFrames && trails->GetTakenCount() > takenBefore; ++i) Frame();
    EXPECT_EQ(trails->GetTakenCount(), takenBefore);
}

TEST_F(GameDemoBurnTest, ATownsmanWhoLeavesPlayWhileBurningGivesHisSmokeBack) {
    Npc* townsman = BurningKind();
    ASSERT_NE(townsman, nullptr);
    BurnEffect& burn = townsman->burnEffect;
    StandInView(*townsman);
    if (HasFatalFailure()) return;
    Frames(2);
    burn.Start(AreaHit::BurningMs);
    Frames(3);
    ParticleEffect* smoke = burn.GetEffect(0);
    ASSERT_NE(smoke, nullptr);
    ASSERT_TRUE(burn.IsBurning());

    townsman->Despawn();
    EXPECT_FALSE(burn.IsBurning());
    EXPECT_FALSE(smoke->active);
    EXPECT_EQ(burn.GetEffect(0), nullptr);
    EXPECT_EQ(burn.GetTrail(0), nullptr);
}

} // namespace
