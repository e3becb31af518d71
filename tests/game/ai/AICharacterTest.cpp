/*
 * Checks an AI character outside perception: its setup from definition and level properties, its
 * save record, and how states, damage, clips and timers act on its movement and courage. Most
 * tests write fields directly, make one call and compare the fields afterwards. UpdateAi is the
 * step that ties much of this together: it advances by 40 ms, may run a perception pass, then
 * moves courage and counts the timers down. Tests that need a fixed recovery rate therefore set a
 * long perceptionWait first. Characters come from the fixture, so pointers to a test's locals are
 * often detached at its end.
 */
#include "game/ai/AICharacter.h"
#include "engine/core/MemoryStream.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "scene/collision/CollisionQuery.h"
#include "tests/game/ai/AiCharacterFixture.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "world/LevelClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace ai_fixture;

namespace {

// Returns a copy of the bytes, because the stream that holds them ends with this call.
std::vector<uint8_t> Saved(Entity& e) {
    MemoryStream out;
    e.Save(out);
    const ByteBuffer& b = out.GetBuffer();
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

using AICharacterTest = AiWorld;

TEST_F(AICharacterTest, InitReadsTheLevelPropertiesOnlyWhenTheObjectHasSome) {
    NPCDef& def = Definition();
    def.idleAi = 3;
    Entity path;
    // The level property stores this id, and InitAi looks it up among the world's entities, so the
    // path is added before the first character is set up.
    path.SetId(77);
    world.entities.Add(&path);
    struct Case {
        const char* name;
        bool anyProperty, range, patrol, idle;
        float wantRange;
        Entity* wantPatrol;
        int32_t wantIdle;
    } cases[] = {
        {"no properties", false, false, false, false, 50.0f, nullptr, 0},
        {"all three", true, true, true, true, 20.0f, &path, 4},
        {"another key only", true, false, false, false, 50.0f, nullptr, 0},
    };
    for (const Case& k : cases) {
        TestAi& c = Character(def, {1.0f, 2.0f, 3.0f}, 0.5f);
        if (k.range) c.Float("ActivationRange", 20.0f);
        if (k.patrol) c.Int("PatrolPathProcNPC", 77);
        if (k.idle) c.Int("CantReturnIdleAi", 4);
        if (k.anyProperty && !k.range && !k.patrol && !k.idle) c.Int("PatrolRadius", 9);
        c.InitAi(&def);
        EXPECT_EQ(c.activationRange, k.wantRange) << k.name;
        EXPECT_EQ(c.patrolPath, k.wantPatrol) << k.name;
        EXPECT_EQ(c.cantReturnIdle, k.wantIdle) << k.name;
        EXPECT_EQ(c.idleKind, 3) << k.name;
        EXPECT_EQ(c.homePosition.x, 1.0f) << k.name;
        EXPECT_EQ(c.homeRotation.z, Heading(0.5f).z) << k.name;
        EXPECT_GT(c.maxCourage, 0.0f) << k.name;
        // Courage starts full, and its maximum is taken from the maximum health.
        EXPECT_EQ(c.courage, c.maxCourage) << k.name;
        EXPECT_EQ(c.maxCourage, c.maxHealth) << k.name;
        EXPECT_EQ(c.ai.state, AICharacter::AiStateIdle) << k.name;
    }
    // A link to an object the level does not hold leaves no patrol path.
    TestAi& lost = Character(def, {});
    lost.Int("PatrolPathProcNPC", 78);
    lost.InitAi(&def);
    EXPECT_EQ(lost.patrolPath, nullptr);
    // The path is a local, so it leaves the world before it goes out of scope.
    world.entities.Remove(&path);
}

TEST_F(AICharacterTest, TheSaveRecordIsTheAiByteBeforeTheActorRecord) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    c.aiEnabled = false;
    const std::vector<uint8_t> record = Saved(c);
    c.aiEnabled = true;
    const std::vector<uint8_t> enabled = Saved(c);
    ASSERT_EQ(record.size(), enabled.size());
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(enabled[0], 1);
    // The rest is the actor's own record.
    Actor& plain = Other(Actor::Kind::Npc, &def, {});
    // Health is part of the actor's record; with equal values and the same place the two records
    // can be compared byte by byte.
    plain.maxHealth = c.maxHealth;
    plain.health = c.health;
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 1, record.end()), Saved(plain));

    // Any byte but 0 enables the AI; a record cut short fails.
    for (uint8_t byte : {0, 1, 2, 255}) {
        std::vector<uint8_t> bytes = record;
        bytes[0] = byte;
        TestAi& loaded = Character(def, {});
        // Starts as the opposite of what the byte should give, so the check fails if Load leaves
        // the flag alone.
        loaded.aiEnabled = byte == 0;
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
        EXPECT_TRUE(loaded.Load(in)) << int(byte);
        EXPECT_EQ(loaded.aiEnabled, byte != 0) << int(byte);
        // The whole record has to be consumed, or whatever is read next from the same stream would
        // start at the wrong place.
        EXPECT_EQ(in.Tell(), bytes.size());
    }
    TestAi& cut = Character(def, {});
    // A length of 0 means that even the leading AI byte is missing.
    MemoryStream empty(record.data(), 0, PooledString("save"));
    EXPECT_FALSE(cut.Load(empty));
}

// Loads one machine whose states differ in StateType and in the action list that goes with it, so
// a test can enter each of them by name.
class AICharacterStateTest : public AiWorld {
protected:
    AICharacterStateTest() {
        W writer;
        writer.machines.push_back(W::Machine{
            "character",
            {},
            {State("Idle"), State("Stunned", {{"StateType", 4}, {"uncontrolledTypeList", 1}}),
             State("Hurt", {{"StateType", 10}, {"HurtActionList", 2}}),
             State("Thrown", {{"StateType", 2}, {"driveActionList", 44}}),
             State("Falling", {{"StateType", 2}, {"driveActionList", 46}}),
             State("Drive", {{"StateType", 2}, {"driveActionList", 43}}),
             State("Draw", {{"StateType", 1}, {"coverActionList", 63}}),
             State("Holster", {{"StateType", 1}, {"coverActionList", 64}}),
             State("Cover", {{"StateType", 1}, {"coverActionList", 1}})}});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        EXPECT_TRUE(registry.LoadStream(stream));
    }
    // Looked up by name, so adding or moving states in the table above does not disturb the tests.
    int32_t Index(const char* name) const {
        return registry.GetMachine(0)->FindState(PooledString(name));
    }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
};

TEST_F(AICharacterStateTest, StatesThatTakeTheBodyOutOfTheAisHandsInterruptItsMovement) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    c.InitStateMachine(registry.GetMachine(0));
    const ActorStateDef* attack = c.GetStateDef(Index("Cover"));
    struct Case {
        const char* state;
        // The type alone does not decide. Stunned and Hurt, types 4 and 10, interrupt; of the type
        // 2 states the drive actions 44 and 46 do and 43 does not; of the type 1 states the cover
        // actions 63 and 64 do and 1 does not.
        bool interrupts;
    } cases[] = {{"Idle", false},  {"Stunned", true}, {"Hurt", true},
                 {"Thrown", true}, {"Falling", true}, {"Drive", false},
                 {"Draw", true},   {"Holster", true}, {"Cover", false}};
    for (const Case& k : cases) {
        // Set afresh for each case, since an interrupting state has changed the move action and
        // cleared the attack state.
        c.forceStateChange = true;
        c.moveAction = 5;
        c.attackState = attack;
        EXPECT_EQ(c.SetState(Index(k.state), true), 1) << k.state;
        EXPECT_EQ(c.moveAction, k.interrupts ? AICharacter::MoveActionInterrupted : 5) << k.state;
        EXPECT_EQ(c.attackState, k.interrupts ? nullptr : attack) << k.state;
    }
}

TEST_F(AICharacterTest, DownOrOnARouteTheCharacterPassesThroughEverything) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    // PrepareCollisionProbe writes its filter into this query.
    c.probeQuery = std::make_unique<CollisionQuery>();
    struct Case {
        const char* name;
        bool dying, dead;
        int32_t aiState;
        // The two filters differ in the bit 0x8000, the same flag that IgnoresCollisionWith is
        // asked about for characters. Down or on a route the bit is dropped from the filter and
        // the flag is ignored. The player flag 0x4000 is in neither filter and is ignored in all
        // of these cases.
        uint32_t filter;
        bool ignoresNpcs, ignoresPlayers;
    } cases[] = {
        {"idle", false, false, 0, 0x9001, false, true},
        {"in danger", false, false, 1, 0x9001, false, true},
        {"on a route", false, false, 4, 0x1001, true, true},
        {"dying", true, false, 0, 0x1001, true, true},
        {"dead", false, true, 0, 0x1001, true, true},
    };
    for (const Case& k : cases) {
        c.dying = k.dying;
        c.dead = k.dead;
        c.ai.state = k.aiState;
        c.PrepareCollisionProbe();
        EXPECT_EQ(c.probeQuery->flagFilter, k.filter) << k.name;
        EXPECT_EQ(c.IgnoresCollisionWith(0x8000), k.ignoresNpcs) << k.name;
        EXPECT_EQ(c.IgnoresCollisionWith(0x4000), k.ignoresPlayers) << k.name;
    }
}

TEST_F(AICharacterTest, ACrawlerOnARouteIsNotPushed) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    c.SetEnabled(true);
    ASSERT_TRUE(c.IsSolidForCharacters());
    c.SetMoveMode(Actor::ModeCrawl);
    EXPECT_TRUE(c.IsSolidForCharacters()) << "crawling while idle";
    // Neither condition is enough alone: crawling while idle and walking a route both stay solid.
    // This is separate from IgnoresCollisionWith, which already lets a character on a route pass
    // through others however it moves.
    c.ai.state = AICharacter::AiStateRoute;
    EXPECT_FALSE(c.IsSolidForCharacters());
    c.SetMoveMode(Actor::ModeGround);
    EXPECT_TRUE(c.IsSolidForCharacters()) << "walking a route";
}

TEST_F(AICharacterTest, ARiderIsWhereItsMountIsForEveryAiDistance) {
    NPCDef& def = Definition();
    TestAi& rider = Character(def, {30.0f, 0.0f, 0.0f});
    Entity horse;
    horse.SetTransform({0.0f, 0.0f, 0.0f}, Heading(3.14159265f), Entity::UnitScale);
    rider.ridden = &horse;
    EXPECT_EQ(rider.GetNodePosition().x, 0.0f);
    EXPECT_EQ(rider.GetNodeRotation().w, Heading(3.14159265f).w);
    // An enemy 5 units ahead of the horse (the rider's own place is 30 units off).
    NPCDef& enemyDef = Definition();
    def.relations.Mark(enemyDef.GetDefinitionIndex(), RelationTable::Preys);
    // About 30.4 units from the rider's own place but only 5 from the horse, so it is seen only if
    // perception measures from the mount.
    TestAi& enemy = Character(enemyDef, {0.0f, -5.0f, 0.0f});
    rider.UpdatePerception();
    ASSERT_EQ(rider.seenEnemies.size(), 1u);
    EXPECT_EQ(rider.target, &enemy);
    // The horse is a local and the rider is not, so the link is cut here.
    rider.ridden = nullptr;
}

TEST_F(AICharacterTest, OnlyMeleeWeaponsGetRangeBandTimers) {
    NPCDef& def = Definition();
    WeaponDef rifle, knife, fists, sabre;
    rifle.weaponType = 3;
    rifle.rangeSelectorCount = 7; // not a melee weapon: its bands do not count
    knife.weaponType = 0;
    knife.rangeSelectorCount = 2;
    fists.weaponType = 5;
    fists.rangeSelectorCount = 4;
    sabre.weaponType = 9;
    sabre.rangeSelectorCount = 3;
    struct Case {
        std::vector<const WeaponDef*> weapons;
        // The number of timers is the largest band count among the melee weapons, not their sum:
        // 2, 4 and 3 give 4. The rifle's 7 is passed over, which leaves the knife's 2 in the third
        // case.
        size_t bands;
    } cases[] = {{{}, 0}, {{&rifle}, 0}, {{&rifle, &knife}, 2}, {{&knife, &fists, &sabre}, 4}};
    for (const Case& k : cases) {
        TestAi& c = Character(def, {});
        // Slots given by hand: without a definition the finish equips nothing over them.
        c.definition = nullptr;
        c.AllocateSlots(int32_t(k.weapons.size()));
        for (size_t i = 0; i < k.weapons.size(); ++i)
            c.GetSlot(int32_t(i))->definition = k.weapons[i];
        c.FinishInit();
        EXPECT_EQ(c.meleeBandTimers.size(), k.bands);
        for (int32_t t : c.meleeBandTimers) EXPECT_EQ(t, 0);
    }
}

TEST_F(AICharacterTest, TheAttachedEffectIsShownAndHiddenWithTheCharacter) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    // Must cope with a null effect.
    c.SetVisibleWithEffect(false); // without an effect
    EffectManager effects;
    Effect wings;
    c.attachedEffect = effects.SpawnAtOrigin(wings);
    ASSERT_NE(c.attachedEffect, nullptr);
    c.SetVisibleWithEffect(false);
    EXPECT_FALSE(c.attachedEffect->visible);
    c.SetVisibleWithEffect(true);
    EXPECT_TRUE(c.attachedEffect->visible);
    // The effect belongs to the local manager, so it is removed there and the character's pointer
    // is cleared before the manager goes.
    effects.Remove(c.attachedEffect);
    c.attachedEffect = nullptr;
}

TEST_F(AICharacterTest, AnAttackAlertsTheCharactersAroundQuietlyOnlyForMelee) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    WeaponDef weapon;
    c.currentWeapon = &weapon;
    for (int32_t type : {0, 1, 3, 5, 7, 8, 9}) {
        weapon.weaponType = type;
        const int32_t before = c.alertCalls;
        // Despite its name this call also raises the alert, exactly once each time. Whether it is
        // loud follows WeaponDef::IsMeleeType, so a change to that classification changes the
        // alert too.
        c.SyncAttackAnimSpeed();
        EXPECT_EQ(c.alertCalls, before + 1) << type;
        EXPECT_EQ(c.lastAlertAttack, Actor::AlertAttack) << type;
        EXPECT_EQ(c.lastAlertLoud, !WeaponDef::IsMeleeType(type)) << type;
    }
}

TEST_F(AICharacterTest, AHitStopsTheMoveActionUnlessTheCharacterIsShooting) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    Damage hit;
    for (int32_t action : {2, 5, AICharacter::MoveActionShoot}) {
        c.moveAction = action;
        // The step belongs to the action: both are reset together or both are kept. A step of 3
        // left over would start the standing action in the middle.
        c.moveActionStep = 3;
        c.OnDamage(nullptr, hit, nullptr);
        const bool shooting = action == AICharacter::MoveActionShoot;
        EXPECT_EQ(c.moveAction, shooting ? action : AICharacter::MoveActionStand) << action;
        EXPECT_EQ(c.moveActionStep, shooting ? 3 : 0) << action;
    }
}

TEST_F(AICharacterTest, TheAiStepWaitsWhileOffDeadOrDrivenByAClip) {
    NPCDef& def = Definition();
    def.courageRecoverBase = 0.5f;
    TestAi& c = Character(def, {});
    c.courage = 10.0f;
    c.courageWindowMs = 500;
    LevelClip clip;
    clip.frameRate = 30;
    // One reason to wait at a time: first the AI is off, then the character is dead, then a clip
    // is playing. The other two are lifted in each round.
    for (int k = 0; k < 3; ++k) {
        c.aiEnabled = k != 0;
        c.dead = k == 1;
        if (k == 2) {
            c.BindClip(&clip);
            c.SetClipPlaying(true);
        }
        c.UpdateAi();
        EXPECT_EQ(c.courage, 10.0f) << k;
        EXPECT_EQ(c.courageWindowMs, 500) << k;
    }
    // A bound clip that does not play holds nothing; dying still thinks.
    c.SetClipPlaying(false);
    c.dead = false;
    c.dying = true;
    // The recovery rate comes from the perception pass inside this same call, so the pass has to
    // run before courage is moved.
    c.UpdateAi();
    EXPECT_EQ(c.courageWindowMs, 460);
    // The rate of the perception pass: 50 % of 100 per second, 2 in a 40 ms frame.
    EXPECT_FLOAT_EQ(c.courage, 12.0f);
    c.BindClip(nullptr);
}

TEST_F(AICharacterTest, CourageRecoversUpToItsCapAndDrainsBelowZeroAtANegativeRate) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    c.perceptionWait = 1000; // the rate stays as set
    c.courage = 99.0f;
    c.courageRecoveryRate = 1.0f;
    c.UpdateAi();
    // A rate of 1 adds 100 * 0.04 = 4 in one step; 99 would become 103 and is held at the maximum.
    EXPECT_EQ(c.courage, 100.0f);
    c.courage = 1.0f;
    c.courageRecoveryRate = -1.0f;
    c.UpdateAi();
    // 1 - 4 gives -3. There is no lower limit here, unlike LoseCourage, which stops at 0.
    EXPECT_FLOAT_EQ(c.courage, -3.0f);
}

TEST_F(AICharacterTest, TheMoveTimersRunAndAnEndedDetourReturnsToTheGoal) {
    NPCDef& def = Definition();
    TestAi& c = Character(def, {});
    c.perceptionWait = 1000;
    // A pause that runs out frees the character.
    c.pauseMs = 30;
    c.stuckScore = 80;
    c.blocked = true;
    c.UpdateAi();
    // 30 ms is less than one step of 40, so the timer has to stop at 0 instead of becoming -10.
    // Its end also clears the stuck score and the blocked flag.
    EXPECT_EQ(c.pauseMs, 0);
    EXPECT_EQ(c.stuckScore, 0);
    EXPECT_FALSE(c.blocked);

    struct Case {
        const char* name;
        int32_t detourMs;
        Vec3 detourPoint;
        bool ends;
    } cases[] = {
        {"time left, far", 1000, {0.0f, 5.0f, 0.0f}, false},
        {"time left, within 1", 1000, {0.0f, 0.9f, 0.0f}, true},
        {"time runs out", 40, {0.0f, 5.0f, 0.0f}, true},
    };
    for (const Case& k : cases) {
        c.detourActive = true;
        c.detourMs = k.detourMs;
        c.detourPoint = k.detourPoint;
        c.goalPoint = {7.0f, 0.0f, 0.0f};
        c.savedRadius = 2.5f;
        // Differs from the saved 2.5, so a restored radius can be told from an untouched one.
        c.arrivalRadius = 0.0f;
        c.savedMoveFlag = true;
        c.UpdateAi();
        // The timer also counts in the step that ends the detour by distance: 1000 becomes 960.
        EXPECT_EQ(c.detourMs, k.detourMs - 40) << k.name;
        EXPECT_EQ(c.detourActive, !k.ends) << k.name;
        EXPECT_EQ(c.arrivalRadius, k.ends ? 2.5f : 0.0f) << k.name;
    }
}

} // namespace
