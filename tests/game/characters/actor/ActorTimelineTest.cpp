/*
 * Runs an actor's state timeline over animation steps set by hand and checks what the events on
 * the way set off: reload and weapon calls, sounds, footstep effects, camera shakes and weapon
 * trails. Each test enters a state, sets the previous and current animation time with Step and
 * then calls RunStateTimeline, which compares that step with the event windows. Other tests cover
 * work that depends on frame time, namely random remarks and the fidgeting of a rider. Managers
 * and worlds are local objects that the actor finds without being given them, so they must exist
 * before the timeline runs.
 */
#include "engine/core/Random.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/TrailDef.h"
#include "fx/effects/TrailManager.h"
#include "game/characters/CharacterDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/camera/CameraEffect.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundManager.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/sound/SoundPackFixture.h"
#include "tests/support/PlayedSounds.h"
#include "world/World.h"

namespace {

class ActorTimelineTest : public ActorStateTest {
protected:
    void SetUp() override {
        // The events of "Reload" are spaced so that a short step meets one group at a time: weapon
        // action at 100, weapon animation at 200, four sounds at 300, reload at 500 and its end
        // sound from 700 to 750. The four sounds share one time so that a single step tests how
        // they differ.
        Load({
            State("Reload", {{"navigationActionList", 33}},
                  {Track("RELOAD_", {Ev(500, 0, 0), Ev(700, -50, 2)}),
                   Track("WACTION_", {Ev(100, 10, 1)}), Track("WANIM_", {Ev(200, 0, 2)}),
                   Track("SOUND_a,click", {Ev(300, 0, 0)}),
                   Track("SOUND_b,clack", {Ev(300, 0, 1 << 20)}),
                   Track("SOUND_c,none", {Ev(300, 0, 0)}),
                   Track("SOUND_d,mine", {Ev(300, 0, 1 << 10)})}),
            State("Idle"),                                              // navigation 0
            State("Wander", {{"navigationActionList", 1}}),             // navigation 1
            State("Rotate_Left", {{"navigationActionList", 5}}),        // turning
            State("Ride", {{"StateType", 2}, {"driveActionList", 55}}), // non-interruptible riding
            State("Run", {{"navigationActionList", 4}}),                // class 0x40
        });
        actor.InitStateMachine(registry.GetMachine(0));
    }

    TestActor actor;
};

TEST_F(ActorTimelineTest, ReloadEventsFireWhereTheStepMeetsTheirWindow) {
    // An event fires when the step overlaps its window, both ends included. The end sound's window
    // is 700 to 750, because the length -50 counts as 50: a step from 750 still meets it and one
    // from 751 does not. The step from 740 to 20 has wrapped and meets the window because 740 lies
    // before its end.
    struct Case {
        int32_t from, to, loopCount, reloads, endSounds;
    } cases[] = {
        {480, 520, 0, 1, 0}, {520, 560, 0, 0, 0}, {400, 499, 0, 0, 0}, {499, 501, 0, 1, 0},
        {740, 760, 0, 0, 1}, {750, 800, 0, 0, 1}, {751, 800, 0, 0, 0}, {740, 20, 0, 0, 1},
        {900, 20, 0, 0, 0},  // a wrap meets a window ending after the previous time
        {480, 520, 1, 0, 0}, // weapon steps belong to the first pass only
    };
    for (const Case& k : cases) {
        actor.SetState(Index("Reload"), true);
        // Cleared after the state is entered, so that the counts come from this row's step alone.
        actor.reloadCalls = actor.reloadEndSoundCalls = 0;
        actor.player.loopCount = k.loopCount;
        actor.Step(k.from, k.to);
        actor.RunStateTimeline();
        EXPECT_EQ(actor.reloadCalls, k.reloads) << k.from << ".." << k.to;
        EXPECT_EQ(actor.reloadEndSoundCalls, k.endSounds) << k.from << ".." << k.to;
    }
}

TEST_F(ActorTimelineTest, WeaponActionsAnimationsAndSounds) {
    SoundManager sounds;
    PlayedSounds played(sounds);
    actor.SetState(Index("Reload"), true);
    actor.Step(90, 120);
    actor.RunStateTimeline();
    // The event at 100 has value 1, which puts the weapon away.
    EXPECT_TRUE(actor.IsHolstered());
    actor.Step(190, 210);
    actor.RunStateTimeline();
    ASSERT_EQ(actor.weaponAnimCalls.size(), 1u);
    // The weapon animation event has value 2, which asks for a looping animation.
    EXPECT_TRUE(actor.weaponAnimCalls[0].looping);
    // "none" plays nothing; the player-only sound waits for the player's character; the kept
    // sound's id is remembered (here the -1 of a label no pack names) and stopped with the state.
    actor.Step(290, 310);
    actor.RunStateTimeline();
    EXPECT_EQ(played.Labels(), (std::vector<std::string>{"click", "clack"}));
    ASSERT_EQ(actor.stateSoundIds.size(), 1u);
    const int32_t kept = actor.stateSoundIds[0];
    // Only "clack" has bit 20 set, so it alone is remembered.
    EXPECT_EQ(kept, SoundManager::NoPlayId);
    World world;
    // The actor is made both the world's player and its own owner before the same step runs again.
    // "click" and "clack" are played a second time, which is why only the last label is compared.
    world.SetPlayer(&actor);
    actor.SetOwner(&actor);
    actor.RunStateTimeline();
    EXPECT_EQ(played.Labels().back(), "mine");
    world.SetPlayer(nullptr);
    actor.SetState(Index("Idle"), true);
    EXPECT_FALSE(sounds.IsPlaying(kept));
}

TEST_F(ActorTimelineTest, StateGroups) {
    // Each bit of the mask stands for one group, and belonging to one of the asked groups is
    // enough. "Idle" is in 0x1 and 0x2 but in none of the four bits of 0x3C. "Wander" shows that
    // 0x2 takes action 0 but not action 1, and "Ride" that being non-interruptible does not put a
    // state in 0x20.
    struct Case {
        const char* state;
        uint32_t mask;
        bool in;
    } cases[] = {
        {"Idle", 0x1, true},        {"Idle", 0x2, true},   {"Wander", 0x2, false},
        {"Rotate_Left", 0x8, true}, {"Idle", 0x8, false},  {"Run", 0x4, true},
        {"Reload", 0x20, true},     {"Ride", 0x20, false}, {"Idle", 0x3C, false},
    };
    for (const Case& k : cases) {
        // "Ride" cannot be left by an ordinary request, so without this the row after it would not
        // get back to "Idle".
        actor.forceStateChange = true;
        actor.SetState(Index(k.state), true);
        EXPECT_EQ(actor.IsStateInGroups(k.mask), k.in) << k.state << " " << k.mask;
    }
    actor.dying = true;
    EXPECT_FALSE(actor.IsStateInGroups(0x20));
}

class TalkingActor : public TestActor {
public:
    // Both danger questions are answered with yes at all times, so they cannot hold back a remark
    // in the tests below.
    bool HasEnteredDanger() const override { return true; }
    bool HasLeftDanger() const override { return true; }
};

// An actor whose model has one node, "foot", at x = 4.
class FootActor : public TestActor {
public:
    FootActor() { foot.worldMatrix.m[12] = 4.0f; }
    // Other names give null, as for a model without that node.
    SceneNode* FindNode(const PooledString& name) override {
        return name == PooledString("foot") ? &foot : nullptr;
    }
    SceneNode foot;
};

using ActorSoundTest = SoundPackFixture;

// Four updates of 16 ms add up to 64, short of the 100 in both records, so no sound is due and
// only the choice of record is seen. The values 0 and 2 match the records' own fifth fields, not
// their places 0 and 1 in the list.
TEST_F(ActorSoundTest, RandomSoundsOfTwoKindsTakeTurns) {
    CharacterDef definition;
    definition.randomStateSounds = {{PooledString("click"), 100, 100, true, 0, 0, 0, 0},
                                    {PooledString("loop"), 100, 100, true, 2, 0, 0, 0}};
    TalkingActor a;
    a.definition = &definition;
    a.frameMs = 16.0f;
    std::vector<int32_t> inUse;
    for (int i = 0; i < 4; ++i) {
        a.UpdateRandomStateSounds();
        inUse.push_back(a.randomSoundRecord);
    }
    EXPECT_EQ(inUse, (std::vector<int32_t>{0, 2, 0, 2}));
    EXPECT_TRUE(played->Labels().empty());
}

TEST_F(ActorSoundTest, ARandomSoundPlaysOnceWithoutRepeatAndAgainWithIt) {
    for (bool repeats : {false, true}) {
        played->Clear();
        // The definition is declared before the actor, which keeps a pointer to it, so it is
        // destroyed after the actor.
        CharacterDef definition;
        definition.randomStateSounds = {{PooledString("click"), 0, 0, repeats, 0, 0, 0, 0}};
        TalkingActor a;
        a.definition = &definition;
        a.frameMs = 16.0f;
        for (int i = 0; i < 3; ++i) {
            a.UpdateRandomStateSounds();
            // A remark still playing would block the next one, so it is ended after each update;
            // then only the repeat setting decides between three remarks and one.
            sounds->StopSounds(true); // the remark ended
            Step();
        }
        EXPECT_EQ(played->Labels().size(), repeats ? 3u : 1u) << repeats;
    }
    // A muted character and one still talking say nothing new; the remark follows the talker.
    played->Clear();
    CharacterDef definition;
    definition.randomStateSounds = {{PooledString("loop"), 0, 0, true, 0, 0, 0, 0}};
    TalkingActor a;
    // The frame time is not set for this actor: a record with zeros for its wait is due at the
    // first update.
    a.definition = &definition;
    a.randomSoundsMuted = true;
    a.UpdateRandomStateSounds();
    EXPECT_TRUE(played->Labels().empty());
    a.randomSoundsMuted = false;
    a.UpdateRandomStateSounds();
    Step();
    ASSERT_EQ(played->Labels().size(), 1u);
    // The actor moves while its remark is still playing. The next update must add no second sound
    // but has to carry the emitter along to x = 3.
    a.SetTransform(Vec3{3, 0, 0}, Quat{}, Vec3{1, 1, 1});
    a.UpdateRandomStateSounds();
    EXPECT_EQ(played->Labels().size(), 1u);
    float x = 0, y = 0, z = 0;
    sounds->GetEngine().Get3DEmitterPosition(sounds->GetEmitter(a.stateSoundPlayer.GetPlayId(0)),
                                             &x, &y, &z);
    EXPECT_EQ(x, 3.0f);
}

// A seated rider's own transform holds its seat offset: its remark starts where its mount is.
TEST_F(ActorSoundTest, ARidersRemarkStartsAtItsMount) {
    CharacterDef definition;
    definition.randomStateSounds = {{PooledString("loop"), 0, 0, true, 0, 0, 0, 0}};
    TalkingActor mount;
    mount.SetTransform(Vec3{5, 0, 0}, Quat{}, Vec3{1, 1, 1});
    TalkingActor rider;
    rider.definition = &definition;
    // The rider's own position is 0 and the mount's is 5, so the emitter's x tells which of the
    // two was used.
    rider.SetTransform(Vec3{}, Quat{}, Vec3{1, 1, 1});
    rider.ridden = &mount;
    rider.UpdateRandomStateSounds();
    ASSERT_EQ(played->Labels().size(), 1u);
    float x = 0, y = 0, z = 0;
    sounds->GetEngine().Get3DEmitterPosition(
        sounds->GetEmitter(rider.stateSoundPlayer.GetPlayId(0)), &x, &y, &z);
    EXPECT_EQ(x, 5.0f);
    // The link is cut before the two actors are destroyed.
    rider.ridden = nullptr;
}

} // namespace

namespace {

// A walking state with a footstep at "foot" over [100, 120) and a landing state.
class SurfaceEffectTest : public ActorStateTest {
protected:
    void SetUp() override {
        Load({State("Walk", {{"navigationActionList", 2}},
                    {Track("EMISSION_", {Ev(100, 20, 0, "foot")})}),
              State("Run", {{"navigationActionList", 4}},
                    {Track("EMISSION_", {Ev(100, 20, 0, "foot")})}),
              State("Land", {{"navigationActionList", 10}},
                    {Track("EMISSION_", {Ev(100, 20, 0, "foot")})})});
        actor.InitStateMachine(registry.GetMachine(0));
        // The index is the surface: entry 3 answers the ground flag 0x8, which is 1 << 3, and
        // entry 1 answers the snow flag 0x40. Walking on snow and running on snow have no effect
        // set.
        definition.walkEffects[3] = &walkOnRock;
        definition.runEffects[3] = &runOnRock;
        definition.landEffects[1] = &landOnSnow;
        actor.definition = &definition;
    }

    EffectManager effects;
    CharacterDef definition;
    Effect walkOnRock, runOnRock, landOnSnow;
    FootActor actor;
};

TEST_F(SurfaceEffectTest, FootstepsFollowTheGroundSurfaceAndTheWindow) {
    // The window is [100, 120), so a step that starts at 120 is too late and one that ends at 99
    // too early. A step from 105 to 110 spawns as well: the start need not be crossed. With both
    // surface flags set snow is chosen, and since "Walk" has no snow effect nothing appears; it
    // does not fall back to rock.
    struct Case {
        const char* state;
        uint32_t surface;
        int32_t from, to;
        const Effect* spawned;
    } cases[] = {
        {"Walk", 0x8, 90, 105, &walkOnRock},
        {"Walk", 0x8, 105, 110, &walkOnRock}, // inside the window
        {"Walk", 0x8, 120, 130, nullptr},
        {"Walk", 0x8, 80, 99, nullptr},
        {"Run", 0x8, 90, 105, &runOnRock},
        {"Walk", 0x8 | 0x40, 90, 105, nullptr}, // snow comes first
        {"Land", 0x8 | 0x40, 90, 105, &landOnSnow},
        {"Walk", 0x1000, 90, 105, nullptr},   // no surface bit
        {"Walk", 0x8, 900, 101, &walkOnRock}, // a wrap past the start
    };
    for (const Case& k : cases) {
        // Effects of the previous row are removed, so that the live count is this row's own and
        // its effect is found in slot 0.
        for (int32_t i = 0; i < EffectManager::SlotCount; ++i)
            if (effects.GetSlot(i).inUse) effects.Remove(&effects.GetSlot(i));
        actor.forceStateChange = true;
        actor.SetState(Index(k.state), true);
        // The surface is read from the ground hit of the last committed movement, so it has to be
        // in place before the timeline runs.
        actor.committedMotion.groundHit.triangle.flags = k.surface;
        actor.Step(k.from, k.to);
        actor.RunStateTimeline();
        ASSERT_EQ(effects.GetLiveCount(), k.spawned ? 1 : 0)
            << k.state << " " << k.from << ".." << k.to;
        if (k.spawned) {
            EXPECT_EQ(effects.GetSlot(0).def, k.spawned);
            EXPECT_TRUE(effects.GetSlot(0).autoRemove);
        }
    }
}

} // namespace

namespace {

// Each update adds 1000 ms. The first two run without a mount and must not count towards the three
// seconds. With weapon type 6 the third riding update starts the fidget, while weapon type 5 has
// it by the second riding update.
TEST_F(ActorStateTest, ARiderFidgetsAfterThreeIdleSecondsOrAtOnceWithWeaponType5) {
    Load({State("RideIdle", {{"StateType", 2}, {"driveActionList", 51}}),
          State("Fidget", {{"StateType", 2}, {"driveActionList", 52}, {"StateLabel", 61}})});
    for (int32_t weaponType : {6, 5}) {
        TestActor a;
        Entity horse;
        a.InitStateMachine(registry.GetMachine(0));
        a.SetState(Index("RideIdle"), true);
        a.weaponType = weaponType;
        a.frameMs = 1000.0f;
        a.RunStateTimeline();
        a.RunStateTimeline();
        EXPECT_EQ(a.stateIndex, Index("RideIdle")) << "not riding";
        a.ridden = &horse; // riding from here on
        a.RunStateTimeline();
        a.RunStateTimeline();
        EXPECT_EQ(a.stateIndex == Index("Fidget"), weaponType == 5) << "two seconds";
        if (weaponType == 6) {
            a.RunStateTimeline();
            EXPECT_EQ(a.stateIndex, Index("Fidget"));
            // The idle time starts again from zero once the fidget has begun.
            EXPECT_EQ(a.driveIdleMs, 0);
        }
        // The horse is declared after the actor and so is destroyed first; the actor must not
        // point to it by then.
        a.ridden = nullptr;
    }
}

} // namespace

namespace {

// A "CSHAKE_" event starts the World's camera shake of its index; an index without a shake, or
// outside the three, starts nothing.
TEST_F(ActorStateTest, ACameraShakeEventStartsTheWorldsShakeOfItsIndex) {
    Load({State("Hit", {}, {Track("CSHAKE_", {Ev(100, 20, 1), Ev(300, 20, 2), Ev(500, 20, 7)})})});
    World world;
    CameraNode node;
    CameraManager cameras(&node);
    CameraEffect soft, medium;
    medium.totalTime = 100;
    medium.posTime = 75;
    // The event's value is an index from 0: 1 selects the medium shake, 2 finds the null entry and
    // 7 lies past the three.
    world.GetShakeEffects() = {&soft, &medium, nullptr};
    TestActor a;
    a.InitStateMachine(registry.GetMachine(0));
    a.SetState(0, true);
    // The two events that start nothing are tried first, while the total is still 0; afterwards
    // the medium shake would hide a wrong result.
    for (int32_t from : {290, 490}) {
        a.Step(from, from + 20);
        a.RunStateTimeline();
        EXPECT_EQ(cameras.shakeTotalMs, 0) << from;
    }
    a.Step(90, 110);
    a.RunStateTimeline();
    EXPECT_EQ(cameras.shakeTotalMs, 100);
    EXPECT_EQ(cameras.shakePositiveMs, 75);
    // The world outlives the two local effects, as it is declared before them, so its pointers to
    // them are cleared here.
    world.GetShakeEffects() = {};
}

// A sword's swing: trail 1 of the weapon runs between the character's nodes "tip" and "hilt".
class TrailActor : public TestActor {
public:
    // Only the tip is moved, so an x of 2 identifies it among the trail's points and the hilt
    // stays at 0.
    TrailActor() { tip.worldMatrix.m[12] = 2.0f; }
    SceneNode* FindNode(const PooledString& name) override {
        if (name == PooledString("tip")) return &tip;
        return name == PooledString("hilt") ? &hilt : nullptr;
    }
    SceneNode tip, hilt;
};

// Both trail events cover 100 to 200, but the weapon names nodes for trail 1 only. The trail opens
// at the first step that meets the window, stays the same one while steps remain inside it, and is
// let go at the step from 250 to 300.
TEST_F(ActorStateTest, ATrailFollowsItsEventAndIsReleasedWhenTheEventsStop) {
    Load({State("Swing", {},
                {Track("WTRAIL_1", {Ev(100, 100, 0)}), Track("WTRAIL_2", {Ev(100, 100, 0)})})});
    TrailManager trails;
    TrailDef trailDefinition;
    WeaponDef sword;
    sword.trailNodes = {{1, PooledString("tip"), PooledString("hilt")}};
    sword.trailDefinitions = {&trailDefinition};
    TrailActor a;
    a.InitStateMachine(registry.GetMachine(0));
    a.SetState(0, true);
    a.currentWeapon = &sword;
    a.weaponType = 5;
    a.Step(90, 110);
    a.RunStateTimeline();
    ASSERT_EQ(a.activeTrails.size(), 1u); // trail 2 has no nodes on this weapon
    Trail* trail = a.activeTrails.begin()->second.trail;
    EXPECT_EQ(trail->GetDef(), &trailDefinition);
    ASSERT_EQ(trail->GetPointCount(), 2);
    EXPECT_FLOAT_EQ(trail->GetPoint(1)[0], 2.0f); // the pair is (hilt, tip)
    a.Step(110, 150);
    a.RunStateTimeline();
    EXPECT_EQ(a.activeTrails.size(), 1u); // the same event keeps its trail
    a.Step(250, 300);
    a.RunStateTimeline();
    EXPECT_TRUE(a.activeTrails.empty());
    // The actor has dropped the trail, but the manager still holds it and has only marked it for
    // release, so the pointer taken earlier can still be read here.
    EXPECT_TRUE(trail->releasePending);
    // Without a weapon no trail opens.
    a.currentWeapon = nullptr;
    // This is the same step that opened the trail before, so the missing weapon is the only
    // difference.
    a.Step(90, 110);
    a.RunStateTimeline();
    EXPECT_TRUE(a.activeTrails.empty());
}

} // namespace
