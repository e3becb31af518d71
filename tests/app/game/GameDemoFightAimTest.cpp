// The fire key against a bandit behind his crate on the built first level, driven by Game frames
// and drawn by the engine's renderer on Mesa (the auto-aim looks along the drawn view): the
// auto-aim picks him when he rises to fire from his cover, and the fire key's rounds fired then
// strike him until he falls.
#include "app/game/GS_GamePlay.h"
#include "game/ai/Npc.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/AimTarget.h"
#include "game/combat/Damage.h"
#include "game/objects/camera/CameraManager.h"
#include "tests/app/game/DemoDrawnTest.h"
#include "world/World.h"

namespace {

// East of the crates, where the bandits see the player; the spot he fires from, east of the
// other bandit's crate.
const Vec3 FacingTheBandits{-33.0f, 57.0f, 0.0f};
const Vec3 FiringSpot{-40.0f, 56.0f, 0.0f};
constexpr int NoticeFrames = 600;
constexpr int FightFrames = 900;
// The npc machine's fire from cover; the desktop keyboard's fire key; the once-shown slot of the
// cover prompt.
constexpr int16_t CoverFireLabel = 36;
constexpr int FireKeyCode = 311;
constexpr int CoverPromptSlot = 11;

class GameDemoFightAimTest : public DemoDrawnTest {
protected:
    void Place(Player& player, const Vec3& at) {
        player.SetTransform(at, *player.GetRotation(), player.GetScale());
        player.ResetMotion();
    }
};

TEST_F(GameDemoFightAimTest, TheAutoAimFindsTheBanditWhenHeRisesFromHisCrateToFire) {
    ASSERT_TRUE(StartDrawnPlay());
    PassTheStartScene();
    auto* player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    auto* bandit = dynamic_cast<Npc*>(Named("BanditNorth"));
    auto* other = dynamic_cast<Npc*>(Named("BanditSouth"));
    PlayerController* controller = PlayerController::GetInstance();
    CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_TRUE(player && bandit && other && controller && cameras);
    GS_GamePlay::GetInstance()->tutorialsShown |= 1u << CoverPromptSlot;
    Place(*player, FacingTheBandits);
    for (int f = 0; f < NoticeFrames && bandit->ai.coverObject == nullptr; ++f) Frame();
    ASSERT_NE(bandit->ai.coverObject, nullptr) << "he takes cover";
    Damage shot;
    shot.Kinetic = 100.0f;
    other->OnDamage(player, shot, nullptr);

    // The view turned onto him; a tap of the fire key whenever the auto-aim has him.
    Place(*player, FiringSpot);
    const auto firing = [&] {
        return bandit->currentState && bandit->currentState->stateLabel == CoverFireLabel;
    };
    int risen = 0, aimedRisen = 0, taps = 0;
    for (int f = 0; f < FightFrames && !bandit->IsDying() && !bandit->IsDead(); ++f) {
        player->health = player->maxHealth;
        cameras->SetLookAtTarget(static_cast<AimTarget*>(bandit)->GetTargetPoint(), 0, 1.0f, true,
                                 true);
        Frame();
        const bool up = firing();
        const bool aimed = controller->autoAimTarget == bandit;
        if (up) ++risen;
        if (up && aimed) ++aimedRisen;
        if (aimed && up) {
            game->OnKeyDown(FireKeyCode);
            Frame();
            game->OnKeyUp(FireKeyCode);
            ++taps;
        }
    }
    EXPECT_GT(risen, 0) << "he rises to fire";
    EXPECT_GT(aimedRisen, 0) << "the auto-aim finds him risen";
    EXPECT_TRUE(bandit->IsDying() || bandit->IsDead()) << "after " << taps << " taps";
}

} // namespace
