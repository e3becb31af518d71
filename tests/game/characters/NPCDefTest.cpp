// NPC definitions read from levels written at run time: the stored conversions, the relation
// bytes toward the other definitions of the level, the level ramp and the head-shot effect.
#include "game/characters/NPCDef.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "platform/AndroidLog.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/game/characters/CharacterDefFixture.h"
#include "tests/game/characters/DefinitionKeySets.h"
#include "tests/scene/models/ModelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace character_level;

namespace {

// Each test writes a small level in memory, loads it into a world and reads the finished
// definitions back by id. Objects are added first, then the level is loaded, and only then are
// fields compared, so the order of the added objects decides the definition indices the relation
// tables use. The scaling tests go on to change the player's level or a loaded field and ask the
// definition again. The head-shot fixture builds on the same loading and adds two model files, an
// effect manager and a character to be hit.
constexpr int32_t NpcId = 10, PlayerDefId = 20, VehicleDefId = 30, DecoId = 40, LaterNpcId = 50,
                  EffectId = 60, WeaponId = 70, ProjectileId = 80;

// The definition counter is static and outlives a test, so it is set back before each one. Without
// that the indices 0 and 3 and the table sizes checked below would depend on which tests ran
// earlier.
class NPCDefTest : public CharacterDefTest {
protected:
    void SetUp() override {
        CharacterDefTest::SetUp();
        CharacterDef::ResetDefinitionCounter();
    }
    // Adds the NPC definition behind whatever the test has already put in the level, then loads
    // everything, so other objects must be added before this call. A failed load is recorded
    // without leaving the helper, which is why the callers check the result for null before using
    // it.
    NPCDef* LoadNpc(const Keys& keys) {
        level.Add(NpcDefType, NpcId, "Bandit", keys);
        EXPECT_TRUE(Load());
        return Get<NPCDef>(NpcId);
    }
};

} // namespace

TEST_F(NPCDefTest, StoresItsKeysConverted) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    // The numbers are chosen so that a missed conversion shows: a range of 10 differs from its
    // square, a percentage of 25 from its fraction, and a time of 2.5 seconds from its
    // milliseconds.
    keys.Float("DetectionAngle", 90)
        .Float("SightAngle", 0)
        .Float("DetectionRange", 10)
        .Int("FreeShootDelayBase", 500)
        .Int("FreeShootDelayRandom", 250)
        .Int("AimShootDelayBase", 300)
        .Int("AimShootDelayRandom", 0)
        .Int("PeekingBase", 1000)
        .Int("PeekingRandom", 2000)
        .Float("FlyTimeMin", 2.5)
        .Float("FlyTimeMax", 4)
        .Float("DistUnspawn", 30)
        .Float("JoinDefenseRadius", 5)
        .Float("JoinAttackRadius", 4)
        .Float("HurtDamagePgt", 25)
        .Float("FreeShootDeviation", 12)
        .Float("CoverFartherCourageLoss", 50)
        .Float("CourageThreshold", 40)
        .Float("CourageLoss", 2)
        .Int("npcGender", 1)
        .Int("IdleAI", 5)
        .Int("updateOutScreenPosition", 1)
        .Float("OutScreenSpeed", 7)
        .Int("NumSouls", 15)
        .Int("EnableExplosion", 1)
        .Text("RideTurboSound", "horse_turbo")
        .Text("TurnSound", "turn")
        .Link("HeadShootEffect", EffectId)
        .Link("TeleportEffectStop", EffectId)
        .Link("FlyingEffect", DecoId)
        .Links("Weapon", {WeaponId});
    level.Add(EffectType, EffectId, "Blood", Keys());
    level.Add(ObjectType, DecoId, "Rock", Keys());
    level.Add(WeaponType, WeaponId, "Gun", FirearmKeys(ProjectileId));
    level.Add(ProjectileType, ProjectileId, "Bullet", ProjectileKeys(10.0));
    const NPCDef* npc = LoadNpc(keys);
    ASSERT_NE(npc, nullptr);
    EXPECT_STREQ(npc->GetTypeName()->c_str(), "NPCDef");
    // An angle of 90 degrees is stored as its cosine, taken of the whole angle: half of it would
    // give about 0.707. The tolerance is absolute because the cosine of a rounded pi/2 is a tiny
    // number, not 0, and the relative comparison of EXPECT_FLOAT_EQ would reject it.
    EXPECT_NEAR(npc->detectionCos, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(npc->sightCos, 1.0f);
    EXPECT_FLOAT_EQ(npc->detectionRange, 10.0f);
    // The range is kept both plain and squared, 10 and 100, while the unspawn distance and the two
    // join radii below are checked as squares.
    EXPECT_FLOAT_EQ(npc->detectionRangeSquared, 100.0f);
    EXPECT_EQ(npc->freeShootDelayMin, 500);
    // A base and a random part become a minimum and a maximum: 500 and 250 give 500 to 750. The
    // aim delay has a random part of 0, so both its ends are 300.
    EXPECT_EQ(npc->freeShootDelayMax, 750);
    EXPECT_EQ(npc->aimShootDelayMin, 300);
    EXPECT_EQ(npc->aimShootDelayMax, 300);
    EXPECT_EQ(npc->peekingMin, 1000);
    EXPECT_EQ(npc->peekingMax, 3000);
    // Flight times are written in seconds and stored in milliseconds, 2.5 becoming 2500, whereas
    // the peeking and shooting delays above are already stored as written.
    EXPECT_FLOAT_EQ(npc->flyTimeMinMs, 2500.0f);
    EXPECT_FLOAT_EQ(npc->flyTimeMaxMs, 4000.0f);
    EXPECT_FLOAT_EQ(npc->unspawnDistanceSquared, 900.0f);
    EXPECT_FLOAT_EQ(npc->joinDefenseRadiusSquared, 25.0f);
    EXPECT_FLOAT_EQ(npc->joinAttackRadiusSquared, 16.0f);
    // Percentages become fractions by dividing by 100: 25 gives 0.25 here, and the courage loss of
    // 2 gives 0.02.
    EXPECT_FLOAT_EQ(npc->hurtFraction, 0.25f);
    EXPECT_FLOAT_EQ(npc->freeShootDeviation, 0.12f);
    EXPECT_FLOAT_EQ(npc->coverFartherCourageLoss, 0.5f);
    EXPECT_FLOAT_EQ(npc->courageThreshold, 0.4f);
    EXPECT_FLOAT_EQ(npc->courageLoss, 0.02f);
    EXPECT_EQ(npc->GetGender(), 1);
    EXPECT_EQ(npc->numSouls, 15);
    EXPECT_TRUE(npc->enableExplosion);
    EXPECT_STREQ(npc->rideTurboSound.c_str(), "horse_turbo");
    EXPECT_STREQ(npc->turnSound.c_str(), "turn");
    // Two keys may link to the same effect, and both then hold the very same object, not one
    // effect each.
    EXPECT_EQ(npc->headShotEffect, Get<Effect>(EffectId));
    EXPECT_EQ(npc->teleportEffectStop, Get<Effect>(EffectId));
    // Only the stop effect is linked in this test, so the start effect must stay null and not take
    // over its neighbour's.
    EXPECT_EQ(npc->teleportEffectStart, nullptr);
    // A link to an object that is no effect gives none.
    EXPECT_EQ(npc->flyingEffect, nullptr);
    ASSERT_EQ(npc->GetWeaponCount(), 1);
    // The out-of-screen keys belong to idle behaviour 6 only.
    EXPECT_FALSE(npc->updateOutScreenPosition);
    EXPECT_FLOAT_EQ(npc->outScreenSpeed, 0.0f);
}

TEST_F(NPCDefTest, TheOutOfScreenKeysAreReadForIdleBehaviourSix) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    // The two out-of-screen keys have the same values as in the test above, where the idle
    // behaviour is 5 and they are ignored. Only the idle behaviour decides whether they take
    // effect.
    const NPCDef* npc = LoadNpc(keys.Int("IdleAI", NPCDef::OutScreenIdleAi)
                                    .Int("updateOutScreenPosition", 1)
                                    .Float("OutScreenSpeed", 7));
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->updateOutScreenPosition);
    EXPECT_FLOAT_EQ(npc->outScreenSpeed, 7.0f);
}

// The dialogue flag is optional: a quest giver carries it (a definition without it is in the
// test of neutral values).
TEST_F(NPCDefTest, TheDialogueFlagIsRead) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    const NPCDef* npc = LoadNpc(keys.Int("HasDialogue", 1));
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->hasDialogue);
}

// The relation lists name the player's and a vehicle's definition, the NPC's own, one later in
// the level, a plain object, id 0 and an id no object has.
TEST_F(NPCDefTest, RelationListsMarkTheDefinitionsTheyName) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    Keys ally, bonusOnly;
    // The allies are the player's definition and the later NPC; 999 belongs to no object and must
    // leave no mark.
    ally.Float("CourageAllyBonus", 0.5).Links("CourageAlly", {PlayerDefId, LaterNpcId, 999});
    bonusOnly.Float("CourageAllyBonus", 2.0);
    // Each list tries a different odd target: an unknown id and a plain object, the NPC itself, id
    // 0, and the later NPC, which two lists name.
    keys.Links("JoinAttackType", {PlayerDefId, 999, DecoId})
        .Links("Preys", {LaterNpcId, NpcId})
        .Links("FriendFire", {0})
        .Links("IncludeToTargets", {VehicleDefId, LaterNpcId})
        .Embedded("CourageAlliesList", PlainType, {ally, bonusOnly});
    // The order of these calls sets the definition indices: player 0, vehicle 1, this NPC 2, the
    // later NPC 3. The ids do not matter (the NPC has the lowest), and the plain object in between
    // takes no index.
    level.Add(PlayerDefType, PlayerDefId, "Hero",
              PlayerKeys(PlainDefinitionKeys(), PlainType, {{100, 10, 100.0}}));
    level.Add(VehicleDefType, VehicleDefId, "Horse", VehicleKeys(PlainDefinitionKeys()));
    level.Add(ObjectType, DecoId, "Rock", Keys());
    level.Add(NpcDefType, NpcId, "Bandit", keys);
    level.Add(NpcDefType, LaterNpcId, "Wolf", NpcKeys(PlainDefinitionKeys()));
    ASSERT_TRUE(Load());
    const NPCDef* npc = Get<NPCDef>(NpcId);
    ASSERT_NE(npc, nullptr);
    // The bytes of the four definitions in level order: player, vehicle, this NPC, the later.
    const auto bytes = [](const RelationTable& table) {
        std::vector<uint8_t> out;
        for (int32_t i = 0; i < table.GetSize(); ++i) out.push_back(table.Get(i));
        return out;
    };
    // The first and the last index are asserted beforehand, since the byte lists below are
    // meaningless if the definitions were counted differently. The later NPC having 3 and not 4
    // shows that the plain object was skipped.
    ASSERT_EQ(Get<CharacterDef>(PlayerDefId)->GetDefinitionIndex(), 0);
    ASSERT_EQ(Get<CharacterDef>(LaterNpcId)->GetDefinitionIndex(), 3);
    // The player is named by the join-attack list, the vehicle by the include list and the NPC by
    // its own prey list. The later NPC is in two lists, so its byte holds both bits joined. The
    // list with id 0 leaves no friend-fire bit anywhere.
    EXPECT_EQ(bytes(npc->relations),
              (std::vector<uint8_t>{RelationTable::JoinAttack, RelationTable::IncludeToTargets,
                                    RelationTable::Preys,
                                    RelationTable::Preys | RelationTable::IncludeToTargets}));
    ASSERT_EQ(npc->courageAllies.size(), 2u);
    EXPECT_FLOAT_EQ(npc->courageAllies[0].bonus, 0.5f);
    // Every courage entry has a table of its own, apart from the main relations: bits for indices
    // 0 and 3, zeros for the vehicle and the NPC.
    EXPECT_EQ(bytes(npc->courageAllies[0].allies),
              (std::vector<uint8_t>{RelationTable::CourageAlly, 0, 0, RelationTable::CourageAlly}));
    // An entry with a bonus but no allies is still kept, with a full-size table of zeros, so the
    // entries keep the order and number they have in the level.
    EXPECT_FLOAT_EQ(npc->courageAllies[1].bonus, 2.0f);
    EXPECT_EQ(bytes(npc->courageAllies[1].allies), std::vector<uint8_t>(4, 0));
    // The later definition has no lists: a table of zeros.
    EXPECT_EQ(bytes(Get<NPCDef>(LaterNpcId)->relations), std::vector<uint8_t>(4, 0));
}

// A definition whose index lies beyond the table (the counter was reset after it was made, as
// when another level starts) still gets its bit, in a table grown to hold it.
TEST_F(NPCDefTest, ARelationBeyondTheTableGrowsIt) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    keys.Links("FriendFire", {PlayerDefId});
    // The NPC comes first here and gets index 0, the player's definition gets 1. The link thus
    // points past the end of a table sized by a counter that has been set back.
    level.Add(NpcDefType, NpcId, "Bandit", keys);
    level.Add(PlayerDefType, PlayerDefId, "Hero",
              PlayerKeys(PlainDefinitionKeys(), PlainType, {{100, 10, 100.0}}));
    RegisterBuiltinObjectClasses();
    // The loading is spelled out by hand because the counter has to be reset between reading the
    // objects and initialising them, which the fixture's single load call leaves no room for. The
    // bytes stay in a local for the whole load, as the stream is given a pointer to them.
    const std::vector<uint8_t> bytes = level.Bytes();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/w.bquarn"));
    world = std::make_unique<World>();
    ASSERT_TRUE(world->Load(stream));
    CharacterDef::ResetDefinitionCounter();
    world->InitAllObjects();
    const NPCDef* npc = Get<NPCDef>(NpcId);
    ASSERT_NE(npc, nullptr);
    // The size is the highest named index plus one: index 1 needs two bytes.
    EXPECT_EQ(npc->relations.GetSize(), 2);
    EXPECT_EQ(npc->relations.Get(1), RelationTable::FriendFire);
}

// The ramp at the player's level index scales health, damage and experience alike; the
// experience is truncated toward zero; without a player the level index is 0.
TEST_F(NPCDefTest, TheLevelRampScalesHealthDamageAndExperience) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    // The ramp runs from level 2 to level 6, with a different multiplier for health, damage and
    // experience so that a mix-up between them shows.
    NPCDef* npc = LoadNpc(keys.Float("Health", 50)
                              .Int("Experience", 100)
                              .Int("StartLevel", 2)
                              .Int("EndLevel", 6)
                              .Float("healthMult", 3.0)
                              .Float("damageMult", 1.5)
                              .Float("experienceMult", 2.0));
    ASSERT_NE(npc, nullptr);
    Player& player = Make<Player>();
    world->SetPlayer(&player);
    const struct {
        int32_t level;
        float health, damage;
        int32_t experience;
    } cases[] = {{4, 100.0f, 1.25f, 150}, {1, 50.0f, 1.0f, 100}, {7, 150.0f, 1.5f, 200}};
    // Level 4 is halfway from 2 to 6, so half of each gain applies: health 50 * (1 + 0.5 * 2) =
    // 100, damage 1 + 0.5 * 0.5 = 1.25, experience 100 * 1.5 = 150. Level 1 lies before the ramp
    // and gives the plain values, level 7 lies behind it and gives the full multipliers, not more.
    for (const auto& c : cases) {
        player.level = c.level;
        EXPECT_FLOAT_EQ(npc->GetMaxHealth(), c.health) << c.level;
        EXPECT_FLOAT_EQ(npc->GetDamageMultiplier(), c.damage) << c.level;
        EXPECT_EQ(npc->GetExperienceForLevel(), c.experience) << c.level;
    }
    // The player is still at level 7, so the whole multiplier applies to the 100 points. 1.999
    // gives 199.9 and is cut to 199; -0.015 gives -1.5 and is cut to -1, where rounding down would
    // give -2. 1.55 depends on float arithmetic: the product rounds to exactly 155, while a double
    // would keep 154.99999 and be cut to 154.
    for (const auto& [mult, experience] : {std::pair{1.55f, 155}, {1.999f, 199}, {-0.015f, -1}}) {
        npc->experienceMult = mult;
        EXPECT_EQ(npc->GetExperienceForLevel(), experience) << mult;
    }
    world->SetPlayer(nullptr);
    // With the ramp starting at 0, only a level index of exactly 0 gives the plain 50. An index of
    // 1 would already add a sixth of the gain and give about 66.7.
    npc->startLevel = 0;
    EXPECT_FLOAT_EQ(npc->GetMaxHealth(), 50.0f);
}

// Every key missing: one line per key, the neutral values, and the NPC still scales and marks.
TEST_F(NPCDefTest, ADefinitionWithoutKeysLoadsWithNeutralValues) {
    // Drops lines captured earlier, because the check below counts the reports and expects exactly
    // one for each key.
    AndroidLogClearCapture();
    const NPCDef* npc = LoadNpc(Keys());
    ASSERT_NE(npc, nullptr);
    for (const char* key :
         {"HeadShootEffect", "DetectionAngle", "CourageRecoverBase", "TurnSound"}) {
        // The key is matched with its closing quote, so a longer key that begins the same way is
        // not counted for it.
        const std::string text = std::string("NPCDef \"Bandit\": no value for key \"") + key + "\"";
        size_t lines = 0;
        for (const AndroidLogLine& line : AndroidLogCapture()) {
            if (line.text.find(text) == std::string::npos) continue;
            ++lines;
            EXPECT_EQ(line.priority, ANDROID_LOG_VERBOSE) << "dozens a definition: below debug";
        }
        EXPECT_EQ(lines, 1u) << key;
    }
    // Keys that may be missing are not reported.
    for (const AndroidLogLine& line : AndroidLogCapture()) {
        EXPECT_EQ(line.text.find("\"Preys\""), std::string::npos);
        EXPECT_EQ(line.text.find("\"HasDialogue\""), std::string::npos);
    }
    EXPECT_FALSE(npc->hasDialogue);
    // The definition is alone in its level, so the table has a single byte, the one for itself.
    EXPECT_EQ(npc->relations.GetSize(), 1);
    EXPECT_EQ(npc->relations.Get(0), 0);
    EXPECT_TRUE(npc->courageAllies.empty());
    EXPECT_FLOAT_EQ(npc->GetDamageMultiplier(), 1.0f);
    EXPECT_EQ(npc->GetExperienceForLevel(), 0);
    EXPECT_EQ(npc->GetWeaponCount(), 0);
}

namespace {

// A character on a model with or without "Body_Head_Dummy", killed by a head shot.
class NPCHeadShotTest : public NPCDefTest {
protected:
    // Gives the fixture's Make a character type it can construct without arguments, marked as an
    // NPC but without a definition.
    struct Outlaw : Actor {
        Outlaw() : Actor(nullptr, Kind::Npc) {}
    };
    // The two models differ only in the head dummy node, so a difference in the outcome can come
    // from nothing else.
    void SetUp() override {
        NPCDefTest::SetUp();
        ModelDescription headed = PlainModel(), headless = PlainModel();
        ModelNodeDescription head = Node("Body_Head_Dummy", 1, 1);
        head.position = {0.0f, 0.0f, 1.7f};
        headed.nodes.push_back(head);
        files->Add("headed.zor", WriteModel(headed));
        files->Add("headless.zor", WriteModel(headless));
        effects = std::make_unique<EffectManager>();
        character = &Make<Outlaw>();
    }
    void TearDown() override {
        // The effect manager goes before the base fixture takes down what it set up, the reverse
        // of the order in SetUp.
        effects.reset();
        NPCDefTest::TearDown();
    }
    // Gives the character a fresh instance of the named model, replacing the one it had. The
    // hierarchy and bounds are updated before the character gets it, so the nodes are in place
    // when a head shot looks for the dummy. The assertion leaves only this helper; the test itself
    // goes on.
    void Dress(const char* model) {
        auto* instance = static_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(PooledString(model)));
        ASSERT_NE(instance, nullptr);
        instance->UpdateHierarchyAndBounds();
        character->SetModel(instance);
    }
    int32_t Live() const { return effects->GetLiveCount(); }

    std::unique_ptr<EffectManager> effects;
    Actor* character = nullptr;
};

} // namespace

TEST_F(NPCHeadShotTest, TheEffectSpawnsAtTheHeadDummyOnly) {
    Keys keys = NpcKeys(PlainDefinitionKeys());
    level.Add(EffectType, EffectId, "Blood", Keys());
    const NPCDef* npc = LoadNpc(keys.Link("HeadShootEffect", EffectId));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->headShotEffect, nullptr);

    // The effect is set, but this model has no dummy node to place it at, so none may spawn.
    Dress("headless.zor");
    // Without a template no head meshes go.
    EXPECT_FALSE(npc->OnHeadShot(*character));
    EXPECT_EQ(Live(), 0);

    Dress("headed.zor");
    // The result tells whether head meshes were removed, not whether an effect spawned: it is
    // false here although one effect appears.
    EXPECT_FALSE(npc->OnHeadShot(*character));
    ASSERT_EQ(Live(), 1);
    ASSERT_NE(effects->GetLastSpawned(), nullptr);
    EXPECT_EQ(effects->GetLastSpawned()->def, npc->headShotEffect);
    // OnHeadShot hands back only a bool and no effect, so the spawned effect has to be marked to
    // remove itself.
    EXPECT_TRUE(effects->GetLastSpawned()->autoRemove);
}

TEST_F(NPCHeadShotTest, WithoutAnEffectOrAModelNothingSpawns) {
    const NPCDef* npc = LoadNpc(NpcKeys(PlainDefinitionKeys()));
    ASSERT_NE(npc, nullptr);
    // The character has no model yet, and the call must cope with that. The second call has the
    // head dummy but still no effect to spawn there.
    EXPECT_FALSE(npc->OnHeadShot(*character));
    Dress("headed.zor");
    EXPECT_FALSE(npc->OnHeadShot(*character));
    EXPECT_EQ(Live(), 0);
}
