// Alerts around a shot or a hit: who joins by relation within the join radii, who hears or sees
// it within the detection range, who is left out, and that only an NPC's choice is adopted.
#include "game/characters/Actor.h"
#include "tests/game/ai/NpcAiFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace npc_ai;

namespace {

// Puts one possible joiner beside one source of alerts. Each test sets the listener's relations,
// senses or state, has the shooter or the hero call AlertNearbyCharacters, and then reads the
// listener's target and threat. Forget sets known starting values, so a join shows as the
// shooter's target in both pointers.
class NpcAlertsTest : public NpcAiTest {
protected:
    // A shooter at the origin aiming at (and fearing) the hero; a listener 10 away.
    NpcAlertsTest() : shooter(Add({})), listener(Add({10.0f, 0.0f, 0.0f})) {
        shooter.target = hero.get();
        shooter.threat = hero.get();
        // The ranges are stored squared. The relation radii (12) are shorter than the detection
        // range (20), so a distance can tell a join by relation from one by noticing. At its
        // starting 10 the listener is inside all three.
        listener.def.joinAttackRadiusSquared = 12.0f * 12.0f;
        listener.def.joinDefenseRadiusSquared = 12.0f * 12.0f;
        listener.def.detectionRangeSquared = 20.0f * 20.0f;
        listener.Start();
    }
    // The mark goes into the listener's table under the shooter's definition: what counts is how
    // the listener regards the shooter, not the reverse.
    void Relate(uint8_t bits) {
        listener.def.relations.Mark(shooter.def.GetDefinitionIndex(), bits);
    }
    // A join sets perceptionWait to 0, so a 9 that survives shows the alert was not taken up.
    void Forget() {
        listener.target = nullptr;
        listener.threat = nullptr;
        listener.perceptionWait = 9;
    }

    Guard& shooter;
    Guard& listener;
};

} // namespace

TEST_F(NpcAlertsTest, AnNpcShotOrHitIsJoinedByRelationOrByWhatTheListenerNotices) {
    // The distances test both sides of each limit, and the limit itself still counts: 12.0 joins
    // by relation and 12.5 does not, 20.0 is heard and 20.5 is not.
    const struct {
        const char* what;
        int32_t attack;
        bool loud;
        uint8_t relation;
        float distance;
        bool shooting, impact, melee;
        bool joins;
    } cases[] = {
        {"join attack within its radius", Actor::AlertAttack, true, RelationTable::JoinAttack,
         12.0f, false, false, false, true},
        {"join attack beyond its radius", Actor::AlertAttack, true, RelationTable::JoinAttack,
         12.5f, false, false, false, false},
        {"a defence relation does not join an attack", Actor::AlertAttack, true,
         RelationTable::JoinDefense, 5.0f, false, false, false, false},
        {"a loud shot heard", Actor::AlertAttack, true, 0, 20.0f, true, false, false, true},
        {"a loud shot beyond the detection range", Actor::AlertAttack, true, 0, 20.5f, true, false,
         false, false},
        {"a quiet attack needs melee detection", Actor::AlertAttack, false, 0, 5.0f, true, false,
         false, false},
        {"a quiet attack seen", Actor::AlertAttack, false, 0, 5.0f, false, false, true, true},
        {"join defence within its radius", Actor::AlertHit, true, RelationTable::JoinDefense, 12.0f,
         false, false, false, true},
        {"a hit heard needs impact detection", Actor::AlertHit, true, 0, 5.0f, true, false, false,
         false},
        {"a hit heard", Actor::AlertHit, true, 0, 5.0f, false, true, false, true},
        {"a quiet hit seen", Actor::AlertHit, false, 0, 5.0f, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        // One listener serves all cases, so the relation left by the previous case has to go
        // before the new one is marked.
        listener.def.relations.Reset(0);
        Relate(c.relation);
        listener.def.shootingDetected = c.shooting;
        listener.def.impactDetected = c.impact;
        listener.def.meleeDetected = c.melee;
        listener.MoveTo({0.0f, c.distance, 0.0f});
        shooter.AlertNearbyCharacters(c.attack, c.loud);
        EXPECT_EQ(listener.target, c.joins ? hero.get() : nullptr);
        EXPECT_EQ(listener.threat, c.joins ? hero.get() : nullptr);
        EXPECT_EQ(listener.perceptionWait, c.joins ? 0 : 9);
    }
}

TEST_F(NpcAlertsTest, AListenerInCombatJoinsOnlyByRelation) {
    listener.def.shootingDetected = true;
    // At 10 away a loud shot is within hearing, so only the danger state can explain the first
    // alert being ignored.
    listener.ai.state = NpcAiController::StateDanger;
    shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
    EXPECT_EQ(listener.target, nullptr);
    Relate(RelationTable::JoinAttack);
    shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
    EXPECT_EQ(listener.target, hero.get());
}

TEST_F(NpcAlertsTest, APlayerShotNeverMakesNpcsJoin) {
    listener.def.relations.Mark(hero->def.GetDefinitionIndex(),
                                RelationTable::JoinAttack | RelationTable::JoinDefense);
    // Both relations and all three senses are on, and the hero stands 5 from the listener, so
    // nothing but the player being the source can hold the listener back.
    listener.def.shootingDetected = listener.def.impactDetected = listener.def.meleeDetected = true;
    hero->SetTransform({5.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    Forget();
    for (int32_t attack : {Actor::AlertAttack, Actor::AlertHit})
        for (bool loud : {true, false}) hero->AlertNearbyCharacters(attack, loud);
    EXPECT_EQ(listener.target, nullptr);
    EXPECT_EQ(listener.threat, nullptr);
    EXPECT_EQ(listener.perceptionWait, 9);
}

TEST_F(NpcAlertsTest, InactiveShootersAndListenersAreLeftOut) {
    Relate(RelationTable::JoinAttack);
    const struct {
        const char* what;
        // Each change is switched on for one alert and off again. SetEnabled takes the opposite
        // sense, hence the negation in the last entry.
        void (*set)(Guard&, bool);
    } changes[] = {
        {"dying", [](Guard& g, bool on) { g.dying = on; }},
        {"dead", [](Guard& g, bool on) { g.dead = on; }},
        {"hidden", [](Guard& g, bool on) { g.SetHidden(on); }},
        {"disabled", [](Guard& g, bool on) { g.SetEnabled(!on); }},
    };
    for (const auto& c : changes)
        for (bool onShooter : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (onShooter ? " shooter" : " listener"));
            Forget();
            Guard& changed = onShooter ? shooter : listener;
            c.set(changed, true);
            shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
            EXPECT_EQ(listener.target, nullptr);
            c.set(changed, false);
        }
    Forget();
    // With everything undone the same alert is joined, which shows that the earlier nulls came
    // from the changes and not from the setup.
    shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
    EXPECT_EQ(listener.target, hero.get()) << "all restored";
}

TEST_F(NpcAlertsTest, AJoinAdoptsNeitherTheListenerItselfNorAFriend) {
    Relate(RelationTable::JoinAttack);
    // What a joiner adopts is the shooter's target, here the listener itself.
    shooter.target = &listener;
    Forget();
    shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
    EXPECT_EQ(listener.threat, nullptr) << "itself";

    shooter.target = hero.get();
    listener.def.relations.Mark(hero->def.GetDefinitionIndex(), RelationTable::FriendFire);
    shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
    EXPECT_EQ(listener.threat, nullptr) << "a friend";
}
