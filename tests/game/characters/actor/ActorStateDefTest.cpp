/*
 * Loads small state machines through the fixture and compares the collection's state definitions
 * with hand-worked values. Parameters are checked for the action, variants, flags and drive
 * settings they yield, and tracks for the ranges, events and animation names they yield. The
 * remaining tests read a state's transitions: windows filled from trigger tracks, random picks and
 * the lookup of timed events. No actor takes part, so a failure here lies in loading rather than
 * in switching states.
 */
#include "engine/core/Random.h"
#include "engine/core/StateMachineData.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

namespace {

using Params = std::vector<std::pair<std::string, int32_t>>;

// The state type decides which list supplies the action: without one navigationActionList is read,
// and types 1, 2, 3, 4, 5 and 10 each read a list of their own. Type 7 ignores
// navigationActionList, so its 9 ends as action 0. The weapon type picks the subtype in the same
// way: 0 takes meleeType (3), 2 takes firerateType (7) and 5 gives -1.
TEST_F(ActorStateTest, ParametersGiveTypeActionVariantsAndFlags) {
    struct Case {
        Params params;
        int16_t action, weaponSubtype, coverType, driveType;
        uint32_t flags;
    } cases[] = {
        {{}, 0, 0, -1, 0, 0x10},
        {{{"navigationActionList", 9}}, 9, 0, -1, 0, 0x841},
        {{{"weaponType", 0}, {"meleeType", 3}, {"firerateType", 7}}, 0, 3, -1, 0, 0x10},
        {{{"weaponType", 5}, {"meleeType", 3}, {"firerateType", 7}}, 0, -1, -1, 0, 0x10},
        {{{"weaponType", 2}, {"meleeType", 3}, {"firerateType", 7}}, 0, 7, -1, 0, 0x10},
        {{{"StateType", 1}, {"coverActionList", 41}, {"coverTypeList", 2}}, 41, 0, 2, 0, 0x808},
        {{{"StateType", 2}, {"driveTypeList", 4}, {"driveActionList", 50}}, 50, 0, -1, 4, 0x170},
        {{{"StateType", 3}, {"spawnTypeList", 9}}, 9, 0, -1, 0, 0},
        {{{"StateType", 5}, {"stanceType", 9}}, 9, 0, -1, 0, 0},
        {{{"StateType", 4}, {"uncontrolledTypeList", 30}}, 30, 0, -1, 0, 0x1000},
        {{{"StateType", 10}, {"HurtActionList", 77}}, 77, 0, -1, 0, 0x200},
        {{{"StateType", 7}, {"navigationActionList", 9}}, 0, 0, -1, 0, 0},
    };
    std::vector<W::State> states;
    // Row i becomes state i of the machine, so the loop below can find a definition by its row
    // number and also check that number as its index.
    for (size_t i = 0; i < std::size(cases); ++i)
        states.push_back(State("s" + std::to_string(i), cases[i].params));
    ActorStateCollection* c = Load(states);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ActorStateDef& s = *c->GetState(int(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(s.action, cases[i].action);
        EXPECT_EQ(s.weaponSubtype, cases[i].weaponSubtype);
        EXPECT_EQ(s.coverType, cases[i].coverType);
        EXPECT_EQ(s.driveType, cases[i].driveType);
        EXPECT_EQ(s.flags, cases[i].flags);
        EXPECT_EQ(s.index, int16_t(i));
        // No row sets "StateLabel", so this checks that a missing label reads as 1.
        EXPECT_EQ(s.stateLabel, 1);
    }
}

// The vehicles' share of the top speed (fixed point) and the horse's turning window are read for
// drive states only; without them a drive state covers the full share and has no window.
TEST_F(ActorStateTest, DriveStatesReadTheirSpeedShareAndTurningWindow) {
    // The pair (3, 2) is read back as 0.75, that is 3 / 2^2.
    const int32_t threeQuarters = StatesGameWriter::EncodeFixed(3, 2);
    ActorStateCollection* c = Load({
        State("Gallop", {{"StateType", 2}, {"speedFactor", threeQuarters}}),
        State("Turn", {{"StateType", 2}, {"speedFactor", 0}, {"turningWindow", 1}}),
        State("Ride", {{"StateType", 2}}),
        State("Walk", {{"speedFactor", threeQuarters}, {"turningWindow", 1}}),
    });
    // A written speedFactor of 0 stays 0 and is not taken for a missing one: "Turn" expects 0.0
    // where "Ride", which has no parameter, expects 1.0. "Walk" has no drive type, so both of its
    // parameters are ignored.
    const struct {
        float share;
        bool window;
    } expected[] = {{0.75f, false}, {0.0f, true}, {1.0f, false}, {1.0f, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(c->GetState(int(i))->speedFactor, expected[i].share);
        EXPECT_EQ(c->GetState(int(i))->turningWindow, expected[i].window);
    }
}

// A single state carries every kind of track, so the expected trackIndex values are positions in
// this list counted from 0. Inserting a track in the middle shifts them: "sound_gun" is 3 and
// "ATTACK_b" is 6.
TEST_F(ActorStateTest, TracksAreClassifiedByPrefixInAnyCase) {
    ActorStateCollection* c = Load({State(
        "Shoot", {},
        {Track("Range", {Ev(10, 90)}), Track("Loop", {Ev(20, 30)}), Track("Blend", {Ev(0, 150)}),
         Track("sound_gun,Bang,x", {Ev(5, 0, (3 << 10) | (1 << 20)), Ev(50, 0, 0)}),
         Track("SOUND_nolabel", {Ev(5, 0)}), Track("attackA", {}, 11), Track("ATTACK_b", {}, 22),
         Track("FEMALE_", {Ev(0, 0, 0, "shoot_f")}), Track("PLAYER_", {Ev(0, 0, 0, "shoot_p")}),
         Track("ShootAnim_", {Ev(0, 0, 0, "aim")}), Track("RELOAD_", {Ev(500, -40, 2)}),
         Track("EMISSION_foot", {Ev(100, 20, 0, "foot_l")}),
         Track("AMBNT_", {Ev(7, 3, 0, "blink")}), Track("WTRAIL_1"), Track("wtrail_2")})});
    const ActorStateDef& s = *c->GetState(0);
    // Ends are start plus length: 10 + 90 = 100 for the range and 20 + 30 = 50 for the loop.
    EXPECT_EQ(std::make_pair(s.rangeStart, s.rangeEnd), std::make_pair(int16_t(10), int16_t(100)));
    EXPECT_EQ(std::make_pair(s.loopStart, s.loopEnd), std::make_pair(int16_t(20), int16_t(50)));
    EXPECT_TRUE(s.loops);
    EXPECT_EQ(s.blendTime, 150);
    // Two events come from track 3 and one from track 4. The label is the part between the commas,
    // so "SOUND_nolabel" yields an empty one.
    ASSERT_EQ(s.soundEvents.size(), 3u);
    EXPECT_STREQ(s.soundEvents[0].label.c_str(), "Bang");
    EXPECT_EQ(s.soundEvents[0].trackIndex, 3);
    // The first event's value is (3 << 10) | (1 << 20): the bits from 10 up give the parameter 3
    // and bit 20 gives the flag. The second event's value is 0, so its flag is clear.
    EXPECT_EQ(s.soundEvents[0].soundParam, 3);
    EXPECT_TRUE(s.soundEvents[0].soundFlag);
    EXPECT_FALSE(s.soundEvents[1].soundFlag);
    EXPECT_TRUE(s.soundEvents[2].label.IsEmpty());
    ASSERT_EQ(s.attackTracks.size(), 2u);
    EXPECT_EQ(s.attackTracks[1].trackIndex, 6);
    EXPECT_EQ(s.attackTracks[1].finalValue, 22);
    // With two attack tracks the later one is kept, and the pointer leads into the registry's own
    // data instead of a copy, so it is good only as long as that machine stays loaded.
    EXPECT_EQ(s.attackTrack, &registry.GetMachine(0)->states[0].trackGroups[0].tracks[6]);
    EXPECT_STREQ(s.GetAnimationName(ActorStateDef::FemaleVariant).c_str(), "shoot_f");
    EXPECT_STREQ(s.GetAnimationName(ActorStateDef::PlayerVariant).c_str(), "shoot_p");
    // No track names an animation for this variant, so it falls back to the name of the state's
    // track group.
    EXPECT_STREQ(s.GetAnimationName(ActorStateDef::BruteVariant).c_str(), "Shoot_anim");
    EXPECT_STREQ(s.shootAnimation.c_str(), "aim");
    ASSERT_EQ(s.reloadEvents.size(), 1u);
    // A negative length counts by its size: 500 with -40 ends at 540, not 460.
    EXPECT_EQ(s.reloadEvents[0].end, 540);
    EXPECT_EQ(s.reloadEvents[0].kind, 2);
    ASSERT_EQ(s.emissionEvents.size(), 1u);
    EXPECT_STREQ(s.emissionEvents[0].node.c_str(), "foot_l");
    EXPECT_EQ(s.emissionEvents[0].end, 120);
    ASSERT_EQ(s.ambientAnimations.size(), 1u);
    EXPECT_EQ(s.weaponTrailTracks.size(), 2u);
}

// The number in the track name is the index of the transition. An event of value 0 sets the window
// and one of value 1 sets the delay, so "TRIGGER_0" gives 100 to 150 and a delay of 300. The
// lower-case "trigger_1" leaves transition 1 at its zeros, while "TRIGGER_2", which has no events,
// sets its window to -1. "TRIGGER_9" has no transition to fill and changes nothing.
TEST_F(ActorStateTest, TriggerTracksSetWindowsOnlyWhenTheNameIsExact) {
    ActorStateCollection* c = Load({State("A", {},
                                          {Track("TRIGGER_0", {Ev(100, 50, 0), Ev(300, 0, 1)}),
                                           Track("trigger_1", {Ev(1, 1, 0)}), Track("TRIGGER_2"),
                                           Track("TRIGGER_9", {Ev(5, 5, 0)})},
                                          {To("A", 1, 0), To("A", 2, 0), To("A", 3, 0)})});
    const std::vector<StateTransition>& t = c->GetState(0)->GetTransitions();
    EXPECT_EQ(std::make_tuple(t[0].windowStart, t[0].windowEnd, t[0].delay),
              std::make_tuple(100, 150, 300));
    EXPECT_EQ(std::make_tuple(t[1].windowStart, t[1].windowEnd, t[1].delay),
              std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::make_tuple(t[2].windowStart, t[2].windowEnd), std::make_tuple(-1, -1));
}

TEST_F(ActorStateTest, RandomTransitionsAreTheUnconditionedOnes) {
    ActorStateCollection* c =
        Load({State("A", {}, {}, {To("B", 1, 0), To("C", -1, 1, 4)}),
              State("B", {}, {}, {To("A", -1, 0), To("C", 3, 1), To("C", -1, 0)}), State("C")});
    // Neither transition of "A" qualifies: the first waits for event 1, and the second has event
    // -1 but is of kind 1. With nothing to choose from the pick is -1.
    EXPECT_EQ(c->GetState(0)->PickRandomTransition(), -1);
    RandomSeed(7);
    int seen[3] = {0, 0, 0};
    // The pick is used as an index right away, which relies on "B" having a transition that
    // qualifies. Transitions 0 and 2 do, and 200 draws from a fixed seed must reach both.
    for (int i = 0; i < 200; ++i) ++seen[c->GetState(1)->PickRandomTransition()];
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(seen[1], 0);
    EXPECT_TRUE(c->GetState(1)->HasTimedTransition(3));
    // The argument is an event number, not a transition index: transition 1 is the timed one, but
    // its event is 3.
    EXPECT_FALSE(c->GetState(1)->HasTimedTransition(1));
}

TEST_F(ActorStateTest, AStateWithoutTrackGroupsHasNoAnimation) {
    // The State helper adds a track group to whatever it builds, so this state is put together by
    // hand to have none.
    W::State bare;
    bare.name = "Bare";
    ActorStateCollection* c = Load({bare});
    EXPECT_TRUE(c->GetState(0)->GetAnimationName(0).IsEmpty());
    EXPECT_EQ(c->GetState(0)->rangeStart, -1);
}

} // namespace
