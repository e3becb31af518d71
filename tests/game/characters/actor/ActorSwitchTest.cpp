/*
 * Drives an actor through state changes and checks which requests are accepted and what each
 * change does to its animation, weapon, hit set and sounds. Requests arrive as an index, a label,
 * an action number or an event given to the controller, which compares the animation time with the
 * transition's window. An accepted change returns 1 and a refused one 0. Most tests share one
 * small machine whose windows are set by hand after loading, so expected results depend on the
 * order of its states and transitions.
 */
#include "engine/core/StateMachineData.h"
#include "sound/SoundManager.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

namespace {

// These are the kind argument of To: HandleEvent answers transitions of kind 0 and
// HandleTimedEvent those of kind 1.
constexpr int32_t Event = 0;
constexpr int32_t Timed = 1;

class ActorSwitchTest : public ActorStateTest {
protected:
    // An idle state with ranges, a walk, a non-interruptible act, an attack (navigation 15), a
    // reload (navigation 33), a hurt state and two states of one label.
    void SetUp() override {
        Load({
            State("Idle", {{"StateLabel", 2}},
                  {Track("Range", {Ev(100, 400)}), Track("Loop", {Ev(150, 200)})},
                  {To("Walk", 1, Event), To("Walk", 2, Event, 7), To("Run", 3, Timed),
                   To("Walk", 3, Timed), To(nullptr, 4, Timed), To("Walk", 4, Timed),
                   To("Walk", 5, Event), To("Walk", 6, Event), To("Walk", 8, Timed)},
                  "idle"),
            State("Walk", {{"StateLabel", 2}}, {Track("Blend", {Ev(0, 200)})},
                  {To("Idle", -1, Event)}),
            State("Run", {{"StateLabel", 3}}),
            State("Act", {{"navigationActionList", 12}}),
            State("Shoot", {{"navigationActionList", 15}}, {Track("Range", {Ev(0, 1000)})}),
            State("Reload", {{"navigationActionList", 33}}, {Track("Range", {Ev(0, 1000)})}),
            State("Hurt", {{"StateType", 10}}),
        });
        // Windows: 0 and 3 in [100, 300]; 1 with delay 800; 5 shut; 6 and 8 in [0, 300].
        StateMachineData& m = const_cast<StateMachineData&>(*registry.GetMachine(0));
        // The indices below are positions in the transition list of "Idle", not event numbers: 0
        // is event 1, 1 is event 2, 2 and 3 are event 3, 4 and 5 are event 4, 6 is event 5, 7 is
        // event 6 and 8 is event 8. Adding a transition in the middle moves them all.
        std::vector<StateTransition>& t = m.states[0].transitions;
        for (int i : {0, 2, 3, 4, 5}) t[size_t(i)].windowStart = 100, t[size_t(i)].windowEnd = 300;
        // An end of -1 after a start of 0 leaves the window open, so event 2 is accepted at time
        // 10 and then waits for its delay.
        t[1].windowStart = 0, t[1].windowEnd = -1, t[1].delay = 800;
        t[6].windowStart = -1, t[6].windowEnd = -1;
        t[7].windowStart = 0, t[7].windowEnd = 300;
        // A start of -1 shuts the window whatever its end is: event 8 is refused at 500 although
        // 500 is below 900.
        t[8].windowStart = -1, t[8].windowEnd = 900;
        actor.InitStateMachine(registry.GetMachine(0));
        // This entry starts the first animation, which is why later tests find one name in the
        // actor's started list before they do anything.
        ASSERT_EQ(actor.SetStateByLabel(PooledString("Idle")), 1);
    }

    // The actor belongs to the derived fixture, so it is destroyed before the registry that holds
    // its machine.
    TestActor actor;
};

TEST_F(ActorSwitchTest, EventWindowsIncludeTheirEndTimedWindowsDoNot) {
    // At time 300, the end of both windows, event 1 still matches while the timed event 3 does
    // not; at 299 event 3 does. Two records answer event 3, and the earlier one wins, so the actor
    // enters "Run" and not "Walk". Event 2 asks for parameter 7 and therefore refuses 8.
    struct Case {
        int32_t event, time, param;
        bool timed;
        int32_t matched;
        const char* after;
    } cases[] = {
        {1, 300, -1, false, 1, "Walk"},
        {1, 301, -1, false, 0, "Idle"},
        {1, 99, -1, false, 0, "Idle"},
        {3, 300, -1, true, 0, "Idle"},
        {3, 299, -1, true, 1, "Run"},
        {5, 200, -1, false, 0, "Idle"},
        {8, 500, -1, true, 0, "Idle"},
        {2, 50, 8, false, 0, "Idle"},
        {6, 0, -1, false, 1, "Walk"},
        // A disabled match hides the enabled record after it.
        {4, 200, -1, true, 0, "Idle"},
    };
    for (const Case& k : cases) {
        // Rows that match leave "Idle", so each row has to begin by going back to it.
        actor.SetStateByLabel(PooledString("Idle"));
        const int32_t matched = k.timed ? actor.controller->HandleTimedEvent(k.event, k.time)
                                        : actor.controller->HandleEvent(k.event, k.time, k.param);
        EXPECT_EQ(matched, k.matched) << k.event << " at " << k.time;
        EXPECT_STREQ(actor.currentState->GetData()->name->c_str(), k.after)
            << k.event << " at " << k.time;
    }
}

TEST_F(ActorSwitchTest, ADelayedTransitionWaitsForItsTimeOrAWrap) {
    // The transition's delay is 800. It is not due at 799 and is due at 800. In the last row the
    // time falls from 900 to 100, which means the animation has wrapped, so the change is applied
    // although 100 is below the delay.
    struct Case {
        int32_t time, previous;
        bool applied;
    } cases[] = {{799, 700, false}, {800, 790, true}, {100, 900, true}};
    for (const Case& k : cases) {
        actor.SetStateByLabel(PooledString("Idle"));
        // The result 1 says only that the transition was accepted; the state does not change until
        // the pending transition is applied.
        ASSERT_EQ(actor.controller->HandleEvent(2, 10, 7), 1);
        EXPECT_STREQ(actor.currentState->GetData()->name->c_str(), "Idle");
        actor.controller->ApplyPendingIfDue(k.time, k.previous);
        EXPECT_EQ(actor.stateIndex == Index("Walk"), k.applied) << k.time;
        EXPECT_EQ(actor.controller->pendingTransition == nullptr, k.applied) << k.time;
        // A row that was not due still has its transition pending, and it must not reach the next
        // row.
        actor.controller->ClearPending();
    }
}

TEST_F(ActorSwitchTest, TheSameStateKeepsItsAnimationAndReappliesRanges) {
    ASSERT_EQ(actor.started.size(), 1u);
    // The range starts at 100, and the loop ends at 150 + 200 = 350.
    EXPECT_EQ(std::make_pair(actor.player.rangeStart, actor.player.loopEnd),
              std::make_pair(100, 350));
    // Both values are disturbed on purpose, so that finding 100 in each afterwards proves that the
    // request set them again even though no animation was started.
    actor.player.rangeStart = 0;
    actor.player.time = 420;
    EXPECT_EQ(actor.SetState(actor.stateIndex, true), 1);
    EXPECT_EQ(actor.started.size(), 1u);
    EXPECT_EQ(actor.player.rangeStart, 100);
    EXPECT_EQ(actor.player.time, 100);
    actor.restartSameState = true;
    EXPECT_EQ(actor.SetState(actor.stateIndex, true), 1);
    EXPECT_EQ(actor.started.size(), 2u);
}

TEST_F(ActorSwitchTest, CrossFadesOnlyForForcedRequestsIntoStatesWithBlend) {
    actor.SetState(Index("Walk"), false);
    // "Walk" has a blend of 200, but the second argument was false, so no fade is used.
    EXPECT_EQ(actor.lastFadeMs, 0);
    // "Walk" must be left first, or the next request would be for the state the actor is already
    // in.
    actor.SetState(Index("Idle"), true);
    actor.SetState(Index("Walk"), true);
    EXPECT_EQ(actor.lastFadeMs, 200);
}

TEST_F(ActorSwitchTest, ANonInterruptibleStateYieldsOnlyToAForcedChange) {
    ASSERT_EQ(actor.SetState(Index("Act"), true), 1);
    // The refusal leaves the actor as it was, and the same request succeeds once forceStateChange
    // is set.
    EXPECT_EQ(actor.SetState(Index("Walk"), true), 0);
    EXPECT_EQ(actor.stateIndex, Index("Act"));
    actor.forceStateChange = true;
    EXPECT_EQ(actor.SetState(Index("Walk"), true), 1);
}

// A character's weapon comes out at once; the player's draw (and its combat time) is the
// player's own, tested with the real player over the demo level.
TEST_F(ActorSwitchTest, AHolsteredAttackDrawsTheWeaponAndIsRefused) {
    TestActor a(Actor::Kind::Npc);
    a.InitStateMachine(registry.GetMachine(0));
    a.SetStateByLabel(PooledString("Idle"));
    a.SetHolstered(true);
    // The first request only brings out the weapon and reports 0; the caller has to ask again to
    // enter the attack.
    EXPECT_EQ(a.SetState(Index("Shoot"), true), 0);
    EXPECT_EQ(a.stateIndex, Index("Idle"));
    EXPECT_FALSE(a.IsHolstered());
    EXPECT_EQ(a.drawCalls, 0);
    EXPECT_EQ(a.SetState(Index("Shoot"), true), 1);
    // One call after two requests: the refused one did not set the attack speed.
    EXPECT_EQ(a.attackSpeedCalls, 1);
    a.SetState(Index("Idle"), true);
    // Leaving the attack state is what raises this count.
    EXPECT_EQ(a.fireStateCalls, 1);
}

TEST_F(ActorSwitchTest, ReloadSpeedFollowsTheReloadTimeAndZeroPlaysAtOne) {
    // The speed is 1000 / reloadMs, with 1000 as the length of the animation range: 1000 / 500 = 2
    // and 1000 / 2000 = 0.5. Zero and negative times are not divided by and give 1.
    struct Case {
        float reloadMs, speed;
    } cases[] = {{500.0f, 2.0f}, {2000.0f, 0.5f}, {0.0f, 1.0f}, {-3.0f, 1.0f}};
    for (const Case& k : cases) {
        actor.SetStateByLabel(PooledString("Idle"));
        actor.reloadTimeMs = k.reloadMs;
        ASSERT_EQ(actor.SetState(Index("Reload"), true), 1);
        EXPECT_FLOAT_EQ(actor.player.speed, k.speed) << k.reloadMs;
    }
}

TEST_F(ActorSwitchTest, LeavingAHurtStateClearsTheHitSet) {
    actor.SetState(Index("Hurt"), true);
    // The set is filled after the hurt state was entered, so only the change to "Walk" can empty
    // it.
    actor.hitSet[0] = 5;
    actor.hitSet[1] = 6;
    actor.SetState(Index("Walk"), true);
    EXPECT_EQ(actor.hitSet[0] | actor.hitSet[1], 0u);
}

TEST_F(ActorSwitchTest, RequestsByLabelActionAndEnd) {
    // The number is compared with the states' labels, not with their navigation actions. "Idle"
    // and "Walk" both have label 2, and the numbers 98, -1 and 50 belong to no state here.
    EXPECT_EQ(actor.PlayAction(2), 1);
    EXPECT_EQ(actor.stateIndex, Index("Idle")); // the lower of the two states of label 2
    EXPECT_EQ(actor.PlayAction(98), 0);
    EXPECT_EQ(actor.PlayAction(-1), 0);
    EXPECT_EQ(actor.PlayAction(50), 0);
    EXPECT_EQ(actor.SetStateByLabel(PooledString("Nope")), 0);
    actor.SetState(Index("Walk"), true);
    // The end of "Walk" takes its transition with event -1, the one that waits for no event, back
    // to "Idle".
    actor.OnStateFinished();
    EXPECT_EQ(actor.stateIndex, Index("Idle"));
}

TEST_F(ActorSwitchTest, LandingRaisesItsEventByFallHeight) {
    // A fall of exactly 5 still raises event 0 and anything higher raises event 1. A dying actor
    // raises event 2 instead of event 1, even at a height of 9.
    struct Case {
        float height;
        bool dying;
        const char* after;
    } cases[] = {{5.0f, false, "Walk"}, {5.01f, false, "Run"}, {9.0f, true, "Dead"}};
    // Landing events 0, 1 and 2 as timed transitions of a small machine; a loaded window ends
    // at 0 until a trigger track opens it.
    ActorStateCollection::DestroyAll();
    // Timed windows leave out their end, so a window from 0 to 0 would not admit the time 0 used
    // below; each trigger track therefore opens its transition from 0 to 1000.
    Load({State("Idle", {}, {Trigger(0, 0, 1000), Trigger(1, 0, 1000), Trigger(2, 0, 1000)},
                {To("Walk", 0, Timed), To("Run", 1, Timed), To("Dead", 2, Timed)}),
          State("Walk"), State("Run"), State("Dead")});
    for (const Case& k : cases) {
        // The fixture's actor was set up on the machine that has just been replaced, so each row
        // uses a new one.
        TestActor a;
        a.InitStateMachine(registry.GetMachine(0));
        a.SetStateByLabel(PooledString("Idle"));
        a.dying = k.dying;
        a.player.time = 0;
        a.controller->OnLanded(k.height);
        EXPECT_STREQ(a.currentState->GetData()->name->c_str(), k.after) << k.height;
    }
}

TEST_F(ActorSwitchTest, AnActorWithoutAMachineRefusesEveryRequest) {
    // With a null machine the index stays -1 and there are no definitions. The last two calls
    // return nothing to compare: they only have to come back without reaching for a state.
    TestActor a;
    a.InitStateMachine(nullptr);
    EXPECT_EQ(a.SetStateByLabel(PooledString("Idle")), 0);
    EXPECT_EQ(a.PlayAction(1), 0);
    EXPECT_EQ(a.SetState(0, true), 0);
    EXPECT_EQ(a.GetStateDef(0), nullptr);
    EXPECT_EQ(a.stateIndex, -1);
    EXPECT_FALSE(a.IsStateInGroups(0x3F));
    a.RunStateTimeline();
    a.OnStateFinished();
}

TEST_F(ActorSwitchTest, StateSoundsStopWhenTheStateIsLeft) {
    // The actor is not handed this manager but still has to stop the sound through it, so it must
    // exist before the state is left.
    SoundManager sounds;
    const int32_t id = sounds.PlaySound("loop", 0, 0, 0);
    actor.stateSoundIds.push_back(id);
    actor.SetState(Index("Walk"), true);
    EXPECT_FALSE(sounds.IsPlaying(id));
    EXPECT_TRUE(actor.stateSoundIds.empty());
}

} // namespace

namespace {

TEST_F(ActorStateTest, StatesThatBothKeepTheAnimationTimeContinueIt) {
    // Actions 34 and 35 keep the animation time and action 2 does not. Going from "KeepA" to
    // "KeepB" at 420 stays at 420 instead of moving to the range start 200, while entering "Plain"
    // moves to its start, 300.
    Load({State("KeepA", {{"navigationActionList", 34}}, {Track("Range", {Ev(100, 900)})}),
          State("KeepB", {{"navigationActionList", 35}}, {Track("Range", {Ev(200, 800)})}),
          State("Plain", {{"navigationActionList", 2}}, {Track("Range", {Ev(300, 700)})})});
    TestActor a;
    a.InitStateMachine(registry.GetMachine(0));
    a.SetState(Index("KeepA"), true);
    a.player.time = 420;
    a.SetState(Index("KeepB"), true);
    EXPECT_EQ(a.player.time, 420);
    a.SetState(Index("Plain"), true);
    EXPECT_EQ(a.player.time, 300);
}

} // namespace

// The two states share action and weapon type and differ only in NavigationGround. The wall state
// replaces the requested one when the actor crawls and the z of its up direction is below 0.5, the
// cosine of 60 degrees: 0.5 keeps "Walk" and 0.49 does not. Any other move mode keeps "Walk" even
// when the actor lies sideways.
TEST_F(ActorStateTest, ACrawlingCharacterThatIsNotUprightTakesTheWallVariant) {
    Load({State("Walk", {{"navigationActionList", 3}, {"weaponType", 6}}),
          State("WalkOnWall",
                {{"navigationActionList", 3}, {"weaponType", 6}, {"NavigationGround", 1}})});
    struct Case {
        int32_t mode;
        Vec3 up;
        const char* entered;
    } cases[] = {
        {Actor::ModeGround, {1, 0, 0}, "Walk"},
        {Actor::ModeCrawl, {0, 0, 1}, "Walk"},
        {Actor::ModeCrawl, {0, 0.866f, 0.5f}, "Walk"}, // at 60 degrees still upright
        {Actor::ModeCrawl, {0, 0.875f, 0.49f}, "WalkOnWall"},
        {Actor::ModeCrawl, {1, 0, 0}, "WalkOnWall"},
    };
    for (const Case& k : cases) {
        TestActor a;
        a.InitStateMachine(registry.GetMachine(0));
        a.SetMoveMode(k.mode);
        a.upDir = k.up;
        // The request is for "Walk" and returns 1 even when the wall state was entered, so the
        // state has to be read from the actor afterwards.
        ASSERT_EQ(a.SetState(Index("Walk"), true), 1);
        EXPECT_STREQ(a.currentState->GetData()->name->c_str(), k.entered) << k.up.x << k.up.z;
    }
}
