/*
 * Runs ambush quests against a small World and checks how each kind starts, is won, fails and lets
 * go of its roles. A test writes the role keys as level properties on a TestQuest, calls
 * StartAmbush to spawn the NPCs, changes their state by hand and calls UpdateAmbush, which is
 * where the quest notices the change. The World holds the spawned entities, and the quest keeps
 * plain pointers to them, so tests that clear up drain the destroy queue while the quest still
 * lives. The current ambush is one static pointer shared by all quests; tests that start several
 * reset it first.
 */
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/population/ProcQuest.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/quests/Quest.h"
#include "gui/hud/Minimap.h"
#include "world/EntityProperty.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

// The registries are single instances shared by the whole process, so they are made once and left
// in place for later tests. The result is there so that the fixture can call this from a member
// initializer.
bool MakeRegistries() {
    if (!CampsiteRegistry::GetInstance()) new CampsiteRegistry();
    if (!LostRoomRegistry::GetInstance()) new LostRoomRegistry();
    return true;
}

// A quest with the role keys as level properties and levels left, so that a win leaves it
// available again.
class TestQuest : public Quest {
public:
    // The quest sits at (50, 0, 0), away from the player at the origin, so spawn positions around
    // the quest can be told from positions around the player.
    TestQuest() {
        type = TypeAmbush;
        opportunityType = 0;
        numLevels = 5;
        SetTransform({50.0f, 0.0f, 0.0f}, IdentityRotation, UnitScale);
    }
    // Tests keep their quests on the stack. Without this the static pointer would outlive the
    // quest it names.
    ~TestQuest() override {
        if (currentAmbushQuest == this) currentAmbushQuest = nullptr;
    }

    // "running", "won" (the level was completed), "failed" (stopped, available again) or the
    // state otherwise.
    std::string Outcome() const {
        if (state == StateRunning) return "running";
        // Has to come before the test for available, since a win also leaves the quest available.
        // Bit 0 stands for the first level, the one these tests play.
        if (completedLevels & 1) return "won";
        if (state == StateAvailable) return "failed";
        return std::to_string(state);
    }

    // An empty list still adds the key, with no values, which differs from leaving the key out.
    void Ids(const char* key, const std::vector<int32_t>& ids) {
        EntityProperty& p = Add(key, EntityPropertyType::Int, uint32_t(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) p.GetScalar(uint32_t(i))->i = ids[i];
    }
    void Number(const char* key, float value) {
        Add(key, EntityPropertyType::Float, 1).GetScalar(0)->f = value;
    }
    // The limits are stored as floats, as a level gives them, so a test can pass a fraction such
    // as 4.9.
    void Attackers(const std::vector<int32_t>& ids, float min, float max) {
        Ids("attackerNPCs", ids);
        Number("minAttackers", min);
        Number("maxAttackers", max);
    }

private:
    // The property gets a pointer to its name, so the name needs an address that lasts as long as
    // the quest. The reference returned is meant to be filled at once, before another key is
    // added.
    EntityProperty& Add(const char* key, EntityPropertyType type, uint32_t count) {
        if (!properties) properties = std::make_shared<EntityPropertyArray>();
        names.emplace_back(key);
        properties->emplace_back();
        EntityProperty& p = properties->back();
        p.SetName(&names.back());
        p.Allocate(uint8_t(type), count);
        return p;
    }
    // A deque, because adding at its end leaves the addresses of earlier elements valid; a vector
    // could move the names while properties point at them.
    std::deque<PooledString> names;
};

// A World with the player at the origin, NPC and vehicle definitions and a minimap.
struct AmbushFixture : ::testing::Test {
    // Declared before the World so that the registries exist when its constructor runs.
    bool registries = MakeRegistries();
    World world;
    Player* player = nullptr;
    Minimap* minimap = new Minimap();

    AmbushFixture() {
        RegisterBuiltinObjectClasses();
        // The type table is shared by the process, so it is emptied and filled anew for each test.
        TypeIndexMap::Instance().ResetForTest();
        World::RegisterBuiltinTypeIndices();
        // Run-time ids lie above the level's, as after a level load.
        Entity::RaiseIdCounter(1000);
        player = Own(new Player(), 1, {0.0f, 0.0f, 0.0f});
        world.SetPlayer(player);
        // Ids 11 to 13 are the NPC templates that the role keys name, and 21 is the vehicle
        // template.
        for (int32_t id : {11, 12, 13}) Own(new NPCDef(), id, {});
        Own(new VehicleDef(), 21, {});
        RandomSeed(7);
    }
    ~AmbushFixture() override {
        // Releases the static pointer so that the next test starts with no ambush current.
        Quest::currentAmbushQuest = nullptr;
        // Without the game's world environment the World leaves the minimap to its maker.
        delete minimap;
    }

    // Id and position are set before the object joins the World, so that lookups by id find it.
    // Tests don't delete it afterwards.
    template <class T>
    T* Own(T* object, int32_t id, const Vec3& at) {
        object->SetId(id);
        object->SetTransform(at, Entity::IdentityRotation, Entity::UnitScale);
        world.entities.Add(object);
        return object;
    }
    static const Entity* DefinitionOf(const Npc* npc) { return npc->GetDefinition(); }
    // Sets just the flag: the quest reacts at its next UpdateAmbush, not here.
    void Kill(Actor* actor) { actor->dead = true; }
};

TEST_F(AmbushFixture, KindZeroSpawnsMinToMaxAttackersOfOneTemplateLinkedToTheVictim) {
    std::set<size_t> counts;
    std::set<const Entity*> templates;
    // Count and template are drawn at random, so one run proves little. Forty seeds collect the
    // outcomes, and the sets checked after the loop show that each allowed one came up.
    for (int32_t seed = 0; seed < 40; ++seed) {
        RandomSeed(seed);
        TestQuest quest;
        quest.Ids("victim", {11});
        quest.Attackers({12, 13}, 2.0f, 4.9f); // truncated to 4
        Quest& ambush = quest;
        Quest::currentAmbushQuest = nullptr;
        ambush.StartAmbush();
        ASSERT_NE(ambush.victim, nullptr);
        EXPECT_EQ(DefinitionOf(ambush.victim), world.entities.FindById(11));
        const size_t n = ambush.attackers.size();
        counts.insert(n);
        for (Npc* attacker : ambush.attackers) {
            EXPECT_EQ(DefinitionOf(attacker), DefinitionOf(ambush.attackers[0])) << seed;
            EXPECT_EQ(attacker->threat, ambush.victim);
        }
        templates.insert(DefinitionOf(ambush.attackers[0]));
        // With several attackers on the victim, the victim's own target is the last one spawned.
        EXPECT_EQ(ambush.victim->threat, ambush.attackers.back());
        // The victim adds one to the attackers; this kind spawns no vehicle.
        EXPECT_EQ(ambush.spawned.size(), n + 1);
        EXPECT_EQ(Quest::currentAmbushQuest, &ambush);
        EXPECT_EQ(quest.Outcome(), "running");
        EXPECT_EQ(ambush.GetAttackerId(int32_t(n) - 1), ambush.attackers.back()->GetId());
        // Valid indices run from 0 to n - 1. One past the end and -1 both give id 0 instead of
        // reading outside the list.
        EXPECT_EQ(ambush.GetAttackerId(int32_t(n)), 0);
        EXPECT_EQ(ambush.GetAttackerId(-1), 0);
        EXPECT_EQ(ambush.GetVehicle(), nullptr);
        // Spawned around the location of a quest without an area.
        for (Entity* npc : ambush.spawned) {
            const Vec3 p = *npc->GetPosition();
            const float d2 = (p.x - 50.0f) * (p.x - 50.0f) + p.y * p.y;
            // Squared distances from (50, 0): at least 1 and at most 15 units, since 15 * 15 =
            // 225. The small margin allows for float rounding.
            EXPECT_GE(d2, 1.0f - 1e-3f);
            EXPECT_LE(d2, 225.0f + 1e-3f);
        }
        // Clearing takes the NPCs out of the quest, and draining the queue then removes them from
        // the World, so the next seed starts clean.
        ambush.ClearAmbush();
        world.DestroyAllQueued();
    }
    // 4.9 is cut to 4 and both limits are included, so 5 must not turn up.
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
    EXPECT_EQ(templates.size(), 2u);
}

TEST_F(AmbushFixture, KindZeroRetargetsTheVictimAndIsWonWhenEveryAttackerIsDead) {
    TestQuest quest;
    quest.Ids("victim", {11});
    quest.Attackers({12}, 3.0f, 3.0f);
    Quest& ambush = quest;
    ambush.StartAmbush();
    ASSERT_EQ(ambush.attackers.size(), 3u);
    Npc* victim = ambush.victim;
    // A copy, because winning empties the quest's own list while the test still needs the
    // pointers.
    std::vector<Npc*> attackers = ambush.attackers;

    Kill(attackers[2]);
    Kill(attackers[0]);
    ambush.UpdateAmbush();
    // Attackers 0 and 2 are dead, so the victim turns to number 1.
    EXPECT_EQ(victim->threat, attackers[1]) << "the first live attacker";
    EXPECT_EQ(quest.state, 2);

    Kill(attackers[1]);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.Outcome(), "won");
    EXPECT_TRUE(ambush.spawned.empty());
    EXPECT_TRUE(ambush.attackers.empty());
    EXPECT_EQ(ambush.victim, nullptr);
    // Three attackers and the victim. They are queued, not yet deleted.
    EXPECT_EQ(world.destroyQueue.size(), 4u);
}

TEST_F(AmbushFixture, KindTwoIsWonOnArrivalAndLeavesTheQuestRouteToTheDestination) {
    auto* destination = Own(new ProcTaxiDestination(), 31, {200.0f, 40.0f, 0.0f});
    TestQuest quest;
    quest.opportunityType = 2;
    quest.Ids("victim", {11});
    Quest& ambush = quest;
    ambush.StartAmbush();
    Npc* victim = ambush.victim;
    ASSERT_NE(victim, nullptr);
    EXPECT_TRUE(ambush.routeSet);
    EXPECT_EQ(victim->ai.followTarget, player);
    EXPECT_EQ(minimap->questRouteTarget.x, 200.0f);
    EXPECT_TRUE(ambush.attackers.empty());
    // Gives the map an old route to lose, so that the checks after the win can see it being
    // cleared.
    minimap->mapRoute.points = {{1.0f, 2.0f, 3.0f}};
    // Just a non-null marker that is compared with null later. It points at no path node and must
    // not be followed.
    minimap->mapRouteTargetNode = reinterpret_cast<const PathNode*>(minimap);

    victim->SetTransform({203.0f, 44.5f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.state, 2) << "5.02 units away";
    // Offsets of 3 and 4 from (200, 40) make a distance of exactly 5, which counts as arrived.
    victim->SetTransform({203.0f, 44.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.Outcome(), "won");
    EXPECT_EQ(victim->ai.followTarget, nullptr);
    EXPECT_EQ(victim->ai.state, NpcAiController::StateIdle);
    EXPECT_FALSE(ambush.routeSet);
    EXPECT_TRUE(minimap->mapRoute.points.empty());
    EXPECT_EQ(minimap->mapRouteTargetNode, nullptr);
    // The win clears the map route, while the quest route stays active and still points at the
    // destination.
    EXPECT_EQ(minimap->questRouteTarget.x, destination->GetPosition()->x);
    EXPECT_TRUE(minimap->questRouteActive);
}

TEST_F(AmbushFixture, KindTwoWithoutATaxiDestinationNeverWinsOnArrival) {
    TestQuest quest;
    quest.opportunityType = 2;
    quest.Ids("victim", {11});
    Quest& ambush = quest;
    ambush.StartAmbush();
    ASSERT_NE(ambush.victim, nullptr);
    EXPECT_FALSE(ambush.routeSet);
    // Moved to the origin to show that a missing destination is not taken for one at (0, 0, 0).
    ambush.victim->SetTransform({}, Entity::IdentityRotation, Entity::UnitScale);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.state, 2);
}

TEST_F(AmbushFixture, KindFourFailsOnceWhenTheVictimOrTheDesperateDies) {
    // Either death alone must fail the quest, so each is played with a quest of its own.
    for (bool victimDies : {true, false}) {
        TestQuest quest;
        quest.opportunityType = 4;
        quest.Ids("victim", {11});
        quest.Ids("desperate", {12});
        quest.Attackers({13}, 1.0f, 1.0f);
        Quest& ambush = quest;
        Quest::currentAmbushQuest = nullptr;
        ambush.StartAmbush();
        ASSERT_NE(ambush.desperate, nullptr);
        ASSERT_EQ(ambush.attackers.size(), 1u);
        EXPECT_EQ(ambush.victim->threat, player);
        // With all of them alive an update changes nothing, so the failure below comes from the
        // kill.
        ambush.UpdateAmbush();
        EXPECT_EQ(quest.state, 2);
        Kill(victimDies ? ambush.victim : ambush.desperate);
        ambush.UpdateAmbush();
        EXPECT_EQ(quest.Outcome(), "failed") << victimDies;
        EXPECT_EQ(ambush.desperate, nullptr);
        world.DestroyAllQueued();
    }
}

TEST_F(AmbushFixture, KindFourIsWonWhenItsAttackersAreDead) {
    TestQuest quest;
    quest.opportunityType = 4;
    quest.Ids("victim", {11});
    quest.Ids("desperate", {12});
    // Equal limits fix the count at two, whichever template is drawn. Killing one leaves the quest
    // running; the second death wins it.
    quest.Attackers({13, 12}, 2.0f, 2.0f);
    Quest& ambush = quest;
    ambush.StartAmbush();
    ASSERT_EQ(ambush.attackers.size(), 2u);
    Kill(ambush.attackers[0]);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.state, 2);
    Kill(ambush.attackers[1]);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.Outcome(), "won");
}

// A felled attacker lies dying, maybe for good: he counts as down, as a dead one does.
TEST_F(AmbushFixture, KindFiveIsWonWhenItsAttackerIsFelled) {
    TestQuest quest;
    quest.opportunityType = 5;
    quest.Attackers({13}, 1.0f, 1.0f);
    Quest& ambush = quest;
    ambush.StartAmbush();
    ASSERT_EQ(ambush.attackers.size(), 1u);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.state, 2);
    // The dead flag stays unset, so the win can come from dying alone.
    ambush.attackers[0]->dying = true;
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.Outcome(), "won");
}

TEST_F(AmbushFixture, MissingListsAndUnknownKindsSpawnNothingAndNeverEnd) {
    // -1 and 6 lie outside the known kinds. Kind 0 is known but here gets an empty victim list and
    // an attacker id that no entity has.
    for (int32_t kind : {-1, 6, 0}) {
        TestQuest quest;
        quest.opportunityType = kind;
        quest.Ids("victim", {});
        quest.Ids("attackerNPCs", {99}); // resolves to nothing
        quest.Number("maxAttackers", 3.0f);
        Quest& ambush = quest;
        Quest::currentAmbushQuest = nullptr;
        ambush.StartAmbush();
        EXPECT_EQ(ambush.victim, nullptr);
        EXPECT_TRUE(ambush.spawned.empty());
        EXPECT_EQ(quest.Outcome(), "running");
        ambush.UpdateAmbush();
        // Kind 0 fails at once: its victim must live.
        EXPECT_EQ(quest.state, kind == 0 ? 1 : 2) << kind;
    }
}

TEST_F(AmbushFixture, OnlyAnIdleQuestTriggersWhileNoAmbushIsCurrentAndLeavingReleasesIt) {
    // The area reaches 20 units from x = 10. A player at 0 is 10 away and inside, at 25 he is 15
    // away and still inside, and at 31 he is 21 away and outside.
    auto* area = Own(new ProcQuest(), 41, {10.0f, 0.0f, 0.0f});
    area->distance = 20.0f;
    TestQuest quest;
    // The quest has no attacker key and spawns nothing, so the rows below can start it again and
    // again with nothing to clear in between.
    quest.opportunityType = 5;
    quest.procQuest = area;
    Quest& ambush = quest;
    TestQuest other;
    other.procQuest = area;

    // Each row but the first two breaks a single condition for the start. States 0 and 1 may start
    // an ambush, 2 and 3 may not.
    struct Case {
        const char* what;
        int32_t state;
        bool otherCurrent;
        bool ticked;
        Vec3 playerAt;
        bool starts;
    } cases[] = {
        {"inactive, near, ticked", 0, false, true, {0, 0, 0}, true},
        {"available", 1, false, true, {0, 0, 0}, true},
        {"running", 2, false, true, {0, 0, 0}, false},
        {"finished", 3, false, true, {0, 0, 0}, false},
        {"another ambush current", 0, true, true, {0, 0, 0}, false},
        {"no tick yet", 0, false, false, {0, 0, 0}, false},
        {"outside the area", 0, false, true, {31, 0, 0}, false},
    };
    for (const Case& c : cases) {
        quest.state = c.state;
        Quest::currentAmbushQuest = c.otherCurrent ? &other : nullptr;
        // One past the interval counts as a tick of the area's timer; 0 means that the check is
        // not due yet.
        area->checkTimerMs = c.ticked ? ProcQuest::CheckIntervalMs + 1 : 0;
        player->SetTransform(c.playerAt, Entity::IdentityRotation, Entity::UnitScale);
        ambush.TryTriggerAmbush();
        EXPECT_EQ(Quest::currentAmbushQuest == &ambush, c.starts) << c.what;
    }

    // The area's own step triggers its quest once, while no ambush is current.
    Quest::currentAmbushQuest = nullptr;
    quest.state = Quest::StateAvailable;
    // The area needs this link to find its quest. The calls above went to the quest directly and
    // did without it.
    area->quest = &quest;
    area->checkTimerMs = ProcQuest::CheckIntervalMs + 1;
    player->SetTransform({}, Entity::IdentityRotation, Entity::UnitScale);
    area->Update(40);
    EXPECT_EQ(Quest::currentAmbushQuest, &ambush);
    EXPECT_EQ(quest.state, Quest::StateRunning);
    EXPECT_EQ(area->waitingTimeMs, 0) << "restarted by the start";

    // Started and stopped: the quest stays current while the player is near.
    Quest::currentAmbushQuest = &ambush;
    quest.state = 1;
    player->SetTransform({25.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    ambush.ReleaseAmbush();
    EXPECT_EQ(Quest::currentAmbushQuest, &ambush);
    player->SetTransform({31.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    ambush.ReleaseAmbush();
    EXPECT_EQ(Quest::currentAmbushQuest, nullptr);
    // Leaving also puts the quest back to inactive, from which the first row shows it can trigger
    // again.
    EXPECT_EQ(quest.state, Quest::StateInactive);
}

TEST_F(AmbushFixture, RolesThatGoAreForgottenAndNoLongerTargeted) {
    TestQuest quest;
    quest.opportunityType = 1;
    quest.Ids("victim", {11});
    quest.Ids("vehicle", {21});
    quest.Attackers({12}, 2.0f, 2.0f);
    Quest& ambush = quest;
    ambush.StartAmbush();
    ASSERT_NE(ambush.vehicle, nullptr);
    ASSERT_EQ(ambush.attackers.size(), 2u);
    Npc* victim = ambush.victim;
    Npc* first = ambush.attackers[0];
    // Aimed at the victim by hand, so that the destruction below has a target to clear.
    first->threat = victim;
    world.QueueDestroy(victim);
    world.QueueDestroy(ambush.attackers[1]);
    world.QueueDestroy(ambush.vehicle);
    world.DestroyAllQueued();
    EXPECT_EQ(ambush.victim, nullptr);
    EXPECT_EQ(ambush.vehicle, nullptr);
    // The slot stays as null instead of closing up, so the other attackers keep their indices. The
    // spawned list, in contrast, drops those who are gone.
    EXPECT_EQ(ambush.attackers[1], nullptr);
    EXPECT_EQ(ambush.spawned, std::vector<Entity*>{first});
    EXPECT_EQ(first->threat, nullptr);
    EXPECT_EQ(ambush.GetAttackerId(1), 0);
    // Kind 1 counts the victim among the attackers: a gone victim and a gone attacker leave
    // one live attacker.
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.state, 2);
    Kill(first);
    ambush.UpdateAmbush();
    EXPECT_EQ(quest.Outcome(), "won");
}

} // namespace
