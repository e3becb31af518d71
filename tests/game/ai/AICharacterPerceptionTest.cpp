/*
 * Runs perception passes on characters placed in a small world and checks what they see, whom they
 * target and how their courage moves. A pass runs when perceptionWait is 0 and then sets a new
 * wait, so tests that need another pass at once write 0 into it first. One pass sorts the visible
 * actors into enemies and allies by the relation tables and the threat entries, then picks a
 * target and sets the courage recovery rate. An unturned character at the origin looks along -y,
 * which is why most actors stand at negative y.
 */
#include "game/ai/AICharacter.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "scene/graph/SceneNode.h"
#include "tests/game/ai/AiCharacterFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace ai_fixture;

namespace {

using PerceptionTest = AiWorld;

TEST_F(PerceptionTest, TheWaitBetweenPassesGrowsWithTheCameraDistanceWithinTheIntRange) {
    NPCDef& def = Definition();
    // The wait never falls below 1 and stops at the largest int. Converting a float beyond the int
    // range is undefined in C++, so 1e30 must be limited before the conversion. A range of 0 gives
    // the limit at 100 units but 1 at 0 units, and a negative range gives 1.
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    struct Case {
        float distance, range;
        int32_t wait;
    } cases[] = {
        {12.0f, 50.0f, 2},    {4.9f, 50.0f, 1},     {0.0f, 50.0f, 1}, {10.0f, 50.0f, 2},
        {1e30f, 50.0f, Most}, {100.0f, 0.0f, Most}, {0.0f, 0.0f, 1},  {5.0f, -50.0f, 1},
    };
    for (const Case& k : cases) {
        TestAi& c = Character(def, {});
        AnimatedModelInstance model(nullptr);
        model.cameraDistance = k.distance;
        c.SetModel(&model);
        c.activationRange = k.range;
        c.UpdatePerception();
        EXPECT_EQ(c.perceptionWait, k.wait) << k.distance << " " << k.range;
        // The model is a local of this loop while the character comes from the fixture, so it is
        // detached before it goes out of scope.
        c.SetModel(nullptr);
    }
}

TEST_F(PerceptionTest, TwelveUnitsFromTheCameraPerceivesEveryThirdFrame) {
    NPCDef& def = Definition();
    NPCDef& enemyDef = Definition();
    def.relations.Mark(enemyDef.GetDefinitionIndex(), RelationTable::Preys);
    TestAi& c = Character(def, {});
    AnimatedModelInstance model(nullptr);
    model.cameraDistance = 12.0f;
    c.SetModel(&model);
    Character(enemyDef, {0.0f, -5.0f, 0.0f});
    std::vector<int> passes;
    for (int frame = 0; frame < 9; ++frame) {
        // No player is placed, so a pass leaves the flag false; still true means the frame was
        // skipped. With a wait of 2, frame 0 perceives, frames 1 and 2 count down and frame 3
        // perceives again.
        c.seesPlayer = true; // every pass clears it
        c.UpdatePerception();
        if (!c.seesPlayer) passes.push_back(frame);
    }
    EXPECT_EQ(passes, (std::vector<int>{0, 3, 6}));
    c.SetModel(nullptr);
}

TEST_F(PerceptionTest, AThreatOfOneFadesOutAfterAbout46SecondsAndTheOthersKeepTheirEntries) {
    NPCDef& def = Definition();
    NPCDef& otherDef = Definition();
    TestAi& c = Character(def, {});
    TestAi& weak = Character(otherDef, {0.0f, -3.0f, 0.0f});
    TestAi& strong = Character(otherDef, {0.0f, -4.0f, 0.0f});
    c.AddThreat(&weak, 0.5f);
    c.AddThreat(&weak, 0.5f); // one entry per attacker
    c.AddThreat(&strong, 50.0f);
    ASSERT_EQ(c.threats.size(), 2u);
    c.UpdatePerception();
    ASSERT_EQ(c.seenEnemies, (std::vector<Actor*>{&weak, &strong}))
        << "neutral characters that attacked count as enemies";
    int frames = 0;
    // The frame limit only ends the loop should the entry never fade. The expected 46 seconds are
    // about 1150 frames of 40 ms.
    while (c.FindThreat(&weak) >= 0 && frames < 5000) {
        c.perceptionWait = 5; // only the fading runs
        c.UpdatePerception();
        ++frames;
    }
    EXPECT_NEAR(float(frames) * 0.04f, 46.0f, 0.5f);
    ASSERT_EQ(c.threats.size(), 1u);
    // The weak attacker stays in seenEnemies, since no pass has rebuilt that list, but its index
    // becomes -1. The strong one's entry moved from 1 to 0 when the weak one was erased, and its
    // index has to follow.
    EXPECT_EQ(c.threats[0].who, &strong);
    // The seen enemies point at their own entries still.
    EXPECT_EQ(c.seenEnemyThreats, (std::vector<int32_t>{-1, 0}));
}

TEST_F(PerceptionTest, SightIsTheDetectionOrTheSightConeAndThePlayerIsNoticed) {
    NPCDef& def = Definition();
    // Detection and sight are separate tests and either one is enough. Detection reaches 5 units
    // in all directions here, so the player 4 units behind is noticed and the one 6 units behind
    // is not. The player at (15, -1) is within sight range but almost at a right angle to the
    // view.
    def.detectionRange = 5.0f;
    def.detectionCos = -1.0f; // all around
    PlayerDef playerDef;
    TestAi& c = Character(def, {});
    struct Case {
        const char* name;
        Vec3 at;
        bool seen;
    } cases[] = {
        {"ahead, in sight range", {0.0f, -15.0f, 0.0f}, true},
        {"ahead, beyond sight", {0.0f, -21.0f, 0.0f}, false},
        {"outside the cone", {15.0f, -1.0f, 0.0f}, false},
        {"behind, detected", {0.0f, 4.0f, 0.0f}, true},
        {"behind, beyond detection", {0.0f, 6.0f, 0.0f}, false},
    };
    for (const Case& k : cases) {
        Actor& player = Other(Actor::Kind::Player, &playerDef, k.at);
        c.perceptionWait = 0;
        c.UpdatePerception();
        EXPECT_EQ(c.seesPlayer, k.seen) << k.name;
        // Also keeps this player from being seen in the cases that follow.
        player.SetHidden(true);
        c.perceptionWait = 0;
        c.UpdatePerception();
        EXPECT_FALSE(c.seesPlayer) << k.name << " hidden";
    }
}

TEST_F(PerceptionTest, TheHeadTurnsTheView) {
    NPCDef& def = Definition();
    PlayerDef playerDef;
    TestAi& c = Character(def, {});
    SceneNode head;
    // The head looks along +x (a quarter turn), tilted: only its heading counts.
    Quat turn = Heading(1.5707964f);
    head.SetRotation(turn);
    c.headNode = &head;
    Other(Actor::Kind::Player, &playerDef, {10.0f, 0.0f, 3.0f});
    c.UpdatePerception();
    EXPECT_TRUE(c.seesPlayer);
    EXPECT_NEAR(c.viewDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(c.viewDirection.z, 0.0f, 1e-5f);
    // Without a head the view comes from the body. The player then stands at a right angle to it,
    // outside the cone.
    c.headNode = nullptr;
    c.perceptionWait = 0;
    c.UpdatePerception();
    EXPECT_FALSE(c.seesPlayer) << "the body faces -y";
}

// A character of definition 0 among characters of definitions 1 (preyed on), 2 (a target),
// 3 (friendly fire), 4 (an ally by the second entry of its list) and 5 (neutral).
class RelationsTest : public AiWorld {
protected:
    RelationsTest()
        : own(Definition()), prey(Definition()), targetDef(Definition()), friendDef(Definition()),
          allyDef(Definition()), neutralDef(Definition()) {
        own.courageRecoverBase = 0.1f;
        own.relations.Mark(prey.GetDefinitionIndex(), RelationTable::Preys);
        own.relations.Mark(targetDef.GetDefinitionIndex(), RelationTable::IncludeToTargets);
        // Carries both flags on purpose of the check below: friendly fire outranks prey, so such a
        // character is ignored.
        own.relations.Mark(friendDef.GetDefinitionIndex(),
                           RelationTable::FriendFire | RelationTable::Preys);
        own.courageAllies.resize(2);
        own.courageAllies[0].bonus = 5.0f; // its own bonus never counts
        // The position in the list links the two sides. Entry 1 of the observer's list marks the
        // ally, so the bonus is read from entry 1 of the ally's own list, 0.25, and not from the
        // observer's.
        own.courageAllies[1].allies.Mark(allyDef.GetDefinitionIndex(), RelationTable::CourageAlly);
        for (NPCDef* d : {&prey, &targetDef, &friendDef, &neutralDef}) d->courageSightMalus = 0.01f;
        allyDef.courageAllies.resize(2);
        allyDef.courageAllies[1].bonus = 0.25f;
    }
    // Members are initialised in the order declared here, which gives the definitions their
    // indices 0 to 5. Changing this order renumbers them.
    NPCDef &own, &prey, &targetDef, &friendDef, &allyDef, &neutralDef;
};

TEST_F(RelationsTest, RelationsSortTheSeenIntoEnemiesAlliesAndTheIgnored) {
    TestAi& c = Character(own, {});
    TestAi& a = Character(prey, {0.0f, -2.0f, 0.0f});
    TestAi& b = Character(targetDef, {0.0f, -3.0f, 0.0f});
    TestAi& f = Character(friendDef, {0.0f, -4.0f, 0.0f});
    TestAi& ally = Character(allyDef, {0.0f, -5.0f, 0.0f});
    TestAi& n = Character(neutralDef, {0.0f, -6.0f, 0.0f});
    // A definition made after the tables were sized reads as no relation.
    NPCDef& late = Definition();
    // Its index lies past the end of the tables marked in the constructor, so the lookup has to
    // check the size before reading.
    Character(late, {0.0f, -7.0f, 0.0f});
    c.AddThreat(&f, 5.0f); // friendly fire ignores even an attacker
    c.UpdatePerception();
    EXPECT_EQ(c.seenEnemies, (std::vector<Actor*>{&a, &b}));
    EXPECT_EQ(c.seenAllies, (std::vector<Actor*>{&ally}));
    // Base, the ally's second bonus, two enemies' malus.
    EXPECT_FLOAT_EQ(c.courageRecoveryRate, 0.1f + 0.25f - 0.02f);
    // The neutral one that attacks becomes an enemy.
    c.AddThreat(&n, 1.0f);
    c.perceptionWait = 0;
    c.UpdatePerception();
    EXPECT_EQ(c.seenEnemies, (std::vector<Actor*>{&a, &b, &n}));
    // The indices run parallel to seenEnemies and point into threats. The friendly one took entry
    // 0 although it is ignored, so the neutral attacker has entry 1; the other two never attacked
    // and get -1.
    EXPECT_EQ(c.seenEnemyThreats, (std::vector<int32_t>{-1, -1, 1}));
}

TEST_F(RelationsTest, AnAllyWhoseListIsShorterGivesNoBonusAndOtherTeamsNoMalus) {
    // The ally is marked at entry 1, which a list of one does not have. It still counts as an ally
    // but adds nothing.
    allyDef.courageAllies.resize(1);
    TestAi& c = Character(own, {});
    Character(allyDef, {0.0f, -5.0f, 0.0f});
    // Vehicles and the player preyed on cost no courage.
    Other(Actor::Kind::Vehicle, &prey, {0.0f, -3.0f, 0.0f});
    Other(Actor::Kind::Player, &prey, {0.0f, -4.0f, 0.0f});
    c.UpdatePerception();
    EXPECT_EQ(c.seenAllies.size(), 1u);
    EXPECT_EQ(c.seenEnemies.size(), 2u);
    // Both seen enemies use a definition with a malus of 0.01, yet the rate stays at its base
    // because neither is of the Npc kind.
    EXPECT_FLOAT_EQ(c.courageRecoveryRate, 0.1f);
}

TEST_F(RelationsTest, TheTargetWeighsNearnessAndThreatAndThePreyBecomesThePreferredTarget) {
    TestAi& c = Character(own, {});
    TestAi& nearTarget = Character(targetDef, {0.0f, -2.0f, 0.0f});
    TestAi& farPrey = Character(prey, {0.0f, -10.0f, 0.0f});
    c.UpdatePerception();
    EXPECT_EQ(c.target, &nearTarget);
    // preferredTarget is set only when the chosen target is prey. The near one is merely included
    // as a target, and the prey in sight behind it does not count.
    EXPECT_EQ(c.preferredTarget, nullptr) << "the best scored is no prey";
    EXPECT_EQ(c.targetPosition.y, -2.0f);
    // A strong threat from the far one outweighs nearness.
    c.AddThreat(&farPrey, 200.0f);
    c.perceptionWait = 0;
    c.UpdatePerception();
    EXPECT_EQ(c.target, &farPrey);
    EXPECT_EQ(c.preferredTarget, &farPrey);
    EXPECT_EQ(c.targetPosition.y, -10.0f);
}

TEST_F(RelationsTest, EqualScoresGoToTheThreatFirstThenWorldOrder) {
    TestAi& c = Character(own, {});
    // Both stand at the same distance and the same angle from the view, so nothing but their order
    // can decide.
    TestAi& first = Character(prey, {3.0f, -3.0f, 0.0f});
    TestAi& second = Character(prey, {-3.0f, -3.0f, 0.0f});
    c.UpdatePerception();
    EXPECT_EQ(c.target, &first);
    // This single pointer is not the threats list: it adds no entry and no score, but moves its
    // actor to the front of seenEnemies, where the first of two equal scores wins.
    c.threat = &second;
    c.perceptionWait = 0;
    c.UpdatePerception();
    EXPECT_EQ(c.seenEnemies, (std::vector<Actor*>{&second, &first}));
    EXPECT_EQ(c.target, &second);
}

TEST_F(RelationsTest, TheTargetStaysUntilItIsDownOrGone) {
    TestAi& c = Character(own, {});
    TestAi& enemy = Character(prey, {0.0f, -3.0f, 0.0f});
    c.UpdatePerception();
    ASSERT_EQ(c.target, &enemy);
    // Out of sight it is kept.
    enemy.Place({0.0f, 50.0f, 0.0f});
    c.perceptionWait = 0;
    c.UpdatePerception();
    EXPECT_TRUE(c.seenEnemies.empty());
    EXPECT_EQ(c.target, &enemy);
    struct Case {
        const char* name;
        bool dying, dead, hidden;
    } cases[] = {{"dying", true, false, false},
                 {"dead", false, true, false},
                 {"hidden", false, false, true}};
    for (const Case& k : cases) {
        // The case before has cleared it. The enemy still stands 50 units away, so no pass can
        // choose it anew, and a null target afterwards comes from dropping it.
        c.target = &enemy;
        enemy.dying = k.dying;
        enemy.dead = k.dead;
        enemy.SetHidden(k.hidden);
        c.perceptionWait = 0;
        c.UpdatePerception();
        EXPECT_EQ(c.target, nullptr) << k.name;
        enemy.dying = enemy.dead = false;
        enemy.SetHidden(false);
    }
}

TEST_F(RelationsTest, TheNearestEnemyBecomesTheThreat) {
    TestAi& c = Character(own, {});
    // The search uses the enemies of the last pass, and none has run yet.
    EXPECT_FALSE(c.ThreatNearestEnemy());
    Character(prey, {0.0f, -8.0f, 0.0f});
    TestAi& nearest = Character(targetDef, {0.0f, -4.0f, 0.0f});
    c.UpdatePerception();
    c.perceptionWait = 3;
    ASSERT_TRUE(c.ThreatNearestEnemy());
    EXPECT_EQ(c.threat, &nearest);
    // The wait is cleared so that the next update perceives at once instead of counting down from
    // 3.
    EXPECT_EQ(c.perceptionWait, 0);
    EXPECT_EQ(c.targetPosition.y, -4.0f);
}

TEST_F(RelationsTest, CanSeeTargetAndHasShot) {
    own.sightRange = 10.0f;
    TestAi& c = Character(own, {});
    EXPECT_FALSE(c.CanSeeTarget(false));
    TestAi& enemy = Character(prey, {});
    c.target = &enemy;
    struct Case {
        const char* name;
        Vec3 at;
        bool withCone, withoutCone;
    } cases[] = {
        {"ahead", {0.0f, -9.0f, 0.0f}, true, true},
        {"behind", {0.0f, 9.0f, 0.0f}, false, true},
        {"too far", {0.0f, -11.0f, 0.0f}, false, false},
        {"same spot", {0.0f, 0.0f, 0.0f}, false, true},
    };
    // The argument switches the cone test on. On the same spot there is no direction to compare
    // with the view, so the cone fails while the plain distance test passes.
    for (const Case& k : cases) {
        enemy.Place(k.at);
        EXPECT_EQ(c.CanSeeTarget(true), k.withCone) << k.name;
        EXPECT_EQ(c.CanSeeTarget(false), k.withoutCone) << k.name;
    }
    enemy.Place({0.0f, -5.0f, 0.0f});
    WeaponDef rifle;
    EXPECT_FALSE(c.HasShot()) << "no weapon in hand";
    c.AllocateSlots(1);
    c.GetSlot(0)->definition = &rifle;
    c.SelectWeapon(0, false, false);
    EXPECT_TRUE(c.HasShot());
    // The enemy is still in view and the weapon still in hand; heading for the last seen place is
    // enough to refuse the shot.
    c.goingToLastSeen = true;
    EXPECT_FALSE(c.HasShot());
}

TEST_F(RelationsTest, JoiningTakesTheOthersTargetOrThreatUnlessItIsAFriendOrItself) {
    TestAi& c = Character(own, {});
    TestAi& caller = Character(allyDef, {0.0f, -2.0f, 0.0f});
    TestAi& enemy = Character(prey, {0.0f, -9.0f, 0.0f});
    TestAi& friendly = Character(friendDef, {0.0f, -9.0f, 0.0f});
    caller.target = &enemy;
    c.perceptionWait = 4;
    // JoinAttack takes the caller's target and JoinDefense its threat. Either way the actor
    // becomes both threat and target here.
    c.JoinAttack(caller);
    EXPECT_EQ(c.threat, &enemy);
    EXPECT_EQ(c.target, &enemy);
    EXPECT_EQ(c.perceptionWait, 0);
    struct Case {
        const char* name;
        Actor* joined;
    } refused[] = {{"friendly fire", &friendly}, {"itself", &c}, {"nothing", nullptr}};
    for (const Case& k : refused) {
        c.threat = c.target = nullptr;
        caller.threat = k.joined;
        // The caller's target is still the enemy, so the null results also show that JoinDefense
        // does not fall back on it when the threat is refused.
        c.JoinDefense(caller);
        EXPECT_EQ(c.threat, nullptr) << k.name;
        EXPECT_EQ(c.target, nullptr) << k.name;
    }
    caller.threat = &enemy;
    c.JoinDefense(caller);
    EXPECT_EQ(c.target, &enemy);
}

TEST_F(RelationsTest, FearAndTerrorSpreadToThoseWhoAreCalm) {
    own.fearDetected = true;
    TestAi& c = Character(own, {});
    TestAi& scared = Character(allyDef, {0.0f, -3.0f, 0.0f});
    // Neutral and 30 units behind, so the character cannot find it by itself; it becomes the
    // threat only through the scared ally.
    TestAi& attacker = Character(neutralDef, {0.0f, 30.0f, 0.0f});
    scared.threat = &attacker;
    struct Case {
        const char* name;
        int32_t scaredState, dangerKind, ownState;
        bool joins;
    } cases[] = {
        {"afraid", 1, AICharacter::DangerKindFear, 0, true},
        {"afraid on a route", 4, AICharacter::DangerKindFear, 2, true},
        {"terrified, no terror detection", 1, AICharacter::DangerKindTerror, 0, false},
        {"calm", 0, AICharacter::DangerKindFear, 0, false},
        {"already in danger", 1, AICharacter::DangerKindFear, 1, false},
    };
    for (const Case& k : cases) {
        c.threat = nullptr;
        c.target = nullptr;
        scared.ai.state = k.scaredState;
        scared.ai.dangerKind = k.dangerKind;
        c.ai.state = k.ownState;
        c.perceptionWait = 0;
        c.UpdatePerception();
        EXPECT_EQ(c.threat, k.joins ? &attacker : nullptr) << k.name;
    }
    // The terror case refused above now joins: fear and terror are switched on separately in the
    // definition.
    own.terrorDetected = true;
    c.threat = nullptr;
    c.ai.state = 0;
    scared.ai.state = 1;
    scared.ai.dangerKind = AICharacter::DangerKindTerror;
    c.perceptionWait = 0;
    c.UpdatePerception();
    EXPECT_EQ(c.threat, &attacker);
}

TEST_F(PerceptionTest, DamageCostsWholeCourageAndTheFirstHitOpensAWindow) {
    NPCDef& def = Definition();
    def.courageLoss = 0.5f;
    def.coverFartherCourageTime = 1000;
    def.coverFartherCourageLoss = 0.05f;
    def.courageThreshold = 0.9f;
    TestAi& c = Character(def, {});
    // Keeps perception passes out of the AI steps below.
    c.perceptionWait = 100000;
    c.LoseCourage(7);
    // 7 * 0.5 is 3.5, and only the whole part counts, so 100 falls to 97. With the threshold at
    // 0.9 the character has courage down to about 90.
    EXPECT_EQ(c.courage, 97.0f);
    EXPECT_EQ(c.courageWindowMs, 1000);
    EXPECT_EQ(c.courageWindowLoss, 0.0f) << "the opening hit does not count";
    EXPECT_FALSE(c.IsCourageShaken());
    EXPECT_TRUE(c.HasCourage());
    c.LoseCourage(9); // 4 inside the window
    c.LoseCourage(2); // 1
    EXPECT_EQ(c.courage, 92.0f);
    EXPECT_EQ(c.courageWindowLoss, 5.0f);
    // The window has collected 4 + 1 = 5, and 0.05 of 100 is 5: reaching the limit is enough.
    EXPECT_TRUE(c.IsCourageShaken());
    c.LoseCourage(1); // rounds down to nothing
    EXPECT_EQ(c.courage, 92.0f);
    // The window runs out: the next hit opens a new one.
    for (int i = 0; i < 25; ++i) c.UpdateAi();
    // 25 steps of 40 ms use up the 1000 ms.
    EXPECT_LE(c.courageWindowMs, 0);
    EXPECT_FALSE(c.IsCourageShaken());
    c.LoseCourage(500);
    // The loss of 250 is larger than what is left, and courage stops at 0.
    EXPECT_EQ(c.courage, 0.0f);
    EXPECT_EQ(c.courageWindowLoss, 0.0f);
    EXPECT_FALSE(c.HasCourage());
}

TEST_F(RelationsTest, ALeavingCharacterIsForgottenByEveryCharacter) {
    TestAi& c = Character(own, {});
    // Turned half round, so it looks along +y and has both the leaving character and the first one
    // ahead.
    TestAi& other = Character(allyDef, {0.0f, -6.0f, 0.0f}, 3.14159265f);
    // An ally of the first, an attacker (so an enemy) of the second.
    auto* leaving = new TestAi();
    leaving->definition = &allyDef;
    leaving->Place({0.0f, -3.0f, 0.0f});
    world.characters.push_back(leaving);
    world.entities.Add(leaving);
    // Taken while the object lives; the comparison with the remaining threat entry then needs no
    // conversion of a pointer to a destroyed object.
    Entity* asEntity = leaving;
    for (TestAi* ai : {&c, &other}) {
        ai->AddThreat(leaving, 3.0f);
        ai->perceptionWait = 0;
        ai->UpdatePerception();
        ai->target = leaving;
        ai->threat = asEntity;
        ai->preferredTarget = leaving;
        ai->ai.followTarget = asEntity;
        ai->ai.vehicleToMount = asEntity;
        ai->SetAiTarget(asEntity);
        // A second entry about someone who stays. It must survive, which shows that only the
        // leaving character's entry is erased.
        ai->AddThreat(&c == ai ? static_cast<Actor*>(&other) : &c, 1.0f);
    }
    ASSERT_EQ(c.seenAllies, (std::vector<Actor*>{&other, leaving}));
    ASSERT_EQ(other.seenEnemies, (std::vector<Actor*>{leaving}));
    world.QueueDestroy(leaving);
    world.DestroyAllQueued();
    for (TestAi* ai : {&c, &other}) {
        EXPECT_EQ(ai->target, nullptr);
        EXPECT_EQ(ai->threat, nullptr);
        EXPECT_EQ(ai->preferredTarget, nullptr);
        EXPECT_EQ(ai->ai.followTarget, nullptr);
        EXPECT_EQ(ai->ai.vehicleToMount, nullptr);
        EXPECT_EQ(ai->aiTarget, nullptr);
        EXPECT_TRUE(ai->seenEnemies.empty());
        ASSERT_EQ(ai->threats.size(), 1u);
        EXPECT_NE(ai->threats[0].who, asEntity);
        // Has to shrink together with seenEnemies, as both are read by the same position.
        EXPECT_TRUE(ai->seenEnemyThreats.empty());
    }
    EXPECT_EQ(c.seenAllies, (std::vector<Actor*>{&other}));
    c.perceptionWait = 0;
    c.UpdatePerception(); // nothing dangling is read
    EXPECT_EQ(c.target, nullptr);
}

} // namespace
