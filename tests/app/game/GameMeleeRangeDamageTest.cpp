// A character of the demo level with a close-combat weapon, driven by Game frames: the attack
// state its AI picks from the weapon's range row is played, and the swing hits the player with
// that row's damage, not the weapon's own.
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/app/game/DemoNpc.h"

#include <memory>

namespace {

class GameMeleeRangeDamageTest : public DemoGameplayTest {
protected:
    // A club whose own blow kills, with one row for every distance whose blow only grazes.
    void MakeClub(float rowDamage) {
        club.weaponType = 0;
        club.cylinderLength = 1.0f;
        club.cylinderRadius = 3.0f; // reaches the player whichever way the hand points
        club.damage = std::make_unique<Damage>();
        club.damage->Kinetic = 100.0f * player->maxHealth;
        AttackRangeEntry& row = club.rangeSelectors.emplace_back();
        row.minRange = 0.0f;
        row.maxRange = 10.0f;
        row.timer = 0;
        row.randStates = {{0, PooledString("Shoot")}};
        row.damage = std::make_unique<Damage>();
        row.damage->Kinetic = rowDamage;
        club.rangeSelectorCount = 1;
    }

    WeaponDef club;
};

} // namespace

TEST_F(GameMeleeRangeDamageTest, TheSwingDealsTheDamageOfTheRowTheAiPicked) {
    MakeClub(1.0f);
    const Vec3 at = *player->GetPosition();
    auto* brawler = new DemoNpc(Vec3{at.x + 1.0f, at.y, at.z});
    brawler->AllocateSlots(1);
    brawler->SetWeapon(0, &club);
    brawler->SelectWeapon(0, false, false);
    ASSERT_EQ(brawler->currentWeapon, &club);
    brawler->meleeBandTimers.assign(1, 0);
    // The AI's choice only: its step would walk it about.
    brawler->SetAiEnabled(false);
    brawler->target = player;
    brawler->targetPosition = player->GetNodePosition();
    brawler->frameMs = float(Game::NominalStepMs);
    ASSERT_EQ(brawler->PrepareAttack(), -1);
    ASSERT_NE(brawler->attackState, nullptr);
    EXPECT_EQ(brawler->attackRangeEntry, &club.rangeSelectors[0]);
    ASSERT_TRUE(brawler->SetState(brawler->attackState->index, true));
    ASSERT_TRUE(brawler->currentState->Has(ActorStateDef::Attack));

    const float before = player->health;
    for (int i = 0; i < 15 && player->health == before; ++i) Frame();
    EXPECT_LT(player->health, before) << "the swing hit";
    EXPECT_FALSE(player->IsDying() || player->IsDead()) << "with the row's damage";

    // A row of a weapon put away is not the next swing's.
    WeaponDef other;
    other.weaponType = 0;
    brawler->SetWeapon(0, &other);
    brawler->SelectWeapon(0, false, false);
    EXPECT_EQ(brawler->GetSelectedAttackDamage(), nullptr);
    World::GetInstance()->DestroyNow(brawler);
}
