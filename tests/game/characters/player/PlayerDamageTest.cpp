// The player's hits, death and revival, and its answers to the weapon code: the attack that
// puts it in combat, the missed shots and the menus' damage estimate.
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Damage.h"
#include "game/combat/Projectile.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "gui/HintTicker.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float FullHealth = 100.0f;

// A non-player character, as the World's type indices tell characters apart.
class Attacker : public TestActor {
public:
    Attacker() : TestActor(Kind::Npc) {}
    int GetTypeIndex() const override { return TypeIndexMap::Instance().Find(PooledString("npc")); }
};
// A rotation by half a turn about z: the character faces +y instead of -y.
const Quat HalfTurn{0.0f, 0.0f, -1.0f, 0.0f};

// Where the hooks of the gameplay state were called.
std::vector<Entity*> focusCalls;
HintTicker* ticker = nullptr;
bool padTouchHeld = false;

class PlayerDamageTest : public ActorStateTest {
protected:
    void SetUp() override {
        // Idle (label 1) is what a revive plays; the hit reactions by label; a state turning to
        // the camera; the kill reactions by label; the collection's death; the saddle death.
        Load({State("Idle"), State("HitBack", {{"StateLabel", 10}}),
              State("HitFront", {{"StateLabel", 11}}),
              State("CameraTurn", {{"navigationActionList", 22}, {"StateLabel", 2}}),
              State("MeleeBackDie", {{"StateLabel", 30}}),
              State("ShotFrontDie", {{"StateLabel", 31}}),
              State("Death", {{"StateType", 4}, {"uncontrolledTypeList", 6}, {"StateLabel", 3}}),
              State("SaddleFall", {{"StateType", 2},
                                   {"driveTypeList", 0},
                                   {"driveActionList", 42},
                                   {"StateLabel", 4}}),
              // A running character throws the one it runs into (action 45).
              State("Run", {{"navigationActionList", 18}, {"StateLabel", 5}}),
              State("Thrown", {{"StateLabel", 45}}),
              // A mount's walk of drive type 0, whose fall is SaddleFall, and a gallop of drive
              // type 3, which has none.
              State("MountWalk", {{"StateType", 2}, {"driveTypeList", 0}, {"StateLabel", 6}}),
              State("MountGallop", {{"StateType", 2}, {"driveTypeList", 3}, {"StateLabel", 7}}),
              // An attacking state: its range track makes it one.
              State("Shoot", {{"navigationActionList", 15}}, {Track("Range", {Ev(0, 1000)})})});
        TypeIndexMap::Instance().ResetForTest();
        World::RegisterBuiltinTypeIndices();
        new PlayerController(&player);
        new AchievementManager();
        player.definition = &definition;
        player.InitStateMachine(registry.GetMachine(0));
        player.DamageReceiver::owner = &player;
        player.maxHealth = player.health = FullHealth;
        player.facingDir = {0.0f, -1.0f, 0.0f};
        // Melee from behind kills into MeleeBackDie, a shot from the front into ShotFrontDie.
        HitPart part;
        part.damageFactor = 1.0f;
        part.reactions[5] = 30;
        part.reactions[8] = 31;
        player.parts.push_back(part);
        player.lastHitPart = 0;
        player.capsuleBody =
            std::make_unique<CollisionBody>(0, 0x20000, Vec3{}, Quat{}, Vec3{0.4f, 0.4f, 0.9f});
        world.AddObject(player.capsuleBody.get());
        GoTo("Idle");

        npcDefinition.maxHealth = 50.0f;
        attacker.definition = &npcDefinition;
        attacker.InitStateMachine(registry.GetMachine(0));
        attacker.SetState(Index("Idle"), true);
        focusCalls.clear();
        hintTicker = HintTicker();
        ticker = &hintTicker;
        padTouchHeld = false;
        Player::hooks.setFocusTarget = [](Entity* target) { focusCalls.push_back(target); };
        Player::hooks.hintTicker = [] { return ticker; };
        Player::hooks.attackHeldOnPadTouch = [] { return padTouchHeld; };
    }
    void TearDown() override {
        Player::hooks.setFocusTarget = nullptr;
        Player::hooks.hintTicker = nullptr;
        Player::hooks.attackHeldOnPadTouch = nullptr;
        if (player.capsuleBody) world.RemoveObject(player.capsuleBody.get());
        player.AllocateSlots(0);
        AchievementManager::DestroyInstance();
        DestroyPlayerController();
        ActorStateTest::TearDown();
    }
    void GoTo(const char* state) {
        player.forceStateChange = true;
        player.SetState(Index(state), true);
        player.forceStateChange = false;
    }
    std::string Current() const {
        return player.currentState ? player.currentState->GetData()->name->c_str() : "";
    }
    int InWorld() const {
        const auto& list = world.GetRegisteredObjects();
        return int(std::count(list.begin(), list.end(), player.capsuleBody.get()));
    }
    // The attacker stands behind the player facing the same way, or in front facing it.
    void AttackFrom(bool front) {
        attacker.SetTransform(Vec3{0.0f, front ? -2.0f : 2.0f, 0.0f}, front ? HalfTurn : Quat{},
                              Vec3{1.0f, 1.0f, 1.0f});
        ASSERT_NE(attacker.GetTransform(), nullptr);
    }
    // The attacker's hit: melee or a projectile's, once or per second.
    void Strike(bool front, float amount, bool perSecond, bool projectile) {
        AttackFrom(front);
        Damage& d = Blow(amount);
        d.DamagePerSecond = perSecond;
        d.sourceProjectile = projectile ? &shot : nullptr;
        player.OnDamage(&attacker, d, nullptr);
    }
    Damage& Blow(float amount) {
        Damage& d = blows.emplace_back();
        d.Kinetic = amount;
        d.hitId = -1;
        return d;
    }

    CollisionWorld world;
    PlayerDef definition;
    NPCDef npcDefinition;
    Player player;
    Attacker attacker;
    HintTicker hintTicker;
    Projectile shot;
    std::deque<Damage> blows;
};

TEST_F(PlayerDamageTest, AHitThatLeavesThePlayerAlivePlaysTheReactionOfItsKind) {
    TestActor horse{Actor::Kind::Vehicle};
    Entity coverObject;
    struct Case {
        const char* what;
        bool front, projectile, perSecond;
        void (*setUp)(Player&, Entity& horse, Entity& cover);
        const char* state;
    } cases[] = {
        {"melee from behind", false, false, false, nullptr, "HitBack"},
        {"melee from the front", true, false, false, nullptr, "HitFront"},
        {"a projectile", true, true, false, nullptr, "Idle"},
        {"damage per second", false, false, true, nullptr, "Idle"},
        {"in cover", false, false, false,
         [](Player& p, Entity&, Entity& c) {
             p.coverSource = &c;
             p.SetMoveMode(Actor::ModeCover);
         },
         "Idle"},
        {"aiming", false, false, false,
         [](Player&, Entity&, Entity&) { PlayerController::GetInstance()->aiming = true; }, "Idle"},
        {"riding", false, false, false, [](Player& p, Entity& h, Entity&) { p.ridden = &h; },
         "Idle"},
        {"dying", false, false, false, [](Player& p, Entity&, Entity&) { p.dying = true; }, "Idle"},
        {"turning to the camera", false, false, false,
         [](Player& p, Entity&, Entity&) {
             p.forceStateChange = true;
             p.PlayAction(2);
             p.forceStateChange = false;
         },
         "CameraTurn"},
    };
    for (const Case& c : cases) {
        GoTo("Idle");
        player.health = FullHealth;
        player.regenAccumMs = 4000;
        if (c.setUp) c.setUp(player, horse, coverObject);
        // Entering an attacking state (the camera turn is one) alerts the others too.
        player.alertCalls = 0;
        Strike(c.front, 10.0f, c.perSecond, c.projectile);

        EXPECT_EQ(Current(), c.state) << c.what;
        EXPECT_LT(player.health, FullHealth) << c.what;
        EXPECT_EQ(player.regenAccumMs, 0) << c.what;
        EXPECT_FALSE(player.dead) << c.what;
        EXPECT_EQ(player.alertCalls, 1) << c.what;
        EXPECT_EQ(player.lastAlertAttack, Actor::AlertHit) << c.what;
        EXPECT_EQ(player.lastAlertLoud, c.projectile) << c.what;
        EXPECT_TRUE(focusCalls.empty()) << c.what;

        player.coverSource = nullptr;
        player.SetMoveMode(Actor::ModeGround);
        PlayerController::GetInstance()->aiming = false;
        player.ridden = nullptr;
        player.dying = false;
    }
}

TEST_F(PlayerDamageTest, AKillingHitChoosesTheDeathFromTheMountTheHitPartOrTheCollection) {
    TestActor horse{Actor::Kind::Vehicle};
    struct Case {
        const char* what;
        bool front, projectile, perSecond, riding, withPart;
        const char* state;
        int32_t deathTimerMs; // 3000 for the death sequence
        bool rams = false;
        const char* mountState = "MountWalk";
    } cases[] = {
        // Melee from behind: the blow's reaction, then the part's kill state and the sequence.
        {"melee kill state", false, false, false, false, true, "MeleeBackDie", 3000},
        {"shot kill state", true, true, false, false, true, "ShotFrontDie", 3000},
        // The saddle's fall whatever the part says.
        {"in the saddle", false, false, false, true, true, "SaddleFall", 3000},
        // No kill state of the part: a hit that reacts enters the collection's death state.
        {"melee, no part", true, false, false, false, false, "Death", 0},
        // One that does not react runs the death sequence where it stands, kill state or not.
        {"per second, no part", true, false, true, false, false, "Idle", 3000},
        {"per second, with a part", false, false, true, false, true, "Idle", 3000},
        // A mount whose drive type has no fall: the collection's death.
        {"no fall for the mount", false, false, false, true, true, "Death", 0, false,
         "MountGallop"},
        // A running attacker throws the player, and the throw is the only reaction.
        {"rammed", false, false, false, false, true, "Thrown", 3000, true},
    };
    for (const Case& c : cases) {
        player.dying = player.dead = false;
        GoTo("Idle");
        player.deathTimerMs = 0;
        player.hideAfterDeathActive = true;
        player.health = 5.0f;
        player.regenAccumMs = 4000;
        player.lastHitPart = c.withPart ? 0 : -1;
        player.ridden = c.riding ? &horse : nullptr;
        // The mount's drive type is read from its state.
        horse.currentState = player.GetStateDef(Index(c.mountState));
        if (InWorld() == 0) world.AddObject(player.capsuleBody.get());
        focusCalls.clear();
        attacker.SetState(Index(c.rams ? "Run" : "Idle"), true);
        ASSERT_EQ(attacker.stateIndex, Index(c.rams ? "Run" : "Idle")) << c.what;
        Strike(c.front, 10000.0f, c.perSecond, c.projectile);

        EXPECT_EQ(Current(), c.state) << c.what;
        EXPECT_EQ(player.deathTimerMs, c.deathTimerMs) << c.what;
        EXPECT_EQ(player.health, 0.0f) << c.what;
        // The death stays at the dying stage; the body is never hidden; it leaves the world.
        EXPECT_TRUE(player.dying) << c.what;
        EXPECT_FALSE(player.dead) << c.what;
        EXPECT_FALSE(player.hideAfterDeathActive) << c.what;
        EXPECT_EQ(InWorld(), 0) << c.what;
        EXPECT_EQ(player.regenAccumMs, 0) << c.what;
        // Die clears the focus, then the killer takes it.
        EXPECT_EQ(focusCalls, (std::vector<Entity*>{nullptr, &attacker})) << c.what;
    }
    player.ridden = nullptr;
}

TEST_F(PlayerDamageTest, AHitOnAPlayerWithoutHealthHurtsAndKillsNoMore) {
    player.health = 0.0f;
    AttackFrom(false);
    Damage& d = Blow(50.0f);
    player.OnDamage(&attacker, d, nullptr);
    EXPECT_EQ(Current(), "HitBack"); // the blow still reacts
    EXPECT_FALSE(player.dying);
    EXPECT_EQ(player.alertCalls, 1);
    EXPECT_TRUE(focusCalls.empty());
    EXPECT_EQ(InWorld(), 1);
}

TEST_F(PlayerDamageTest, AnNpcThatKillsWithinAMinuteOfTheNextHintBecomesItsSubject) {
    TestActor mount{Actor::Kind::Vehicle};
    mount.definition = &npcDefinition;
    struct Case {
        const char* what;
        Entity* killer;
        int32_t playedMs; // since the ticker began
        bool subject;
    } cases[] = {
        {"an npc with 60000 ms to the next hint", &attacker, 30000, false},
        {"an npc with 59999 ms to the next hint", &attacker, 30001, true},
        // Long after the level began, the same minute before each hint still counts.
        {"an npc a minute before the fourth hint", &attacker, 3 * 90000 + 30001, true},
        {"an npc just after the fourth hint", &attacker, 3 * 90000 + 1000, false},
        {"a vehicle", &mount, 89000, false},
        {"no attacker", nullptr, 89000, false},
    };
    for (const Case& c : cases) {
        hintTicker = HintTicker();
        for (int32_t left = c.playedMs; left > 0; left -= 1000)
            hintTicker.Update(std::min(left, 1000));
        player.dying = player.dead = false;
        GoTo("Idle");
        player.health = 5.0f;
        Damage& d = Blow(50.0f);
        player.OnDamage(c.killer, d, nullptr);
        ASSERT_TRUE(player.dying) << c.what;
        EXPECT_EQ(hintTicker.GetSubject(), c.subject ? &npcDefinition : nullptr) << c.what;
    }
    // Without the gameplay state's ticker the death still happens.
    ticker = nullptr;
    player.dying = false;
    player.health = 5.0f;
    Damage& d = Blow(50.0f);
    player.OnDamage(&attacker, d, nullptr);
    EXPECT_TRUE(player.dying);
}

TEST_F(PlayerDamageTest, ReviveBringsThePlayerBackWithOnePointOfHealthAtMost) {
    struct Case {
        float maximum, health;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {FullHealth, 1.0f}, {0.0f, 0.0f}};
    PlayerController& hud = *PlayerController::GetInstance();
    for (const Case& c : cases) {
        player.maxHealth = c.maximum;
        player.health = 0.0f;
        player.Die(Actor::DieByState);
        ASSERT_EQ(Current(), "Death");
        ASSERT_EQ(InWorld(), 0);
        player.pendingDeath = true;
        player.randomSoundsMuted = true;
        SceneNode dummy;
        player.mountDummy = &dummy;
        hud.healthGaugeAnimMs = 0;

        player.Revive();
        EXPECT_EQ(player.health, c.health) << c.maximum;
        EXPECT_EQ(player.maxHealth, c.maximum) << c.maximum; // not the definition's
        EXPECT_EQ(hud.healthGaugeAnimMs, 0) << c.maximum;    // no gauge animation
        EXPECT_FALSE(player.dying || player.dead || player.pendingDeath) << c.maximum;
        EXPECT_FALSE(player.forceStateChange) << c.maximum;
        EXPECT_EQ(Current(), "Idle") << c.maximum;
        EXPECT_EQ(InWorld(), 1) << c.maximum;
        EXPECT_FALSE(player.randomSoundsMuted) << c.maximum;
        EXPECT_EQ(player.mountDummy, nullptr) << c.maximum;
    }
    // A second revive keeps the body registered once.
    player.Revive();
    EXPECT_EQ(InWorld(), 1);
}

TEST_F(PlayerDamageTest, AnAttackPutsThePlayerInCombatUnlessItTurnsToTheCameraOrThePadHoldsIt) {
    std::deque<WeaponDef> weapons(2);
    weapons[0].weaponType = 1; // a firearm
    weapons[1].weaponType = 0; // a swing
    struct Case {
        const char* what;
        int32_t weapon;
        const char* state;
        bool padHeld;
        bool combat, loud;
    } cases[] = {
        {"firearm", 0, "Idle", false, true, true},
        {"swing", 1, "Idle", false, true, false},
        {"turning to the camera", 0, "CameraTurn", false, false, true},
        {"held on the pad", 0, "Idle", true, false, true},
    };
    player.AllocateSlots(2);
    player.SetWeapon(0, &weapons[0]);
    player.SetWeapon(1, &weapons[1]);
    for (const Case& c : cases) {
        player.SelectWeapon(c.weapon, false, false);
        GoTo(c.state);
        player.inCombat = false;
        player.combatTimerMs = 0;
        player.attackSpeedCalls = 0;
        padTouchHeld = c.padHeld;
        player.SyncAttackAnimSpeed();
        EXPECT_EQ(player.inCombat, c.combat) << c.what;
        EXPECT_EQ(player.combatTimerMs, c.combat ? Player::CombatDurationMs : 0) << c.what;
        EXPECT_EQ(player.attackSpeedCalls, c.combat ? 1 : 0) << c.what;
        // The others hear every attack; a firearm loudly.
        EXPECT_EQ(player.lastAlertAttack, Actor::AlertAttack) << c.what;
        EXPECT_EQ(player.lastAlertLoud, c.loud) << c.what;
    }
}

TEST_F(PlayerDamageTest, EnteringAnAttackingStateIsThePlayersAttack) {
    player.SetHolstered(false);
    player.inCombat = false;
    player.attackSpeedCalls = 0;
    GoTo("Shoot");
    EXPECT_TRUE(player.inCombat);
    EXPECT_EQ(player.combatTimerMs, Player::CombatDurationMs);
    EXPECT_EQ(player.attackSpeedCalls, 1);
    EXPECT_EQ(player.lastAlertAttack, Actor::AlertAttack);
}

TEST_F(PlayerDamageTest, TheTenThousandthMissedShotUnlocksTheAchievementOnce) {
    AchievementManager& achievements = *AchievementManager::GetInstance();
    achievements.missedShots = 9998;
    player.OnShotMissed();
    EXPECT_FALSE(achievements.IsUnlocked(Player::MissedShotsAchievement));
    EXPECT_TRUE(achievements.statsChanged);
    EXPECT_EQ(achievements.statsCountdown, AchievementManager::StatsSaveCountdown);
    player.OnShotMissed();
    EXPECT_EQ(achievements.missedShots, 10000);
    EXPECT_TRUE(achievements.IsUnlocked(Player::MissedShotsAchievement));

    // Only the count of exactly 10000 unlocks: a fresh record past it does not.
    AchievementManager::DestroyInstance();
    AchievementManager& fresh = *new AchievementManager();
    fresh.missedShots = 10000;
    player.OnShotMissed();
    EXPECT_EQ(fresh.missedShots, 10001);
    EXPECT_FALSE(fresh.IsUnlocked(Player::MissedShotsAchievement));
    // The counter stops at its limit rather than wrapping.
    fresh.missedShots = std::numeric_limits<int32_t>::max();
    player.OnShotMissed();
    EXPECT_EQ(fresh.missedShots, std::numeric_limits<int32_t>::max());

    // Without the manager nothing is counted and nothing breaks.
    AchievementManager::DestroyInstance();
    player.OnShotMissed();
    new AchievementManager();
}

class WeaponEstimateTest : public PlayerDamageTest {
protected:
    WeaponDef& Firearm(int32_t primaryMs, int32_t secondaryMs, float direct, float splash = 0.0f,
                       int32_t bullets = 1) {
        projectiles.emplace_back();
        projectileDef& p = projectiles.back();
        p.damage = std::make_unique<Damage>();
        p.damage->Kinetic = direct;
        if (splash > 0.0f) {
            p.splashDamage = std::make_unique<Damage>();
            p.splashDamage->Heat = splash;
        }
        weapons.emplace_back();
        WeaponDef& w = weapons.back();
        w.weaponType = 1;
        w.primaryProjectile = &p;
        w.primaryFirePeriodMs = primaryMs;
        w.secondaryFirePeriodMs = secondaryMs;
        w.primaryBulletNumber = bullets;
        std::fill(std::begin(w.extraDamage), std::end(w.extraDamage), 1.0f);
        return w;
    }
    void Hold(WeaponDef& w, int32_t damageLevel = 0, int32_t rateLevel = 0) {
        player.AllocateSlots(1);
        player.SetWeapon(0, &w);
        player.SelectWeapon(0, false, false);
        player.GetSlot(0)->damageLevel = damageLevel;
        player.GetSlot(0)->rateLevel = rateLevel;
    }
    std::deque<projectileDef> projectiles;
    std::deque<WeaponDef> weapons;
};

TEST_F(WeaponEstimateTest, AFirearmsEstimateIsItsDamagePerSecondPerVictimClass) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    // The class factors are 1, 0.5 and 2; they scale the direct damage, not the splash.
    struct Case {
        const char* what;
        int32_t primaryMs, secondaryMs;
        float direct, splash;
        int32_t bullets, damageLevel, rateLevel;
        float expected[3];
    } cases[] = {
        {"500 ms, damage 10", 500, 500, 10.0f, 0.0f, 1, 0, 0, {20.0f, 10.0f, 40.0f}},
        {"the mean of the periods", 400, 600, 10.0f, 0.0f, 1, 0, 0, {20.0f, 10.0f, 40.0f}},
        {"two bullets and a splash", 500, 500, 10.0f, 5.0f, 2, 0, 0, {50.0f, 30.0f, 90.0f}},
        {"damage upgrade 10 percent", 500, 500, 10.0f, 0.0f, 1, 1, 0, {22.0f, 11.0f, 44.0f}},
        {"rate upgrade halves the period", 500, 500, 10.0f, 0.0f, 1, 0, 1, {40.0f, 20.0f, 80.0f}},
        // No fire period: no figure rather than an endless one.
        {"period 0", 0, 0, 10.0f, 0.0f, 1, 0, 0, {0.0f, 0.0f, 0.0f}},
        {"negative period", -500, -500, 10.0f, 0.0f, 1, 0, 0, {0.0f, 0.0f, 0.0f}},
        // A rate upgrade of 200 percent takes the period below 0.
        {"period upgraded below 0", 500, 500, 10.0f, 0.0f, 1, 0, 2, {0.0f, 0.0f, 0.0f}},
        {"periods whose sum overflows", Max, Max, 1e6f, 0.0f, 1, 0, 0, {0.466f, 0.233f, 0.931f}},
    };
    for (const Case& c : cases) {
        WeaponDef& w = Firearm(c.primaryMs, c.secondaryMs, c.direct, c.splash, c.bullets);
        w.upgradeValue[WeaponDef::UpgradeDamage][0] = 10;
        w.upgradeValue[WeaponDef::UpgradeRate][0] = 50;
        w.upgradeValue[WeaponDef::UpgradeRate][1] = 200;
        w.extraDamage[1] = 0.5f;
        w.extraDamage[2] = 2.0f;
        Hold(w, c.damageLevel, c.rateLevel);
        player.ComputeWeaponDamage();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(player.weaponDamageEstimate[i], c.expected[i], 1e-3f) << c.what << i;
    }
}

TEST_F(WeaponEstimateTest, AMeleeEstimateAveragesTheFourBlowsOfACombo) {
    weapons.emplace_back();
    WeaponDef& w = weapons.back();
    w.weaponType = 0;
    w.damage = std::make_unique<Damage>();
    w.damage->Kinetic = 6.0f;
    w.damage->Piercing = 4.0f;
    w.damage->hitFactor = 7.0f; // a combo's own factor, not read
    w.specialDamage = std::make_unique<Damage>();
    w.specialDamage->Blast = 10.0f;
    w.specialDamage->attackerFactor = 2.0f;
    w.damageInc = 0.5f;
    w.extraDamage[0] = 1.0f;
    w.extraDamage[1] = 2.0f;
    w.upgradeValue[WeaponDef::UpgradeDamage][1] = 20;
    Hold(w);
    player.ComputeWeaponDamage();
    // Blows of 10, 15 and 20, and the special 20: 65 / 4.
    EXPECT_NEAR(player.weaponDamageEstimate[0], 16.25f, 1e-4f);
    EXPECT_NEAR(player.weaponDamageEstimate[1], 32.5f, 1e-4f);
    EXPECT_EQ(player.weaponDamageEstimate[2], 0.0f);
    // The weapon's damage records stay as the hits need them.
    EXPECT_EQ(w.damage->hitFactor, 7.0f);
    EXPECT_EQ(w.specialDamage->hitFactor, 1.0f);
    // Upgrade level 2 adds its 20 percent to every blow.
    player.GetSlot(0)->damageLevel = 2;
    player.ComputeWeaponDamage();
    EXPECT_NEAR(player.weaponDamageEstimate[0], 19.5f, 1e-4f);
}

TEST_F(WeaponEstimateTest, NoWeaponOrNoProjectileClearsTheEstimate) {
    WeaponDef& w = Firearm(500, 500, 10.0f);
    Hold(w);
    player.ComputeWeaponDamage();
    ASSERT_GT(player.weaponDamageEstimate[0], 0.0f);
    w.primaryProjectile = nullptr;
    player.ComputeWeaponDamage();
    EXPECT_EQ(player.weaponDamageEstimate[0], 0.0f);
    w.primaryProjectile = &projectiles.back();
    player.ComputeWeaponDamage();
    player.AllocateSlots(0);
    player.ComputeWeaponDamage();
    EXPECT_EQ(player.weaponDamageEstimate[0], 0.0f);
}

} // namespace
