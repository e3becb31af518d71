// The fight in the demo level, driven by Game frames: shots from the saddle carry the horse's
// speed, a blast knocks the rider off through the player controller, the floating texts rise,
// fade and give their slots back, and a projectile's direct hit shows its number where it
// struck.
#include "tests/app/game/DemoGameplayTest.h"

#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/combat/AreaHit.h"
#include "game/combat/Damage.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/FloatingTextManager.h"
#include "gui/GuiLevelManager.h"
#include "scene/models/ModelInstance.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

class GameFightTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        controller = PlayerController::GetInstance();
        ASSERT_NE(controller, nullptr);
        horse = dynamic_cast<Vehicle*>(Named("Horse"));
        ASSERT_NE(horse, nullptr);
        texts = FloatingTextManager::GetInstance();
        ASSERT_NE(texts, nullptr);
        projectiles = ProjectilePool::GetInstance();
        ASSERT_NE(projectiles, nullptr);
    }
    void Ride() {
        controller->MountVehicle(horse, false);
        Frame();
        ASSERT_TRUE(player->IsRiding());
        ASSERT_EQ(player->ridden, horse);
    }
    std::vector<const Projectile*> Live() {
        std::vector<const Projectile*> live;
        for (int32_t i = 0; i < ProjectilePool::RecordCount; ++i)
            if (projectiles->IsLive(&projectiles->GetRecord(i)))
                live.push_back(&projectiles->GetRecord(i));
        return live;
    }
    size_t TextsShown() const {
        size_t n = 0;
        for (size_t i = 0; i < FloatingTextManager::SlotCount; ++i)
            if (texts->GetSlot(i).style != FloatingTextManager::Free) ++n;
        return n;
    }

    PlayerController* controller = nullptr;
    Vehicle* horse = nullptr;
    FloatingTextManager* texts = nullptr;
    ProjectilePool* projectiles = nullptr;
};

} // namespace

// The player's revolver fires a slow round: from the galloping horse it flies on with the
// horse's speed, on foot with none.
TEST_F(GameFightTest, ShotsFromTheSaddleCarryTheHorsesSpeed) {
    WeaponInstance* revolver = player->GetCurrent();
    ASSERT_NE(revolver, nullptr);
    ASSERT_NE(revolver->definition, nullptr);
    auto* gun = const_cast<WeaponDef*>(revolver->definition);
    projectileDef round;
    round.projectileType = Projectile::StraightType;
    round.initialSpeed = round.maxSpeed = 20.0f;
    round.travelDistance = 500.0f;
    projectileDef* saved = gun->primaryProjectile;
    const int32_t bullets = gun->primaryBulletNumber;
    gun->primaryProjectile = &round;
    gun->primaryBulletNumber = 1;

    Ride();
    const float gallop = 9.5f;
    horse->speed = gallop;
    player->FireNow(nullptr, false);
    std::vector<const Projectile*> live = Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FLOAT_EQ(live[0]->extraSpeed, gallop);

    controller->DismountAndReset(false);
    ASSERT_FALSE(player->IsRiding());
    projectiles->ClearAll();
    player->FireNow(nullptr, false);
    live = Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FLOAT_EQ(live[0]->extraSpeed, 0.0f);
    projectiles->ClearAll();
    gun->primaryProjectile = saved;
    gun->primaryBulletNumber = bullets;
}

// A blast beside the riding player throws him off as the controller's own get-off does: the
// on-foot HUD, the on-foot camera, and no camera left following the horse.
TEST_F(GameFightTest, ABlastThrowsTheRiderOffThroughTheController) {
    CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_NE(cameras, nullptr);
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    ASSERT_NE(layouts, nullptr);
    const GuiLevel* onFoot = layouts->GetLevel(PlayerController::OnFootLayout);
    ASSERT_NE(onFoot, nullptr);
    Ride();
    ASSERT_TRUE(cameras->riding);
    ASSERT_NE(controller->hudLayout, onFoot) << "the riding layout";

    Damage blast;
    blast.Blast = 1.0f;
    AreaHit hit;
    hit.centre = player->GetNodePosition();
    hit.radius = 10.0f;
    hit.knockHeight = 1.0f;
    hit.areaDamage = &blast;
    hit.force = true;
    ApplyAreaHit(hit);
    EXPECT_FALSE(player->IsRiding());
    EXPECT_FALSE(cameras->riding);
    EXPECT_EQ(controller->hudLayout, onFoot);
    Frames(3);
    EXPECT_FALSE(player->IsRiding());
    EXPECT_FALSE(cameras->riding);
}

// Damage numbers hop, loot texts rise; each fades after its climb and leaves its slot, so the
// eleventh text of a fight is shown once the first ones are gone. Every frame draws them.
TEST_F(GameFightTest, FloatingTextsMoveFadeAndGiveTheirSlotsBackInPlay) {
    const Vec3 at = *player->GetPosition();
    for (size_t i = 0; i < FloatingTextManager::SlotCount; ++i)
        texts->Spawn(PooledString("12"), at,
                     i % 2 ? FloatingTextManager::Hop : FloatingTextManager::Rise);
    texts->Spawn(PooledString("eleventh"), at, FloatingTextManager::Rise);
    EXPECT_EQ(TextsShown(), FloatingTextManager::SlotCount) << "all ten slots are taken";
    const float rise = texts->GetSlot(0).rise;
    const uint32_t draws = texts->GetDrawCount();
    Frames(10);
    EXPECT_GT(texts->GetSlot(0).rise, rise) << "the text climbs";
    EXPECT_NE(texts->GetSlot(1).sway, 0.0f) << "the number hops aside";
    EXPECT_GE(texts->GetDrawCount(), draws + 10);
    // A rising text climbs 30 units in a second, then fades out in another.
    Frames(30);
    EXPECT_LT(texts->GetSlot(0).alpha, 1.0f);
    EXPECT_GT(texts->GetSlot(0).alpha, 0.0f);
    Frames(30);
    EXPECT_EQ(TextsShown(), 0u);
    texts->Spawn(PooledString("eleventh"), at, FloatingTextManager::Rise);
    EXPECT_EQ(TextsShown(), 1u);
}

// A round that strikes the horse shows the damage at the point it struck, not at the horse's
// middle; a blow without a projectile still shows it at the middle.
TEST_F(GameFightTest, AProjectilesDirectHitShowsItsNumberWhereItStruck) {
    const ModelInstance* model = horse->GetModelInstance();
    ASSERT_NE(model, nullptr);
    const Vec3 centre = model->sphereCentre;
    ASSERT_GT(horse->boundRadius, 0.1f);
    ASSERT_GT(horse->health, 0.0f);
    projectileDef round;
    round.projectileType = Projectile::TracerType;
    round.travelDistance = 40.0f;
    round.damage = std::make_unique<Damage>();
    round.damage->Kinetic = 1.0f;
    const Vec3 start{horse->boundCentre.x - 20.0f, horse->boundCentre.y, horse->boundCentre.z};
    ASSERT_NE(projectiles->Fire(player, &round, start, Vec3{1.0f, 0.0f, 0.0f}, {}, nullptr, nullptr,
                                nullptr),
              nullptr);
    Frame();
    ASSERT_EQ(TextsShown(), 1u);
    const FloatingTextManager::Slot& number = texts->GetSlot(0);
    EXPECT_NEAR(number.position.y, start.y, 1e-3f);
    EXPECT_NEAR(number.position.z, start.z, 1e-3f);
    EXPECT_LT(number.position.x, horse->boundCentre.x - 0.05f) << "on the side it came from";
    EXPECT_GT(std::fabs(number.position.x - centre.x), 0.05f);
    projectiles->ClearAll();

    // The next blow, a swing's, stands at the model's middle again.
    Damage blow;
    blow.Kinetic = 1.0f;
    horse->OnDamage(player, blow, nullptr);
    ASSERT_EQ(TextsShown(), 2u);
    const FloatingTextManager::Slot& second = texts->GetSlot(1);
    EXPECT_FLOAT_EQ(second.position.x, model->sphereCentre.x);
    EXPECT_FLOAT_EQ(second.position.y, model->sphereCentre.y);
    EXPECT_FLOAT_EQ(second.position.z, model->sphereCentre.z);
}
