#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/HitPart.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponFireRules.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/InputState.h"
#include "scene/graph/CameraNode.h"
#include "tests/game/combat/WeaponFixture.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float Degree = 0.017453292f;

class WeaponFireTest : public WeaponTest {
protected:
    // A selected firearm of that period with a round to launch.
    WeaponDef& Revolver(int32_t periodMs) {
        WeaponDef& gun = Gun();
        gun.clipSize = 100;
        gun.primaryFirePeriodMs = periodMs;
        gun.primaryBulletNumber = 1;
        gun.primaryProjectile = &round;
        Equip({&gun});
        owner.SelectWeapon(0, false, false);
        return gun;
    }
    std::vector<int32_t> ShotSteps(int32_t steps) {
        std::vector<int32_t> shots;
        for (int32_t i = 0; i < steps; ++i)
            if (owner.TryFire(nullptr, nullptr, false)) shots.push_back(i);
        return shots;
    }

    projectileDef round;
};

TEST_F(WeaponFireTest, AHeldTriggerFiresInTheFirstStepBeginningAbove95PercentOfThePeriod) {
    // 40 ms steps, the shot's step counting from 0: a 500 ms period fires again in the step
    // that begins at 480 ms; an 800 ms one not in the step beginning at exactly 760 (95%) but
    // in the next.
    struct Case {
        int32_t periodMs;
        std::vector<int32_t> shots;
    } cases[] = {{500, {0, 13, 26, 39}}, {800, {0, 21, 42}}};
    for (const Case& c : cases) {
        Revolver(c.periodMs);
        owner.UpdateFireState();
        EXPECT_EQ(ShotSteps(45), c.shots) << c.periodMs;
        // Released (the owner leaves its attack), the next press fires at once.
        owner.UpdateFireState();
        EXPECT_EQ(owner.TryFire(nullptr, nullptr, false), 1) << c.periodMs;
        EXPECT_EQ(owner.GetSlot(0)->rounds, 100 - int32_t(c.shots.size()) - 1);
    }
}

TEST_F(WeaponFireTest, AnEmptyClipWaitsWhileTheTriggerIsHeldThenReloads) {
    Revolver(500);
    WeaponInstance& s = *owner.GetSlot(0);
    owner.TryFire(nullptr, nullptr, false);
    s.rounds = 0;
    // The step's 40 ms come first: 200 ms after the shot it waits, at 260 it reloads.
    s.sinceShotMs = 160;
    EXPECT_EQ(owner.TryFire(nullptr, nullptr, false), 0);
    EXPECT_EQ(s.rounds, 0);
    EXPECT_EQ(s.sinceShotMs, 200);
    s.sinceShotMs = 220;
    EXPECT_EQ(owner.TryFire(nullptr, nullptr, false), 0);
    EXPECT_EQ(s.rounds, 100) << "an NPC's clip refills from nothing";
    // Released, an empty clip reloads at once.
    s.rounds = 0;
    s.sinceShotMs = 0;
    owner.triggerHeld = false;
    owner.TryFire(nullptr, nullptr, false);
    EXPECT_EQ(s.rounds, 100);
}

TEST_F(WeaponFireTest, TheEmptyClickPlaysOncePerAttackCycle) {
    InputState input;
    input.SetKeyDown(InputState::FireKey);
    input.Update();
    WeaponDef& gun = Revolver(500);
    gun.emptyShotSound = PooledString("click");
    owner.ownerIsPlayerType = true; // nothing to reload from
    WeaponInstance& s = *owner.GetSlot(0);
    s.rounds = 0;
    auto clicked = [&] {
        const bool click = owner.GetCurrentSoundLabel() == PooledString("click");
        owner.PlayWeaponSound(PooledString("none"));
        return click;
    };
    // From the hip: once the period has passed with the fire key down, then a period later.
    s.sinceShotMs = 600;
    std::vector<int32_t> clicks;
    for (int32_t i = 0; i < 30; ++i) {
        owner.TryFire(nullptr, nullptr, false);
        if (clicked()) clicks.push_back(i);
    }
    EXPECT_EQ(clicks, (std::vector<int32_t>{0, 13, 26}));
    // Aiming: when the attack animation begins or wraps; a wrap onto its first millisecond
    // waits for the next step's beginning.
    owner.aims = true;
    struct Case {
        int32_t from, to;
        bool click;
    } cases[] = {{0, 40, true}, {100, 140, false}, {900, 20, true}, {900, 0, false}, {0, 0, false}};
    for (const Case& c : cases) {
        owner.Step(c.from, c.to);
        owner.OnOutOfAmmo();
        EXPECT_EQ(clicked(), c.click) << c.from << ".." << c.to;
    }
}

TEST_F(WeaponFireTest, NothingFiresWithoutACurrentWeapon) {
    Equip({&Gun()});
    EXPECT_EQ(owner.TryFire(nullptr, nullptr, true), 0);
    owner.FireNow(nullptr, false);
    EXPECT_EQ(owner.GetSlot(0)->rounds, 6);
    EXPECT_FALSE(owner.triggerHeld);
}

class Target : public WeaponOwner {
public:
    using WeaponOwner::WeaponOwner;
    void Place(const Vec3& at) { EnsureTransform().position = at; }
};

// A laser that warns for 1000 ms and fires for 2000, selected; its target stands ahead.
class LaserTest : public WeaponFireTest {
protected:
    WeaponDef& Laser(float shootSpeed) {
        WeaponDef& laser = Gun(8);
        laser.laserModel = PooledString("plain.zor");
        laser.laserReloadTimeMs = 1000;
        laser.laserFireTimeMs = 2000;
        laser.laserShootSpeed = shootSpeed;
        Equip({&laser});
        owner.SelectWeapon(0, false, false);
        target.Place(Vec3{0.0f, -10.0f, 0.0f});
        target.SetupAimTarget(&target);
        return laser;
    }
    // The ticks after the start at which the beam turns visible and hidden again.
    std::vector<int32_t> BeamChanges(AimTarget* aim, int32_t ticks) {
        std::vector<int32_t> changes;
        const ModelInstance* beam = owner.GetSlot(0)->laserModel;
        bool shown = beam->visible;
        for (int32_t i = 0; i < ticks; ++i) {
            owner.TryFire(nullptr, aim, false);
            if (bool(beam->visible) != shown) changes.push_back(i);
            shown = beam->visible;
        }
        return changes;
    }

    Target target{Actor::Kind::Npc};
};

TEST_F(LaserTest, TheBeamShowsAfterTheWarningAndEndsOneStepAfterItsFiringTime) {
    // Started at tick 0: shown at tick 25, hidden 51 ticks later; a beam that never grows
    // (speed 0) ends as well. The held trigger starts the next attack at tick 77.
    for (float speed : {0.01f, 0.0f}) {
        Laser(speed);
        EXPECT_EQ(BeamChanges(&target, 77), (std::vector<int32_t>{25, 76})) << speed;
        EXPECT_EQ(owner.GetSlot(0)->laserState, 4);
        owner.UpdateFireState();
    }
}

TEST_F(LaserTest, WithoutATargetNoBeamStartsAndARunningOneEnds) {
    Laser(0.01f);
    WeaponInstance& s = *owner.GetSlot(0);
    EXPECT_TRUE(BeamChanges(nullptr, 10).empty());
    EXPECT_EQ(s.laserState, 4);
    EXPECT_EQ(BeamChanges(&target, 30), (std::vector<int32_t>{25}));
    EXPECT_EQ(s.laserState, 2);
    EXPECT_EQ(BeamChanges(nullptr, 1), (std::vector<int32_t>{0}));
    EXPECT_EQ(s.laserState, 4);
}

TEST_F(LaserTest, TheBeamTurnsAtMost36DegreesTowardATargetToTheSide) {
    Laser(0.01f);
    // 60 degrees to the side of the owner's facing (-y), level with the hand.
    const float a = 60.0f * Degree;
    target.Place(Vec3{10.0f * std::sin(a), -10.0f * std::cos(a), -AimTarget::DefaultAimHeight});
    BeamChanges(&target, 30);
    ASSERT_EQ(owner.GetSlot(0)->laserState, 2);
    const Vec3 f = ForwardOf(owner.GetSlot(0)->laserModel->GetNode(0)->rotation);
    EXPECT_NEAR(std::atan2(f.x, -f.y), 36.0f * Degree, 1e-3f);
}

TEST_F(LaserTest, TheBeamHurtsWhatItTouchesEveryStepAndRingsOncePerStay) {
    WeaponDef& laser = Laser(0.01f);
    laser.laserDamage = std::make_unique<Damage>();
    laser.laserDamage->Kinetic = 1.0f;
    laser.extraDamage[0] = 1.0f;
    laser.laserImpactSound = PooledString("zap");
    // A character 3 units along the beam, which reaches it after 300 ms of firing.
    Target victim{Actor::Kind::Npc};
    victim.InitDamage(100.0f, 1, &victim);
    const Vec3 onBeam{0.0f, -3.0f, 0.3f * AimTarget::DefaultAimHeight};
    victim.boundCentre = onBeam;
    victim.boundRadius = 0.5f;
    BeamChanges(&target, 26 + 10); // 400 ms of firing: 4 units
    const float touched = 100.0f - victim.health;
    EXPECT_GT(touched, 0.0f);
    EXPECT_EQ(owner.laserHitSoundPlayed, 1);
    const SceneNode* beam = owner.GetSlot(0)->laserModel->GetNode(0);
    EXPECT_LT(beam->GetScale().y, 3.0f) << "the character ends the beam";
    BeamChanges(&target, 3);
    EXPECT_NEAR(100.0f - victim.health, touched + 3.0f, 1e-4f) << "one hit a step";
    // Away and back: the sound may ring again.
    victim.boundCentre = Vec3{20.0f, 0.0f, 0.0f};
    BeamChanges(&target, 1);
    EXPECT_EQ(owner.laserHitSoundPlayed, 0);
    victim.boundCentre = onBeam;
    BeamChanges(&target, 1);
    EXPECT_EQ(owner.laserHitSoundPlayed, 1);
    DamageReceiver::receivers.ClearAll();
}

TEST_F(LaserTest, AnEmptyClipNeverAttacks) {
    WeaponDef& laser = Laser(0.01f);
    laser.clipSize = 0;
    owner.SetWeapon(0, &laser);
    owner.SelectWeapon(0, false, false);
    EXPECT_TRUE(BeamChanges(&target, 100).empty());
    EXPECT_EQ(owner.GetSlot(0)->laserState, 4);
}

TEST_F(LaserTest, AfterHalfASecondOfFiringTheBeamIsFiveUnitsLong) {
    Laser(0.01f);
    BeamChanges(&target, 26 + 13); // shown at tick 25, then 13 steps of 40 ms: 520 ms
    const SceneNode* beam = owner.GetSlot(0)->laserModel->GetNode(0);
    EXPECT_NEAR(beam->GetScale().y, 5.2f, 1e-4f);
    EXPECT_NEAR(beam->GetScale().x, 2.0f, 1e-6f);
}

// A receiver where the owner's swings reach: just above its hand and the blade, at the origin.
class SwingTest : public WeaponFireTest {
protected:
    void SetUp() override {
        WeaponFireTest::SetUp();
        victim.InitDamage(100.0f, 1, &victim);
        victim.boundCentre = Vec3{0.0f, 0.0f, 0.5f};
        victim.boundRadius = 0.5f;
    }
    void TearDown() override {
        DamageReceiver::receivers.ClearAll();
        WeaponFireTest::TearDown();
    }
    WeaponDef& Sword(int32_t type) {
        WeaponDef& sword = Gun(type);
        sword.damage = std::make_unique<Damage>();
        sword.damage->Kinetic = 10.0f;
        sword.damageInc = 0.25f;
        sword.cylinderLength = 2.0f;
        sword.cylinderRadius = 0.2f;
        sword.extraDamage[0] = 1.0f; // full damage on NPCs of the first enemy group
        return sword;
    }

    Target victim{Actor::Kind::Npc};
};

TEST_F(SwingTest, ComboHitsMultiplyTheSwingAndOneSwingHurtsOnce) {
    ActorStateCollection* states = Load({State("Slash", {{"navigationActionList", 5}}),
                                         State("ComboOne", {{"navigationActionList", 16}}),
                                         State("ComboTwo", {{"navigationActionList", 17}})});
    struct Case {
        int32_t type, state;
        float loss;
    } cases[] = {
        {0, 2, 10.0f}, // a plain swing keeps the factor 1 even in a combo state
        {9, 0, 10.0f}, // a blade between its trail dummies
        {9, 1, 12.5f}, // combo 16 with "DamageInc" 25
        {9, 2, 15.0f}, // combo 17: x1.5
    };
    for (const Case& c : cases) {
        WeaponDef& sword = Sword(c.type);
        Equip({&sword});
        owner.SelectWeapon(0, false, false);
        owner.SetCurrentState(nullptr);
        owner.UpdateFireState(); // the last case's attack ends
        owner.SetCurrentState(states->GetState(c.state));
        victim.health = 100.0f;
        owner.FireNow(nullptr, false);
        EXPECT_NEAR(100.0f - victim.health, c.loss, 1e-4f) << c.type << " " << c.state;
        // The shared damage keeps no per-hit values.
        EXPECT_FLOAT_EQ(sword.damage->hitFactor, 1.0f);
        EXPECT_FLOAT_EQ(sword.damage->attackerFactor, 1.0f);
        EXPECT_EQ(sword.damage->hitId, -1);
        // The same attack hurts once; after it ends the next one hurts again.
        owner.FireNow(nullptr, false);
        EXPECT_NEAR(100.0f - victim.health, c.loss, 1e-4f);
        owner.SetCurrentState(nullptr);
        owner.UpdateFireState();
        owner.FireNow(nullptr, false);
        EXPECT_NEAR(100.0f - victim.health, c.loss + 10.0f, 1e-4f);
    }
}

TEST_F(WeaponFireTest, AttackEventsNameTheBarrelAndOnesPastTheMuzzlesFireTheFirst) {
    ActorStateCollection* states = Load(
        {State("Shoot", {{"navigationActionList", 5}}, {Track("Attack", {Ev(100, 10, 1)})}),
         State("ShootFar", {{"navigationActionList", 5}}, {Track("Attack", {Ev(100, 10, 7)})}),
         State("ShootBelow", {{"navigationActionList", 5}}, {Track("Attack", {Ev(100, 10, -3)})})});
    WeaponDef& gun = Revolver(500);
    gun.useBarrel = 1;
    WeaponInstance& s = *owner.GetSlot(0);
    ASSERT_EQ(s.nodeCount, 2);
    // Without events the barrels alternate.
    owner.TryFire(nullptr, nullptr, false);
    EXPECT_EQ(s.nextMuzzle, 1);
    owner.triggerHeld = false;
    owner.TryFire(nullptr, nullptr, false);
    EXPECT_EQ(s.nextMuzzle, 0);
    // The event's value names the barrel: 1 fires the second, so the first comes next; values
    // past the muzzles fire the first.
    struct Case {
        int32_t state, next;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        owner.SetCurrentState(states->GetState(c.state));
        owner.Step(90, 120);
        const int32_t rounds = s.rounds;
        EXPECT_EQ(owner.TryFire(states->GetState(c.state), nullptr, false), 1) << c.state;
        EXPECT_EQ(s.rounds, rounds - 1);
        EXPECT_EQ(s.nextMuzzle, c.next) << c.state;
        // The window no longer holds the event: no attack.
        owner.Step(120, 160);
        EXPECT_EQ(owner.TryFire(states->GetState(c.state), nullptr, false), 0) << c.state;
    }
}

TEST_F(WeaponFireTest, HostileDefinitionsFireWithoutHarm) {
    // Firearms without projectiles, barrels or a hand to fire from, events past the muzzles,
    // body parts the owner lacks, swings without damage and a laser without its models.
    ActorStateCollection* states =
        Load({State("Shoot", {{"navigationActionList", 5}}, {Track("Attack", {Ev(100, 10, 9)})}),
              State("Kick", {{"navigationActionList", 22}}, {Track("Attack", {Ev(100, 10, 0)})})});
    ProjectilePool pool;
    Target target{Actor::Kind::Npc};
    target.Place(Vec3{0.0f, -5.0f, 0.0f});
    target.SetupAimTarget(&target);
    std::vector<WeaponDef*> hostile;
    for (int32_t useBarrel : {0, 1, 2}) {
        WeaponDef& bare = Gun(1, "plain.zor"); // no barrels
        bare.useBarrel = useBarrel;
        bare.primaryBulletNumber = 3;
        bare.primaryProjectile = useBarrel ? &round : nullptr;
        bare.exhaustEffect = nullptr;
        hostile.push_back(&bare);
    }
    WeaponDef& noModel = Gun(7, "missing.zor");
    noModel.primaryProjectile = &round;
    noModel.useBarrel = 2;
    hostile.push_back(&noModel);
    WeaponDef& claws = Gun(5, "");
    claws.attackBodyParts.emplace_back();
    claws.attackBodyParts.back().dummy = PooledString("Missing_Dummy");
    claws.attackBodyPartCount = 1;
    hostile.push_back(&claws);
    for (int32_t type : {0, 9}) hostile.push_back(&Gun(type, "missing.zor")); // no damage
    WeaponDef& laser = Gun(8, "missing.zor");
    laser.laserReloadTimeMs = 40;
    laser.laserFireTimeMs = 80;
    laser.laserShootSpeed = 0.01f;
    hostile.push_back(&laser);
    for (WeaponDef* d : hostile) {
        Equip({d});
        owner.SelectWeapon(0, false, false);
        for (int32_t i = 0; i < 12; ++i) {
            const ActorStateDef* state = states->GetState(i % 3 == 2 ? 1 : 0);
            owner.SetCurrentState(const_cast<ActorStateDef*>(state));
            owner.Step(90, 120);
            owner.TryFire(i % 3 ? state : nullptr, i % 2 ? &target : nullptr, i % 4 == 0);
        }
        owner.FireNow(&target, true);
        owner.SyncAttackAnimSpeed();
        owner.SetCurrentState(nullptr);
        owner.UpdateFireState();
        EXPECT_GE(owner.GetSlot(0)->rounds, 0) << d->weaponType;
    }
    EXPECT_GT(pool.GetLiveCount(), 0u) << "the hand fires where barrels are missing";
}

// The live projectiles in record order.
std::vector<const Projectile*> Flying(ProjectilePool& pool) {
    std::vector<const Projectile*> live;
    for (int32_t i = 0; i < ProjectilePool::RecordCount; ++i)
        if (pool.IsLive(&pool.GetRecord(i))) live.push_back(&pool.GetRecord(i));
    return live;
}

TEST_F(WeaponFireTest, TheKthBulletOfAVolleyScattersWithinKTimesHalfTheSpreadOverTheCount) {
    ProjectilePool pool;
    RandomSeed(7);
    WeaponDef& shotgun = Revolver(500);
    shotgun.primaryBulletNumber = 6;
    shotgun.primarySpread = 12.0f * Degree;
    const float step = shotgun.primarySpread * 0.5f / 6.0f;
    float largest[7] = {};
    for (int32_t volley = 0; volley < 100; ++volley) {
        pool.ClearAll();
        owner.FireNow(nullptr, false);
        const std::vector<const Projectile*> live = Flying(pool);
        ASSERT_EQ(live.size(), 6u);
        for (size_t k = 1; k <= 6; ++k) {
            // The muzzle points along -y: the tilt and the turn of the bullet's direction.
            const Vec3& d = live[k - 1]->direction;
            const float tilt = std::fabs(std::asin(std::clamp(d.z, -1.0f, 1.0f)));
            const float turn = std::fabs(std::atan2(d.x, -d.y));
            largest[k] = std::max({largest[k], tilt, turn});
        }
    }
    for (int32_t k = 1; k <= 6; ++k) {
        EXPECT_LE(largest[k], float(k) * step + 1e-4f) << k;
        EXPECT_GT(largest[k], float(k - 1) * step) << k;
    }
    // No primary bullets: only the secondary projectile flies, straight along the muzzle.
    projectileDef rocket;
    shotgun.primaryBulletNumber = 0;
    shotgun.secondaryProjectile = &rocket;
    pool.ClearAll();
    owner.FireNow(nullptr, false);
    const std::vector<const Projectile*> live = Flying(pool);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->definition, &rocket);
    EXPECT_NEAR(live[0]->direction.y, -1.0f, 1e-5f);
}

TEST_F(WeaponFireTest, AVolleyFliesOnWhenItsShooterGoes) {
    ProjectilePool pool;
    WeaponDef& gun = Revolver(500);
    gun.primaryBulletNumber = 4;
    round.travelDistance = 100.0f;
    round.projectileType = 1; // flies over several steps
    round.initialSpeed = 10.0f;
    round.maxSpeed = 10.0f;
    {
        WeaponOwner shooter{Actor::Kind::Npc};
        shooter.SetModel(Instance("owner.zor"));
        shooter.SetOwner(&shooter);
        shooter.AllocateSlots(1);
        shooter.SetWeapon(0, &gun);
        shooter.SelectWeapon(0, false, false);
        shooter.FireNow(nullptr, false);
        ASSERT_EQ(Flying(pool).size(), 4u);
        shooter.SetModel(nullptr);
    }
    for (const Projectile* p : Flying(pool)) {
        EXPECT_EQ(p->shooter, nullptr);
        EXPECT_EQ(p->weapon, nullptr);
    }
    for (int32_t i = 0; i < 20; ++i) pool.Update(40);
}

TEST_F(WeaponFireTest, ABarrelWeaponWithoutBarrelsFiresFromTheHand) {
    ProjectilePool pool;
    WeaponDef& bare = Gun(1, "plain.zor");
    bare.clipSize = 10;
    bare.primaryBulletNumber = 1;
    bare.primaryProjectile = &round;
    Equip({&bare});
    owner.EnsurePlaced(Vec3{3.0f, 4.0f, 0.0f});
    owner.SelectWeapon(0, false, false);
    const SceneNode* hand = owner.GetSlot(0)->handNode;
    ASSERT_NE(hand, nullptr);
    for (int32_t useBarrel : {0, 1, 2}) {
        bare.useBarrel = useBarrel;
        pool.ClearAll();
        owner.FireNow(nullptr, false);
        const std::vector<const Projectile*> live = Flying(pool);
        ASSERT_EQ(live.size(), 1u) << useBarrel;
        const Vec3 at = NodeWorldPosition(*hand);
        EXPECT_NEAR(live[0]->launchPosition.x, at.x, 1e-5f) << useBarrel;
        EXPECT_NEAR(live[0]->launchPosition.y, at.y, 1e-5f) << useBarrel;
    }
}

TEST_F(WeaponFireTest, ThePlayersShotAutoAimsFromTheCameraKicksTheButtonAndAimedShakes) {
    World world;
    world.SetPlayer(&owner);
    PlayerController controller(&owner);
    CameraNode node(Vec3{0.0f, 5.0f, 0.0f}, Quat{});
    CameraManager cameras(&node);
    ProjectilePool pool;
    // The camera, the weapon and the target's point lie on one line along -y.
    Target target{Actor::Kind::Npc};
    target.Place(Vec3{0.0f, -10.0f, -AimTarget::DefaultAimHeight});
    target.SetupAimTarget(&target);
    WeaponDef& gun = Revolver(500);
    gun.useAutoAim = true;
    round.travelDistance = 50.0f;
    owner.FireNow(&target, false);
    std::vector<const Projectile*> live = Flying(pool);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(live[0]->direction.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(controller.buttonScale, 4.0f);
    EXPECT_EQ(controller.shotsFired, 1);
    EXPECT_EQ(cameras.shakeTotalMs, 0) << "a shot from the hip does not shake";
    owner.FireNow(&target, true);
    EXPECT_EQ(cameras.shakeTotalMs, 100);
    EXPECT_EQ(cameras.shakePositiveMs, 75);
    EXPECT_EQ(controller.shotsFired, 2);
    // The player's shots carry no character multiplier.
    for (const Projectile* p : Flying(pool)) EXPECT_FLOAT_EQ(p->attackerFactor, 1.0f);
    // The weapon models go before the world that holds the level's singletons.
    owner.AllocateSlots(0);
}

TEST_F(WeaponFireTest, OneAttackAnimationLastsOneFirePeriod) {
    WeaponDef& gun = Revolver(350);
    gun.secondaryFirePeriodMs = 700;
    owner.player.Restart(700);
    owner.SyncAttackAnimSpeed();
    EXPECT_FLOAT_EQ(owner.player.speed, 2.0f);
    // A period of 0 leaves the speed alone.
    gun.primaryFirePeriodMs = 0;
    owner.player.speed = 1.5f;
    owner.SyncAttackAnimSpeed();
    EXPECT_FLOAT_EQ(owner.player.speed, 1.5f);
}

TEST(WeaponFireRules, PeriodFractionOfAnEmptyPeriodHasAlwaysRun) {
    EXPECT_FLOAT_EQ(PeriodFraction(250, 500), 0.5f);
    EXPECT_GT(PeriodFraction(0, 0), 1.0f);
    EXPECT_GT(PeriodFraction(0, -5), 1.0f);
}

TEST(WeaponFireRules, AnNpcsAimErrorGrowsWithTheSquaredDistanceUpToItsDetectionRange) {
    struct Case {
        float distance, range, deviation, error;
    } cases[] = {
        {40.0f, 40.0f, 0.1f, 4.0f}, // at the range: the full error
        {20.0f, 40.0f, 0.1f, 1.0f}, // at half the range: a quarter
        {80.0f, 40.0f, 0.1f, 4.0f}, // beyond: still the full error
        {0.0f, 40.0f, 0.1f, 0.0f},  {20.0f, 0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.1f, 0.0f},
    };
    for (const Case& c : cases) {
        const float e = NpcAimError(c.distance * c.distance, c.range, c.deviation);
        EXPECT_FALSE(std::isnan(e));
        EXPECT_NEAR(e, c.error, 1e-5f) << c.distance << " of " << c.range;
    }
}

TEST(WeaponFireRules, ComboHitsRaiseTheSwingsFactor) {
    // "DamageInc" 25 is read as 0.25.
    EXPECT_FLOAT_EQ(ComboHitFactor(16, 0.25f), 1.25f);
    EXPECT_FLOAT_EQ(ComboHitFactor(17, 0.25f), 1.5f);
    EXPECT_FLOAT_EQ(ComboHitFactor(21, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(ComboHitFactor(0, 0.25f), 1.0f);
}

TEST(WeaponFireRules, APlayersShotAimsAtTheCameraRaysPointRangeAwayFromTheMuzzle) {
    // Nothing to hit: the camera at the origin looks along x.
    const Vec3 camera{}, forward{1.0f, 0.0f, 0.0f};
    // A muzzle beside the ray: the point 10 away from it, beyond it.
    const Vec3 a = PlayerAimPoint(camera, forward, Vec3{5.0f, 1.0f, 0.0f}, 10.0f, nullptr);
    EXPECT_NEAR(a.x, 5.0f + std::sqrt(99.0f), 1e-4f);
    EXPECT_NEAR(a.y, 0.0f, 1e-6f);
    // A muzzle farther than the range from the ray: the segment's end.
    const Vec3 b = PlayerAimPoint(camera, forward, Vec3{0.0f, 50.0f, 0.0f}, 10.0f, nullptr);
    EXPECT_NEAR(b.x, 10.0f, 1e-5f);
    EXPECT_FALSE(std::isnan(b.y));
    // A muzzle far ahead: the segment starts at the range.
    const Vec3 c = PlayerAimPoint(camera, forward, Vec3{30.0f, 0.0f, 0.0f}, 10.0f, nullptr);
    EXPECT_NEAR(c.x, 20.0f, 1e-4f);
}

TEST(WeaponFireRules, TheBeamYawKeepsToTheNearerBound) {
    struct Case {
        float yaw, minYaw, maxYaw, result;
    } cases[] = {
        {350.0f, -30.0f, 30.0f, 350.0f}, // its shift -10 lies inside
        {200.0f, 0.0f, 90.0f, 90.0f},    // 110 above the top, 160 below the bottom
        {300.0f, 0.0f, 90.0f, 0.0f},     // 210 above, 60 below
        {225.0f, 0.0f, 90.0f, 90.0f},    // a tie goes to the top
        {60.0f, -36.0f, 36.0f, 36.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClampBeamYaw(c.yaw * Degree, c.minYaw * Degree, c.maxYaw * Degree),
                    c.result * Degree, 1e-5f)
            << c.yaw;
}

// The horizontal angle of a rotation's forward axis from (0, -1, 0), and its rise.
float YawOff(const Quat& q) {
    const Vec3 f = ForwardOf(q);
    return std::atan2(f.x, -f.y);
}

TEST(WeaponFireRules, TheBeamTurnsAtMost36DegreesFromTheFacingAndStillTilts) {
    Quat side;
    const float a = 60.0f * Degree;
    QuaternionLookRotation(side, Vec3{std::sin(a), -std::cos(a), 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(YawOff(LimitBeamRotation(side, 0.0f)), 36.0f * Degree, 1e-4f);
    // Straight ahead but high above: only the yaw is limited, the beam rises.
    Quat high;
    QuaternionLookRotation(high, Vec3{0.0f, -1.0f, 1.0f}, Vec3{0.0f, 0.0f, 1.0f});
    const Vec3 f = ForwardOf(LimitBeamRotation(high, 0.0f));
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.x, 0.0f, 1e-4f);
}

} // namespace
