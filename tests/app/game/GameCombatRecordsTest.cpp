// What a fight leaves on record in the demo level, driven by Game frames: the player's missed
// shots reach the achievements file once they have rested, a killed horse keeps its killer
// until the killer leaves the world, and giving up at the revive offer counts the player's own
// death for the achievements.
#include "tests/app/game/DemoGameplayTest.h"

#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "game/characters/Vehicle.h"
#include "game/combat/Damage.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "gui/menus/Popup.h"
#include "gui/menus/PopupServices.h"

#include <cstring>
#include <memory>

namespace {

class GameCombatRecordsTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        achievements = AchievementManager::GetInstance();
        ASSERT_NE(achievements, nullptr);
        projectiles = ProjectilePool::GetInstance();
        ASSERT_NE(projectiles, nullptr);
        round.projectileType = Projectile::TracerType;
        round.travelDistance = 40.0f;
        round.damage = std::make_unique<Damage>();
        round.damage->Kinetic = 1.0f;
    }
    void TearDown() override {
        if (projectiles) projectiles->ClearAll();
        DemoGameplayTest::TearDown();
    }
    // The misses the achievements file on disk holds, or -1 without a readable file.
    int32_t MissesOnDisk() const {
        KeyValueTable table(AchievementManager::FileName);
        if (table.Load(bed.saveFolder.Path()) != 1) return -1;
        const KeyValue& stats = table.GetValue(PooledString(AchievementManager::StatsKey));
        if (stats.type != KeyValue::TypeBlob || !stats.blob || stats.blob->Size() < 4) return -1;
        int32_t misses = -1; // the blob's first field, little-endian as the host
        std::memcpy(&misses, stats.blob->Data(), sizeof misses);
        return misses;
    }
    // A round of the player's straight down into the ground under his feet.
    void ShootTheGround() {
        const Vec3 at = *player->GetPosition();
        ASSERT_NE(projectiles->Fire(player, &round, Vec3{at.x, at.y, at.z + 1.0f},
                                    Vec3{0.0f, 0.0f, -1.0f}, {}, nullptr, nullptr, nullptr),
                  nullptr);
    }
    AchievementManager* achievements = nullptr;
    ProjectilePool* projectiles = nullptr;
    projectileDef round;
};

} // namespace

// A miss counts at once but is written with the next save of the statistics, the countdown's
// steps after the last miss: a burst of misses costs one write.
TEST_F(GameCombatRecordsTest, MissedShotsReachTheAchievementsFileOnceTheyHaveRested) {
    // The level's own first saves go first: its opening quest starts and saves.
    Frames(2 * AchievementManager::StatsSaveCountdown);
    ASSERT_FALSE(game->saveRequested);
    achievements->SaveNow();
    const int32_t before = achievements->missedShots;
    ASSERT_EQ(MissesOnDisk(), before);
    const int32_t saves = achievements->GetSaveCount();
    ShootTheGround();
    Frame();
    ASSERT_EQ(achievements->missedShots, before + 1) << "the ground is no target";
    Frames(AchievementManager::StatsSaveCountdown / 2);
    ShootTheGround();
    Frame();
    EXPECT_EQ(achievements->missedShots, before + 2);
    Frames(AchievementManager::StatsSaveCountdown - 1);
    EXPECT_EQ(MissesOnDisk(), before) << "the second miss restarted the countdown";
    Frame();
    EXPECT_EQ(MissesOnDisk(), before + 2);
    EXPECT_EQ(achievements->GetSaveCount(), saves + 1);
    Frames(AchievementManager::StatsSaveCountdown + 1);
    EXPECT_EQ(achievements->GetSaveCount(), saves + 1) << "nothing changed since";
}

// The round that kills the horse leaves its shooter as the horse's last attacker; a killer that
// leaves the world is let go.
TEST_F(GameCombatRecordsTest, AKilledHorseKeepsItsKillerUntilTheKillerLeaves) {
    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    ASSERT_NE(horse, nullptr);
    ASSERT_FALSE(player->IsRiding());
    EXPECT_EQ(horse->lastAttacker, nullptr);
    round.damage->Kinetic = 10.0f * horse->maxHealth;
    const Vec3 start{horse->boundCentre.x - 20.0f, horse->boundCentre.y, horse->boundCentre.z};
    ASSERT_NE(projectiles->Fire(player, &round, start, Vec3{1.0f, 0.0f, 0.0f}, {}, nullptr, nullptr,
                                nullptr),
              nullptr);
    Frame();
    ASSERT_TRUE(horse->IsDying() || horse->IsDead());
    EXPECT_EQ(horse->lastAttacker, player);
    Frames(3);
    EXPECT_EQ(horse->lastAttacker, player) << "kept after the death";

    auto* stranger = new Player();
    horse->lastAttacker = stranger;
    World::GetInstance()->DestroyNow(stranger);
    EXPECT_EQ(horse->lastAttacker, nullptr);
}

// The player dies, the death camera offers the revive list, and the game's answer to its
// give-up button (the demo's popup page has only the quit question's buttons, so the button's
// own click is the popup's test) reports a kill of the player's own definition, without a
// weapon, to the achievements, and closes nothing but what the popup closes.
TEST_F(GameCombatRecordsTest, GivingUpAtTheReviveOfferCountsThePlayersDeath) {
    // Record 8 counts every kill of any victim with any weapon.
    constexpr int32_t AnyKillRecord = 8;
    const int32_t kills = achievements->GetKillProgress(AnyKillRecord);
    Damage lethal;
    lethal.Kinetic = 10.0f * player->maxHealth;
    player->OnDamage(nullptr, lethal, nullptr);
    ASSERT_TRUE(player->IsDying() || player->IsDead());
    Popup* popup = Popup::GetInstance();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 200 && !popup->IsVisible(); ++i) Frame();
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_EQ(popup->GetKind(), Popup::KindList);
    Frames(10);
    EXPECT_EQ(achievements->GetKillProgress(AnyKillRecord), kills) << "dying alone counts nothing";
    PopupServices::Get().GiveUp();
    EXPECT_EQ(achievements->GetKillProgress(AnyKillRecord), kills + 1);
    popup->Close();
    Frames(3);
    EXPECT_EQ(achievements->GetKillProgress(AnyKillRecord), kills + 1) << "counted once";
}
