// The NPC's hits (friendly fire, hurt reactions), its kill reward, the expected damage of its
// weapon, its hostility toward the player, and taking it out of play.
#include "engine/core/TextTable.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/combat/Damage.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/game/ai/NpcAiFixture.h"
#include "tests/support/TempDir.h"
#include "tools/lib/TextPackWriter.h"

#include "gui/hud/Minimap.h"
#include "gui/menus/Popup.h"
#include "tests/support/InstalledGameScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using npc_ai::Guard;

// With this maximum, hit amounts read as percentages: a blow of 10 wounds and one of 1000 kills.
constexpr float FullHealth = 100.0f;

// Gives the tests a victim at the origin and a second NPC 3 away, and records rewards instead of
// showing them. Tests strike through OnDamage with a record from Blow, or call a single step such
// as GiveKillReward directly, and then read the victim's state and the floated and events lists.
class NpcDeathTest : public npc_ai::NpcAiTest {
protected:
    void SetUp() override {
        victim = &Add(Vec3{0.0f, 0.0f, 0.0f});
        victim->InitDamage(FullHealth, 1, victim);
        other = &Add(Vec3{3.0f, 0.0f, 0.0f});
        // The lists are static and outlive each test, so they are emptied before the hooks can add
        // to them.
        floated.clear();
        events.clear();
        Npc::rewardHooks.floatText = [](const std::string& text, const Vec3&, int32_t style) {
            floated.push_back({text, style});
        };
        Npc::rewardHooks.sendKillEvent = [](int32_t type, int32_t money, int32_t xp, int32_t level,
                                            int32_t context) {
            events.push_back({type, money, xp, level, context});
        };
    }
    // The hooks are static too; left in place they would go on recording in later tests.
    void TearDown() override { Npc::rewardHooks = {}; }

    // The records live in a deque, so a returned reference stays valid when later blows are added.
    // A set sourceProjectile is what makes the blow count as a projectile hit.
    Damage& Blow(float amount, bool projectile) {
        Damage& d = blows.emplace_back();
        d.Kinetic = amount;
        d.hitId = -1;
        d.sourceProjectile = projectile ? &shot : nullptr;
        return d;
    }
    // Goes through a real pack file, written to the temporary directory and loaded back. Loading
    // again replaces the formats, which lets a test try several in turn.
    void LoadTexts(const std::string& money, const std::string& xp) {
        TextPackWriter pack(1);
        pack.SetText(0, Npc::MoneyText, money);
        pack.SetText(0, Npc::ExperienceText, xp);
        ASSERT_TRUE(pack.Save(dir.File("texts")));
        texts.SetPackName(PooledString(dir.File("texts").c_str()));
        ASSERT_TRUE(texts.Load(0));
    }

    struct Floated {
        std::string text;
        int32_t style;
    };
    struct Event {
        int32_t type, money, xp, level, context;
    };
    // Static because the hook lambdas capture nothing and can reach only static data.
    static inline std::vector<Floated> floated;
    static inline std::vector<Event> events;

    Guard* victim = nullptr;
    Guard* other = nullptr;
    Projectile shot;
    std::deque<Damage> blows;
    TempDir dir;
    TextTable texts;
};

TEST_F(NpcDeathTest, FriendlyFireDecidesWhetherAHitCountsAndAngersTheNpc) {
    struct Case {
        const char* name;
        bool byPlayer;
        bool friendFire;
        bool projectile;
        bool counts;
        bool remembers;
    };
    // The last two columns are separate results: counts means that health was lost, remembers that
    // the attacker became the victim's threat.
    const Case cases[] = {
        {"player, not a friend", true, false, false, true, true},
        // The player object's hits count on a friend but do not anger it.
        {"player, friend", true, true, false, true, false},
        // A projectile counts whoever fired it.
        {"npc friend, projectile", false, true, true, true, false},
        // A friend's melee hits do not count.
        {"npc friend, melee", false, true, false, false, false},
        {"npc enemy, melee", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same victim takes every blow, so health, threat, the friendly hit flag and the
        // relations are put back before each case.
        victim->health = FullHealth;
        victim->threat = nullptr;
        victim->hitByFriendlyPlayer = 0;
        victim->def.relations.Reset(0);
        Actor* attacker = c.byPlayer ? static_cast<Actor*>(hero.get()) : other;
        // The two definitions have different types, so both sides are cast to their common base.
        // The index found here is the attacker's, which is how the victim's table is looked up.
        const CharacterDef* theirs =
            c.byPlayer ? static_cast<const CharacterDef*>(&hero->def) : &other->def;
        if (c.friendFire)
            victim->def.relations.Mark(theirs->GetDefinitionIndex(), RelationTable::FriendFire);
        victim->OnDamage(attacker, Blow(10.0f, c.projectile), nullptr);
        EXPECT_EQ(victim->health < FullHealth, c.counts);
        EXPECT_EQ(victim->threat == attacker, c.remembers);
        // Only a friendly player sets this flag; a hit by a friendly NPC leaves it clear.
        EXPECT_EQ(victim->WasHitByFriendlyPlayer(), c.byPlayer && c.friendFire);
    }
}

// Either condition is enough, and the two treat the threshold differently. Losing exactly 25 of
// 100 reacts, as the share lost may equal 0.25, while having exactly 25 left does not, as the
// share left must be below it. Losing 10 reacts with 20 left but not with 50.
TEST_F(NpcDeathTest, AHurtReactionNeedsABigHitOrLittleHealthLeft) {
    struct Case {
        float lost, after;
        bool reacts;
    };
    // Fractions of the maximum, with 0.25 as the definition's threshold.
    const Case cases[] = {{30.0f, 70.0f, true},
                          {10.0f, 20.0f, true},
                          {10.0f, 50.0f, false},
                          {25.0f, 75.0f, true},
                          {10.0f, 25.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Npc::WantsHurtReaction(0.25f, c.lost, c.after, FullHealth), c.reacts)
            << c.lost << " lost, " << c.after << " left";
    // A maximum of zero allows no fractions and gives no reaction.
    EXPECT_FALSE(Npc::WantsHurtReaction(0.25f, 10.0f, 0.0f, 0.0f));
}

TEST_F(NpcDeathTest, AHitLowersThreatAndCourageByTheHealthLost) {
    victim->maxCourage = victim->courage = 50.0f;
    victim->def.courageLoss = 1.0f;
    victim->OnDamage(other, Blow(10.0f, false), nullptr);
    // The loss is measured instead of taken as the blow's 10, so the checks hold whatever scaling
    // OnDamage applies.
    const float lost = FullHealth - victim->health;
    ASSERT_GT(lost, 0.0f);
    // FindThreat gives a negative index for an unknown attacker, so this check must come before
    // the list is indexed.
    ASSERT_GE(victim->FindThreat(other), 0);
    EXPECT_FLOAT_EQ(victim->threats[size_t(victim->FindThreat(other))].value, lost);
    // Courage falls by the whole part of the loss, at a courageLoss of 1: a loss of 10.7 would
    // take 10 and leave 40.
    EXPECT_FLOAT_EQ(victim->courage, 50.0f - float(int32_t(lost)));
}

TEST_F(NpcDeathTest, AKillPaysCoinsAndExperienceWithTheirTexts) {
    LoadTexts("+%d $", "%d XP");
    victim->def.numSouls = 10;
    victim->def.headshotMultMoney = 1.5f;
    victim->def.experience = 20;
    // No blow is struck here, so the headshot is set by hand. It raises the money, 10 x 1.5 = 15,
    // but leaves the experience at 20.
    victim->killedByHeadshot = true;
    EXPECT_EQ(victim->KillMoney(), 15);
    victim->GiveKillReward();
    // The money text comes first and the experience text second, each with its own style.
    ASSERT_EQ(floated.size(), 2u);
    EXPECT_EQ(floated[0].text, "+15 $");
    EXPECT_EQ(floated[0].style, 4);
    EXPECT_EQ(floated[1].text, "20 XP");
    EXPECT_EQ(floated[1].style, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Npc::KillEventType);
    EXPECT_EQ(events[0].money, 15);
    EXPECT_EQ(events[0].xp, 20);
    EXPECT_EQ(events[0].context, 14670);
}

TEST_F(NpcDeathTest, NoSoulsGiveNoMoneyAndNoExperienceShowsNoText) {
    LoadTexts("+%d $", "%d XP");
    victim->def.numSouls = 0;
    victim->def.experience = 0;
    victim->GiveKillReward();
    EXPECT_TRUE(floated.empty());
    // The event still goes out, with the zeros left for the queue to skip.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].money, 0);
    EXPECT_EQ(events[0].xp, 0);
}

TEST_F(NpcDeathTest, ARewardTextThatIsNoIntegerFormatShowsTheBareNumber) {
    // Each of these would make a printf style call misbehave with one integer: %s would read it as
    // a pointer, the second %d has no argument, %n writes through a pointer, and the width of 1000
    // asks for a huge text.
    for (const char* format : {"%s coins", "%d of %d", "%n", "%1000d"}) {
        LoadTexts(format, "%d XP");
        EXPECT_EQ(Npc::RewardText(Npc::MoneyText, 15), "15") << format;
    }
    LoadTexts("%3d", "XP %d%%");
    // The width of 3 is accepted and pads the 7 with two spaces; in the other text %% becomes a
    // single percent sign.
    EXPECT_EQ(Npc::RewardText(Npc::MoneyText, 7), "  7");
    EXPECT_EQ(Npc::RewardText(Npc::ExperienceText, 7), "XP 7%");
}

// Arms the victim with a firearm whose figures are easy to follow: 2 bullets x 0.5 x 10 make 10
// damage a shot before the victim's own factor. The other weapon kinds are tested by changing the
// same gun.
class WeaponDamageTest : public NpcDeathTest {
protected:
    void SetUp() override {
        // The base step has to come first, since it creates the victim that is armed below.
        NpcDeathTest::SetUp();
        gun.weaponType = 1;
        gun.primaryProjectile = &bullet;
        gun.primaryBulletNumber = 2;
        gun.extraDamage[0] = 0.5f;
        gun.freeShootBurstMin = 1;
        gun.freeShootBurstMax = 4; // 1 + 4 / 2 = 3 shots
        bullet.damage = std::make_unique<Damage>();
        bullet.damage->Kinetic = 10.0f;
        victim->def.aimingChance = 0.0f;
        victim->def.freeShootDelayMin = 500;
        victim->def.freeShootDelayMax = 1001; // 500 + 1001 / 2 = 1000 ms
        victim->def.damageMult = 2.0f;
        victim->currentWeapon = &gun;
    }
    WeaponDef gun;
    projectileDef bullet;
};

TEST_F(WeaponDamageTest, AFirearmGivesRateTimesBulletsTimesItsScaledDamage) {
    // The factor is asked of the definition, so the expected values do not depend on how it is
    // worked out from damageMult.
    const float factor = victim->def.GetDamageMultiplier();
    victim->ComputeWeaponDamage();
    // 999.99994 / 1000 x 3 shots x (2 bullets x 0.5 x 10 x factor).
    EXPECT_NEAR(victim->weaponDamage, 0.99999994f * 3.0f * 10.0f * factor, 1e-3f);
    // The weapon's own damage record keeps its factor for the shots it fires.
    EXPECT_FLOAT_EQ(bullet.damage->attackerFactor, 1.0f);
    // Computing twice must give the same result. A factor left behind in the shared damage record
    // would be applied again here and would also strengthen real shots.
    victim->ComputeWeaponDamage();
    EXPECT_NEAR(victim->weaponDamage, 0.99999994f * 3.0f * 10.0f * factor, 1e-3f);
}

TEST_F(WeaponDamageTest, NoDelayNoWeaponOrNoProjectileGiveNothing) {
    victim->def.freeShootDelayMin = 0;
    victim->def.freeShootDelayMax = 1; // 0 + 1 / 2 = 0 ms
    // Starting from 5 shows that the zero is written and not merely left over.
    victim->weaponDamage = 5.0f;
    victim->ComputeWeaponDamage();
    EXPECT_EQ(victim->weaponDamage, 0.0f);
    victim->def.freeShootDelayMax = 1001;
    gun.primaryProjectile = nullptr;
    victim->ComputeWeaponDamage();
    EXPECT_EQ(victim->weaponDamage, 0.0f);
    victim->currentWeapon = nullptr;
    victim->ComputeWeaponDamage();
    EXPECT_EQ(victim->weaponDamage, 0.0f);
}

TEST_F(WeaponDamageTest, ALaserAndAStrikeWithRangesUseTheirOwnDamage) {
    const float factor = victim->def.GetDamageMultiplier();
    gun.weaponType = 8;
    gun.laserDamage = std::make_unique<Damage>();
    gun.laserDamage->Energy = 4.0f;
    victim->ComputeWeaponDamage();
    // A laser counts its damage times the factor alone; the 3 shots, the 2 bullets and the 0.5
    // play no part.
    EXPECT_FLOAT_EQ(victim->weaponDamage, 4.0f * factor);
    EXPECT_FLOAT_EQ(gun.laserDamage->attackerFactor, 1.0f);

    gun.weaponType = 0;
    gun.damage = std::make_unique<Damage>();
    gun.damage->Kinetic = 6.0f;
    gun.rangeSelectors.resize(2);
    gun.rangeSelectors[0].damage = std::make_unique<Damage>();
    gun.rangeSelectors[0].damage->Kinetic = 2.0f;
    // The second entry has no damage of its own: the weapon's counts.
    victim->ComputeWeaponDamage();
    // A strike takes the mean over its ranges: (2 + 6) / 2 = 4, halved by extraDamage to 2, then
    // scaled by the factor.
    EXPECT_FLOAT_EQ(victim->weaponDamage, (2.0f + 6.0f) / 2.0f * 0.5f * factor);
}

TEST_F(NpcDeathTest, HostilityFollowsPreysAlwaysAndTargetsOnlyInCombat) {
    struct Case {
        const char* name;
        uint8_t bits;
        int32_t aiState;
        int32_t dangerAi;
        bool hostile;
    };
    // A prey relation makes the NPC hostile in any of the states tried. A target relation needs
    // danger or route, and danger ai 6 cancels it even in danger, whereas the prey relation holds
    // with danger ai 8.
    const Case cases[] = {
        {"preys, idle", RelationTable::Preys, Npc::AiStateIdle, 0, true},
        {"targets, idle", RelationTable::IncludeToTargets, Npc::AiStateIdle, 0, false},
        {"targets, danger", RelationTable::IncludeToTargets, Npc::AiStateDanger, 0, true},
        {"targets, route", RelationTable::IncludeToTargets, Npc::AiStateRoute, 5, true},
        {"targets, danger ai 6", RelationTable::IncludeToTargets, Npc::AiStateDanger, 6, false},
        {"preys, danger ai 8", RelationTable::Preys, Npc::AiStateDanger, 8, true},
        {"none, danger", 0, Npc::AiStateDanger, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        victim->def.relations.Reset(0);
        victim->def.relations.Mark(hero->def.GetDefinitionIndex(), c.bits);
        victim->def.dangerAi = c.dangerAi;
        victim->ai.state = c.aiState;
        EXPECT_EQ(victim->IsHostile(), c.hostile);
    }
    // In combat without the bits: hostile exactly when its target is of the player's team.
    victim->def.relations.Reset(0);
    victim->ai.state = Npc::AiStateDanger;
    victim->target = other;
    // The state is danger but the target is another NPC, so combat alone does not make it hostile
    // to the player.
    EXPECT_FALSE(victim->IsHostile());
    victim->target = hero.get();
    EXPECT_TRUE(victim->IsHostile());
    victim->def.relations.Mark(hero->def.GetDefinitionIndex(), RelationTable::FriendFire);
    EXPECT_TRUE(victim->HasFriendFireWithPlayer());
}

TEST_F(NpcDeathTest, AHeadshotKillByThePlayerPaysAndRevivingFreesWhatStuckInTheBody) {
    victim->def.numSouls = 10;
    victim->def.headshotMultMoney = 1.5f;
    victim->def.enableAutoAim = true;
    // Two things together make a headshot: the hit part 0 on the victim and headshotEnabled on the
    // blow.
    victim->lastHitPart = 0;
    Damage& kill = Blow(1000.0f, false);
    kill.headshotEnabled = true;
    victim->OnDamage(hero.get(), kill, nullptr);
    ASSERT_TRUE(victim->IsDying() || victim->IsDead());
    EXPECT_TRUE(victim->killedByHeadshot);
    // The kill has side effects that Revive must undo: the head is marked as gone and the AI is
    // off. Both are checked again further down.
    EXPECT_EQ(victim->headIntact, 0);
    EXPECT_FALSE(victim->aiEnabled);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].money, 15);
    // A head hit leaves no death ride.
    EXPECT_EQ(victim->deathRideTimerMs, 0);

    ProjectilePool pool;
    projectileDef arrow;
    arrow.projectileType = Projectile::StraightType;
    Projectile* stuck =
        pool.Fire(other, &arrow, {}, {0.0f, -1.0f, 0.0f}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE(stuck, nullptr);
    // From here the projectile depends on the victim's body. Revive has to give it back to the
    // pool, or it would stay stuck in a character that is alive again.
    stuck->StickTo(victim, victim->GetModel(), nullptr);
    victim->Revive();
    EXPECT_TRUE(stuck->IsFree());
    EXPECT_EQ(victim->headIntact, 1);
    EXPECT_FLOAT_EQ(victim->health, victim->maxHealth);
    EXPECT_FALSE(victim->IsDying() || victim->IsDead());
    EXPECT_TRUE(victim->aiEnabled);
    EXPECT_TRUE(victim->IsAimTargetRegistered());
    EXPECT_TRUE(victim->IsAutoAimTarget());
    // Locals are destroyed in reverse order, so arrow goes before pool. Emptying the pool here
    // happens while the definition still exists.
    pool.ClearAll();
}

TEST_F(NpcDeathTest, AHostileNpcTargetingTheNearPlayerMarksItInDanger) {
    Player player;
    // The world is lent a player that lives only in this test. The hero is put back at the end,
    // and the victim's target cleared, so that neither keeps a pointer to a destroyed object.
    world.SetPlayer(&player);
    victim->ai.state = Npc::AiStateDanger;
    struct Case {
        float distance;
        bool targetsPlayer;
        bool marked;
    } cases[] = {{10.0f, true, true}, {20.0f, true, false}, {10.0f, false, false}};
    // Being near and being the target are both needed: 10 away and targeted marks the player, 20
    // away does not, nor does 10 away when the NPC targets someone else.
    for (const Case& c : cases) {
        player.dangerMarked = false;
        player.dangerMarkMs = 0;
        player.SetTransform({c.distance, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        victim->target = c.targetsPlayer ? static_cast<Actor*>(&player) : other;
        victim->MarkDangerToPlayer();
        EXPECT_EQ(player.dangerMarked, c.marked) << c.distance;
        EXPECT_EQ(player.dangerMarkMs, c.marked ? Npc::DangerMarkMs : 0);
    }
    victim->target = nullptr;
    world.SetPlayer(hero.get());
}

TEST_F(NpcDeathTest, ACorpseWithQuestLootStaysATargetUntilItsLootIsTaken) {
    // Static so that the hook's lambda, which captures nothing, can read it.
    static ItemDef* wanted = nullptr;
    ItemDef badge;
    ItemDef hat;
    wanted = &badge;
    Inventory::questHooks.isItemWanted = [](const ItemDef* item) { return item == wanted; };
    struct Case {
        ItemDef* item;
        uint8_t looted;
        bool target;
    };
    // The badge is wanted, so its corpse is not yet looted and can still be aimed at. The hat is
    // not wanted: that corpse counts as looted at once and leaves the aim targets.
    for (const Case& c : {Case{&badge, 0, true}, Case{&hat, 1, false}}) {
        Guard& corpse = Add(Vec3{5.0f, 0.0f, 0.0f});
        corpse.InitDamage(FullHealth, 1, &corpse);
        auto entry = std::make_unique<ItemLoot>();
        entry->item = c.item;
        entry->chance = 100.0f;
        corpse.def.loot.push_back(std::move(entry));
        // The loot is added to the definition first, so that it is there when the character loads
        // from it.
        corpse.LoadFromTemplate(&corpse.def);
        corpse.OnDamage(other, Blow(1000.0f, false), nullptr);
        ASSERT_TRUE(corpse.IsDying() || corpse.IsDead());
        EXPECT_EQ(corpse.looted, c.looted);
        EXPECT_EQ(corpse.IsAimTargetRegistered(), c.target);
    }
    // The hook compares with an item that is local to this test, so it must not stay installed.
    Inventory::questHooks = {};
}

TEST_F(NpcDeathTest, AKilledMountLeavesItsConvoyAndKeepsItsRider) {
    // Init comes before the group manager is asked for, as the test cannot go on without one.
    world.Init();
    GroupManager* groups = world.GetGroupManager();
    ASSERT_NE(groups, nullptr);
    Vehicle horse;
    groups->AddMember(0, &horse);
    victim->ridden = &horse;
    victim->OnMountKilled();
    EXPECT_FALSE(groups->IsMember(&horse));
    EXPECT_EQ(victim->ridden, &horse) << "the rider stays on for its death ride";
    // The horse is a local, so the rider lets go of it before it is destroyed.
    victim->ridden = nullptr;
}

TEST_F(NpcDeathTest, LootWithoutAnAmmoTypeTakesTheCurrentWeapons) {
    WeaponDef rifle;
    rifle.ammoType = 7;
    victim->currentWeapon = &rifle;
    EXPECT_EQ(victim->GetLootAmmoType(), 7);
    victim->currentWeapon = nullptr;
    // With no weapon the type is drawn at random, so only its range, 0 to 8, can be checked.
    const int32_t random = victim->GetLootAmmoType();
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 8);
}

TEST_F(NpcDeathTest, ADeadCrawlerDropsOffWallsAndCeilingsButStaysOnTheFloor) {
    const Vec3 p{1.0f, 2.0f, 3.0f};
    struct Case {
        Vec3 up, expected;
    };
    // On a ceiling the point drops by 2: z goes from 3 to 1. On a wall it moves 0.5 along the up
    // vector and 0.5 down: with up (0, 0.96, 0.28), y is 2 + 0.48 = 2.48 and z is 3 + 0.14 - 0.5 =
    // 2.64. An up z of 0.3 still counts as floor and leaves the point alone, while 0.28 is already
    // a wall.
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, p},
        {{0.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}},
        {{1.0f, 0.0f, 0.0f}, {1.5f, 2.0f, 2.5f}},
        {{0.0f, 0.96f, 0.28f}, {1.0f, 2.48f, 2.64f}},
        {{0.0f, 0.95f, 0.3f}, p},
    };
    for (const Case& c : cases) {
        const Vec3 to = Npc::FallPoint(p, c.up);
        EXPECT_NEAR(to.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(to.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(to.z, c.expected.z, 1e-5f);
    }
    // Killed upside down on a ceiling: it falls and walks the ground again.
    victim->SetMoveMode(Actor::ModeCrawl);
    // This half turn points the victim's up vector straight down, so the ceiling case applies and
    // z must end at 3 - 2 = 1.
    victim->SetTransform(p, Quat{1.0f, 0.0f, 0.0f, 0.0f}, Vec3{1.0f, 1.0f, 1.0f});
    victim->OnDamage(other, Blow(1000.0f, false), nullptr);
    ASSERT_TRUE(victim->IsDying() || victim->IsDead());
    EXPECT_EQ(victim->GetMoveMode(), Actor::ModeGround);
    EXPECT_NEAR(victim->GetPosition()->z, 1.0f, 1e-5f);
    // No reward for a kill by another NPC.
    EXPECT_TRUE(events.empty());
}

TEST_F(NpcDeathTest, TwoSpawnsGetConsecutiveUniqueNamesAndJoinTheWorld) {
    // The world owns and deletes spawned characters; their definition outlives it.
    static NPCDef spawned;
    auto* first = new Npc();
    auto* second = new Npc();
    first->SpawnAt(&spawned, Vec3{1.0f, 0.0f, 0.0f});
    second->SpawnAt(&spawned, Vec3{2.0f, 0.0f, 0.0f});
    const std::string a = first->GetName()->c_str();
    const std::string b = second->GetName()->c_str();
    const std::string base = "SPAWNEDNPC_ID_";
    // A match at position 0 means that the name starts with the base, which makes it valid to read
    // the rest as a number below.
    ASSERT_EQ(a.rfind(base, 0), 0u) << a;
    ASSERT_EQ(b.rfind(base, 0), 0u) << b;
    // The numbers are compared with each other and not with fixed values, so spawns made earlier
    // do not matter.
    EXPECT_EQ(std::stoi(b.substr(base.size())), std::stoi(a.substr(base.size())) + 1);
    EXPECT_FALSE(first->HasTemplateProperties());
    EXPECT_EQ(std::count(world.characters.begin(), world.characters.end(), second), 1);
    first->Despawn();
    second->Despawn();
}

TEST_F(NpcDeathTest, DespawningPurgesTheNpcFromEveryoneAndItsSpawnSource) {
    ProcTaxiDestination source;
    victim->SetSpawnSource(&source);
    other->SetSpawnSource(&source);
    // Each character given the source adds one user, and each must take itself off again when it
    // despawns.
    EXPECT_EQ(source.userCount, 2);
    other->target = victim;
    other->threat = victim;
    // The other NPC now refers to the victim in three separate places: target, threat and threat
    // list. Despawning has to clear them all, or pointers to a character out of play would remain.
    other->AddThreat(victim, 5.0f);
    ASSERT_TRUE(victim->IsAimTargetRegistered());
    Minimap map;
    map.icons[0].owner = other;
    map.icons[1].owner = victim;
    map.iconCount = 2;

    victim->Despawn();
    // Only the victim's icon goes; the icon of the other NPC stays, still first in the list.
    ASSERT_EQ(map.iconCount, 1);
    EXPECT_EQ(map.icons[0].owner, other);
    EXPECT_EQ(source.userCount, 1);
    // Dropping the source along with the count is what lets a later Despawn leave the count alone.
    EXPECT_EQ(victim->spawnSource, nullptr);
    EXPECT_EQ(other->target, nullptr);
    EXPECT_EQ(other->threat, nullptr);
    EXPECT_LT(other->FindThreat(victim), 0);
    EXPECT_FALSE(victim->IsAimTargetRegistered());
    EXPECT_TRUE(victim->IsDying());

    other->Despawn();
    EXPECT_EQ(source.userCount, 0);
    // Without a source or an attached effect it is still fine.
    other->Despawn();
    EXPECT_EQ(source.userCount, 0);
}

} // namespace

TEST_F(NpcDeathTest, APlayersHitOtherThanAHeadshotKillEndsTheRowOfHeadshots) {
    AchievementManager achievements;
    struct Case {
        const char* what;
        bool byPlayer;
        float amount;
        bool headshot;
        bool rowEnds;
    };
    // A wound by the player ends the row just as a plain kill does. A headshot kill keeps it, and
    // what another NPC does has no effect on it.
    const Case cases[] = {
        {"player, wound", true, 10.0f, false, true},
        {"player, kill", true, 1000.0f, false, true},
        {"player, headshot kill", true, 1000.0f, true, false},
        {"npc, kill", false, 1000.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most cases kill, so each one gets a fresh character.
        Guard& target = Add(Vec3{4.0f, 0.0f, 0.0f});
        target.InitDamage(FullHealth, 1, &target);
        target.lastHitPart = c.headshot ? 0 : -1;
        // The tracker starts each case with a row of 3 and nothing pending, so the outcome depends
        // on this blow alone.
        achievements.headshotsInARow = 3;
        achievements.headshotWindowMs = 0;
        achievements.plainKillPending = false;
        Damage& d = Blow(c.amount, false);
        d.headshotEnabled = c.headshot;
        target.OnDamage(c.byPlayer ? static_cast<Actor*>(hero.get()) : other, d, nullptr);
        EXPECT_EQ(achievements.plainKillPending, c.rowEnds);
        // The check waits for its window, in which a headshot kill would still count.
        achievements.UpdateHeadshotNotice(AchievementManager::HeadshotWindowMs);
        EXPECT_EQ(achievements.headshotsInARow, 3);
        // The whole window has passed and the row still stands; one more millisecond ends it, if a
        // plain hit is pending.
        achievements.UpdateHeadshotNotice(1);
        EXPECT_EQ(achievements.headshotsInARow, c.rowEnds ? 0 : 3);
    }
}

TEST_F(NpcDeathTest, ACorpseGivesItsLootOnceAndOffersASlotForEachItemThatDoesNotFit) {
    static ItemDef* wanted = nullptr;
    ItemDef badge;
    ItemDef brick;
    for (ItemDef* item : {&badge, &brick}) {
        item->itemType = ItemDef::TypePlain;
        // With one item to a stack, every item needs a slot of its own, so free slots and missing
        // slots can be counted directly.
        item->stackSize = 1;
    }
    wanted = &badge;
    Inventory::questHooks.isItemWanted = [](const ItemDef* item) { return item == wanted; };
    Inventory inventory;
    inventory.RegisterItem(&badge);
    inventory.RegisterItem(&brick);
    test_support::InstalledGameScreens screens;
    Popup popup;
    Guard& corpse = Add(Vec3{5.0f, 0.0f, 0.0f});
    corpse.InitDamage(FullHealth, 1, &corpse);
    for (ItemDef* item : {&badge, &brick}) {
        auto entry = std::make_unique<ItemLoot>();
        entry->item = item;
        entry->chance = 100.0f;
        corpse.def.loot.push_back(std::move(entry));
    }
    // The corpse carries one badge and one brick, so it needs two free slots. Only the badge is
    // wanted, which keeps the loot on the body after death.
    corpse.LoadFromTemplate(&corpse.def);

    // A living character only hears its script: its loot stays with it.
    corpse.Interact();
    EXPECT_EQ(inventory.GetItemCount(&badge), 0);
    corpse.OnDamage(other, Blow(1000.0f, false), nullptr);
    ASSERT_TRUE(corpse.IsDying() || corpse.IsDead());
    ASSERT_EQ(corpse.looted, 0);

    // A full bag takes nothing: the popup offers one slot per item left over and will use the
    // corpse again; the corpse keeps its loot for later.
    inventory.SetCapacity(Inventory::StartCapacity);
    // The bag is filled with bricks, so removing one later frees exactly one slot.
    for (int i = 0; i < Inventory::StartCapacity; ++i) inventory.AddItem(&brick, false, false);
    struct Room {
        int32_t freeSlots;
        int32_t offeredSlots;
    };
    // The rounds build on each other. With 0 slots free both items lack room and 2 slots are
    // offered; after one brick is removed, 1 is free and 1 is offered.
    for (const Room& c : {Room{0, 2}, Room{1, 1}}) {
        SCOPED_TRACE(c.freeSlots);
        if (c.freeSlots > 0) inventory.RemoveItem(&brick, c.freeSlots);
        // The callback target of the previous round is cleared, so finding the corpse there below
        // proves that this Interact set it.
        popup.ForgetCallbackTarget(&corpse);
        corpse.Interact();
        // Holds in the second round too, where the badge would fit: the loot is given whole or not
        // at all.
        EXPECT_EQ(inventory.GetItemCount(&badge), 0);
        EXPECT_EQ(popup.GetKind(), Popup::KindItem);
        EXPECT_EQ(popup.GetShownItem(), nullptr);
        EXPECT_EQ(popup.GetCallbackTarget(), &corpse);
        EXPECT_EQ(popup.GetSlotCount(), c.offeredSlots);
        EXPECT_EQ(corpse.looted, 0);
    }

    // With room for both the loot is given whole, with no offer.
    inventory.RemoveItem(&brick, 1);
    popup.ForgetCallbackTarget(&corpse);
    // Counted after the removal, with two slots now free, so the corpse's own brick shows up as
    // exactly one more.
    const int32_t bricks = inventory.GetItemCount(&brick);
    corpse.Interact();
    EXPECT_EQ(inventory.GetItemCount(&badge), 1);
    EXPECT_EQ(inventory.GetItemCount(&brick), bricks + 1);
    EXPECT_EQ(popup.GetCallbackTarget(), nullptr);
    // Handing over the loot does not yet mark the corpse; only a use that finds nothing does.
    EXPECT_EQ(corpse.looted, 0);
    // The next use finds nothing more: no second badge, and the corpse is looted.
    inventory.RemoveItem(&brick, 1);
    // A slot was freed just before, so a second badge would have room; that none arrives shows the
    // loot is gone.
    corpse.Interact();
    EXPECT_EQ(inventory.GetItemCount(&badge), 1);
    EXPECT_EQ(corpse.looted, 1);
    Inventory::questHooks = {};
}
