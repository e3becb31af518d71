// The area hit: the explosion's falloff, knock-back and flinch, its burn, the kick that only
// shoves NPCs in front of the kicker, the receivers it leaves out, the restored per-hit fields
// of its damages and the multi-kill achievement.
#include "game/combat/AreaHit.h"
#include "fx/effects/BurnEffectDef.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/AchievementManager.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/models/ModelInstance.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float Health = 100.0f;

// An NPC standing at a point, its receiver's centre there, with the knock and flinch states and
// a burn effect (of no ribbons) that reports whether it burns.
class Victim : public Npc {
public:
    // Definition, burn model and burn effect are wired to the object's own members, so a Victim
    // must keep its address for life. The bound centre is set by hand, and it is the point the
    // distances in the tests are worked out from.
    explicit Victim(const Vec3& at, const StateMachineData* machine) {
        def.enableExplosion = true;
        def.enableBashing = true;
        definition = &def;
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
        InitDamage(Health, 1, this);
        boundCentre = at;
        InitStateMachine(machine);
        burnEffect.Init(&burnModel, &burnDef);
    }
    NPCDef def;
    ModelInstance burnModel;
    BurnEffectDef burnDef;
};

class Prop : public WorldObject {};

class AreaHitTest : public ActorStateTest {
protected:
    void SetUp() override {
        // Idle gives the victims a state that is neither reaction. The tests expect a knock-back
        // to end in the state labelled 45 and a flinch in the one labelled 48.
        Load({State("Idle", {{"StateLabel", 1}}), State("Knocked", {{"StateLabel", 45}}),
              State("Flinch", {{"StateLabel", 48}})});
        blast.Blast = 40.0f;
        burn.Heat = 10.0f;
    }
    void TearDown() override {
        // The victims go first, while the fixture's registry still holds the state machine they
        // run on. The two lists are static and would otherwise carry entries into the next test.
        victims.clear();
        DamageReceiver::receivers.ClearAll();
        AimTarget::aimTargets.ClearAll();
        ActorStateTest::TearDown();
    }
    Victim& At(const Vec3& at) {
        // The vector holds pointers, so a reference returned here stays good when later calls make
        // it grow.
        return *victims.emplace_back(std::make_unique<Victim>(at, registry.GetMachine(0)));
    }
    // An explosion of radius 4 at the origin.
    AreaHit Explosion() {
        // Each call gives a new hit with the same values, but its pointers lead to the fixture's
        // blast, burn and weapon. Changes a test makes to those are therefore seen by the hits
        // built before and after.
        AreaHit hit;
        hit.radius = 4.0f;
        hit.knockHeight = 2.0f;
        hit.areaDamage = &blast;
        hit.weapon = &weapon;
        hit.burnDamage = &burn;
        hit.burnMs = 2000;
        hit.hitId = 7;
        hit.force = true;
        return hit;
    }
    // Anything but the two reactions reads as "none", Idle included, so "none" means that the hit
    // started no reaction.
    const char* StateOf(const Actor& a) const {
        if (a.stateIndex == Index("Knocked")) return "knocked";
        if (a.stateIndex == Index("Flinch")) return "flinch";
        return "none";
    }

    Damage blast;
    Damage burn;
    WeaponInstance weapon;
    std::vector<std::unique_ptr<Victim>> victims;
};

} // namespace

TEST_F(AreaHitTest, TheExplosionFallsOffToTheRimWhereACharacterOnlyFlinches) {
    Victim& centre = At({0.0f, 0.0f, 0.0f});
    // The falloff is one minus the squared distance over the squared radius: 1 - 8/16 = 0.5, so
    // the blast of 40 takes 20.
    Victim& half = At({0.0f, 2.8284271f, 0.0f}); // half the squared radius: falloff 0.5
    // Distance 4 gives 1 - 16/16 = 0: no blast damage is left, yet the rim still belongs to the
    // hit, which flinches and burns this victim.
    Victim& rim = At({4.0f, 0.0f, 0.0f});
    Victim& beyond = At({0.0f, 4.01f, 0.0f});
    // Three victims are reached but the result is 1, so it is no count of the receivers hit.
    EXPECT_EQ(ApplyAreaHit(Explosion()), 1);
    const struct {
        Victim* v;
        float health;
        const char* state;
        bool burning;
    } cases[] = {{&centre, 60.0f, "knocked", true},
                 {&half, 80.0f, "knocked", true},
                 {&rim, Health, "flinch", true},
                 {&beyond, Health, "none", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.state);
        // The burn runs over time and has taken nothing yet, so the loss is the blast's alone: 40
        // at the centre, 20 at half, 0 at the rim.
        EXPECT_NEAR(k.v->health, k.health, 1e-3f);
        EXPECT_STREQ(StateOf(*k.v), k.state);
        EXPECT_EQ(k.v->burnEffect.IsBurning(), k.burning);
        EXPECT_EQ(k.v->GetDamageOverTime() != nullptr, k.burning);
    }
    // At the centre there is no direction to face: the rotation stays a rotation.
    EXPECT_EQ(centre.GetRotation()->w, Quat{}.w);
    // The rim victim turned to face the centre, toward -x.
    Vec3 facing;
    // Characters face -y when unrotated, so turning that vector by the rotation gives the way the
    // victim looks.
    QuaternionRotateVector(facing, *rim.GetRotation(), Vec3{0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(facing.x, -1.0f, 1e-4f);
}

TEST_F(AreaHitTest, AHigherThresholdMakesANearCharacterFlinchAndTheDeadAreLeftUnlessForced) {
    Victim& near = At({0.0f, 2.0f, 0.0f}); // falloff 0.75
    AreaHit hit = Explosion();
    // The falloff of 0.75 misses 0.8, so the knock-back gives way to a flinch. With the threshold
    // left alone, the test above sees 0.5 still knock down.
    hit.knockThreshold = 0.8f;
    ApplyAreaHit(hit);
    EXPECT_STREQ(StateOf(near), "flinch");

    Victim& dead = At({0.0f, -1.0f, 0.0f});
    dead.dead = true;
    hit = Explosion();
    hit.hitId = 8;
    // At distance 1 the falloff is 0.9375, so a hit that went through would take 37.5. The victim
    // is only flagged dead and keeps its full health, which makes such a loss visible.
    hit.force = false;
    const float before = dead.health;
    ApplyAreaHit(hit);
    EXPECT_EQ(dead.health, before) << "a dead NPC is left without force";
}

TEST_F(AreaHitTest, ThePlayerTakesTheSplashButNeverItsBurn) {
    Player player;
    player.SetTransform({1.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    player.SetEnabled(true);
    player.InitDamage(Health, 1, &player);
    player.boundCentre = {1.0f, 0.0f, 0.0f};
    // The NPC stands as far from the centre as the player, on the other side, so only the kind of
    // character can explain why one burns and the other does not.
    Victim& npc = At({-1.0f, 0.0f, 0.0f});
    ApplyAreaHit(Explosion());
    EXPECT_LT(player.health, Health);
    EXPECT_EQ(player.GetDamageOverTime(), nullptr);
    EXPECT_NE(npc.GetDamageOverTime(), nullptr);
}

TEST_F(AreaHitTest, TheHitLeavesOutWhatItMayNotTouch) {
    Victim& plain = At({0.0f, 1.0f, 0.0f});
    Victim& noExplosion = At({1.0f, 0.0f, 0.0f});
    noExplosion.def.enableExplosion = false;
    Victim& excluded = At({-1.0f, 0.0f, 0.0f});
    Victim& alreadyHit = At({0.0f, -1.0f, 0.0f});
    // This is the id Explosion() gives its hit, so the receiver counts as already struck by the
    // same blast.
    alreadyHit.RememberHit(7);
    Victim& hidden = At({0.5f, 0.5f, 0.0f});
    hidden.SetHidden(true);
    AreaHit hit = Explosion();
    hit.excluded = &excluded;
    ApplyAreaHit(hit);
    // The plain victim is the control: it shows that the blast did go off, so the untouched ones
    // were left out by their own rule. They all stand well within the radius of 4.
    EXPECT_LT(plain.health, Health);
    for (Victim* v : {&noExplosion, &excluded, &alreadyHit, &hidden}) {
        EXPECT_EQ(v->health, Health);
        EXPECT_STREQ(StateOf(*v), "none");
    }
}

TEST_F(AreaHitTest, ARadiusOfZeroHitsNothing) {
    Victim& v = At({0.0f, 0.0f, 0.0f});
    AreaHit hit = Explosion();
    // The victim stands exactly at the centre, where a distance test alone would let it in at
    // radius 0. Squaring -1 would give a reach of 1, so the sign has to be checked before.
    for (float radius : {0.0f, -1.0f}) {
        hit.radius = radius;
        EXPECT_EQ(ApplyAreaHit(hit), 0);
    }
    EXPECT_EQ(v.health, Health);
}

TEST_F(AreaHitTest, TheDamagesPerHitFieldsAreRestoredAfterTheHit) {
    // Two victims are needed: applying a damage clears its hit id and duration, so the area hit
    // has to set the fields anew for each receiver and put the old values back at the end.
    At({0.0f, 1.0f, 0.0f});
    At({0.0f, 3.0f, 0.0f});
    // These values differ from what the hit itself uses, so a field left over from the hit would
    // show up below.
    blast.hitFactor = 0.3f;
    blast.attackerFactor = 2.0f;
    blast.durationMs = 0;
    blast.hitId = 5;
    burn.hitFactor = 0.9f;
    burn.durationMs = 100;
    burn.hitId = 4;
    AreaHit hit = Explosion();
    hit.attackerFactor = 1.5f;
    ApplyAreaHit(hit);
    EXPECT_FLOAT_EQ(blast.hitFactor, 0.3f);
    EXPECT_FLOAT_EQ(blast.attackerFactor, 2.0f);
    EXPECT_EQ(blast.durationMs, 0);
    EXPECT_EQ(blast.hitId, 5);
    EXPECT_FLOAT_EQ(burn.hitFactor, 0.9f);
    EXPECT_EQ(burn.durationMs, 100);
    EXPECT_EQ(burn.hitId, 4);
    // The second victim was hit with its own falloff (0.4375) and the hit's multiplier.
    EXPECT_NEAR(victims[1]->health, Health - 40.0f * 0.4375f * 1.5f, 1e-3f);
}

TEST_F(AreaHitTest, AKickShovesOnlyTheNpcsInFrontAndNeverDamages) {
    // The kicker at the origin faces -y; the kick lands 0.7 in front of it.
    Victim& kicker = At({0.0f, 0.0f, 0.0f});
    Victim& ahead = At({0.0f, -1.5f, 0.0f});
    Victim& behind = At({0.0f, 1.0f, 0.0f});
    // From the kick's centre this one is about 21 degrees off the middle, well inside the cone, so
    // only its definition keeps it out. The player stands at the mirrored place.
    Victim& unbashable = At({0.3f, -1.5f, 0.0f});
    unbashable.def.enableBashing = false;
    Player player;
    player.SetTransform({-0.3f, -1.5f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    player.SetEnabled(true);
    player.InitDamage(Health, 1, &player);
    player.boundCentre = {-0.3f, -1.5f, 0.0f};
    Prop prop;
    DamageReceiver propReceiver;
    propReceiver.InitDamage(Health, 1, &prop);
    // The prop is straight ahead and nearer than the kicked NPC, so it is passed over because its
    // owner is no NPC, not for its position.
    propReceiver.boundCentre = {0.0f, -1.0f, 0.0f};

    EXPECT_EQ(ApplyKick(&kicker), 1);
    EXPECT_STREQ(StateOf(ahead), "knocked");
    for (Victim* v : {&kicker, &behind, &unbashable}) EXPECT_STREQ(StateOf(*v), "none");
    for (const DamageReceiver* r :
         {static_cast<DamageReceiver*>(&kicker), static_cast<DamageReceiver*>(&ahead),
          static_cast<DamageReceiver*>(&player), &propReceiver})
        EXPECT_EQ(r->health, Health);
    EXPECT_FALSE(ahead.burnEffect.IsBurning());
    EXPECT_EQ(player.leapTimeMs, 0) << "the player is never kicked";
}

TEST_F(AreaHitTest, AKickReachesWithinFiftyDegreesAndNotThroughAWall) {
    Victim& kicker = At({0.0f, 0.0f, 0.0f});
    const Vec3 centre{0.0f, -0.7f, 0.0f}; // 0.7 in front of the kicker, who faces -y
    const struct {
        float degrees;
        bool wall, kicked;
    } cases[] = {{0.0f, false, true},
                 {45.0f, false, true},
                 {55.0f, false, false},
                 {0.0f, true, false},
                 {-45.0f, false, true}};
    for (const auto& k : cases) {
        const float a = k.degrees * 0.017453292f;
        // Each victim is one unit from the kick's centre, and the angle is measured there. Seen
        // from the kicker, the 55 degree victim is only about 33 degrees off, so a cone starting
        // at the kicker would wrongly take it.
        Victim& v = At({centre.x + std::sin(a), centre.y - std::cos(a), 0.0f});
        CollisionWorld collision;
        if (k.wall) { // across the way, a quarter of a unit in front of the victim, both faces
            const Vec3 p{-2.0f, -1.45f, -1.0f}, q{2.0f, -1.45f, -1.0f}, r{0.0f, -1.45f, 3.0f};
            collision.AddTriangle(p, q, r, 1);
            collision.AddTriangle(r, q, p, 1);
        }
        collision.RebuildTree();
        v.collisionWorld = &collision;
        v.probeQuery = std::make_unique<CollisionQuery>();
        v.contactResult = std::make_unique<CollisionResult>();
        ApplyKick(&kicker);
        EXPECT_STREQ(StateOf(v), k.kicked ? "knocked" : "none") << k.degrees << " " << k.wall;
        v.collisionWorld = nullptr;
        // Only the kicker stays in the list, so the next case has a single candidate. The victim
        // goes before the collision world of this round does.
        victims.pop_back();
    }
}

TEST_F(AreaHitTest, FiveKillsOfThePlayersBlastUnlockTheAchievementFourDoNot) {
    // The manager is passed to nobody; the area hit finds the one that exists.
    AchievementManager achievements;
    Player player;
    // Four must come first: an unlocked achievement stays unlocked in this manager and would spoil
    // the check for four.
    for (int killed : {4, 5}) {
        for (int i = 0; i < killed; ++i) {
            Victim& v = At({float(i) * 0.1f, 0.0f, 0.0f});
            // The farthest victim is 0.4 from the centre, where the falloff is 0.99, so the blast
            // takes over 39 and kills every one of them.
            v.health = 1.0f;
        }
        AreaHit hit = Explosion();
        hit.attacker = &player;
        hit.hitId = killed;
        ApplyAreaHit(hit);
        EXPECT_EQ(achievements.IsUnlocked(AreaHit::MultiKillAchievement), killed == 5) << killed;
        victims.clear();
    }
}
