/*
 * Checks that a request for a cover state can end in another state, depending on what the edge
 * probes report. CoverActor replaces the probes with plain fields, and the fixture loads a small
 * machine with one state for each possible outcome. A test sets the fields first and then calls
 * SetState, because the request reads them while it runs. The outcome shows in both the return
 * value and the current state.
 */
#include "engine/core/StateMachineData.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

namespace {

// An actor in cover whose edge probes answer what the test says.
class CoverActor : public TestActor {
public:
    // Only the sign of the offset picks the answer, and the mask is ignored.
    int32_t ProbeCoverEdge(float offset, int32_t) override { return offset > 0 ? plus : minus; }
    int32_t GetCoverEdgeByte() const override { return edgeByte; }
    int32_t plus = 0;
    int32_t minus = 0;
    int32_t edgeByte = 0;
};

class ActorCoverRequestTest : public ActorStateTest {
protected:
    void SetUp() override {
        auto cover = [](const char* name, int32_t action, int32_t label) {
            return State(name, {{"StateType", 1},
                                {"coverActionList", action},
                                {"coverTypeList", 1},
                                {"StateLabel", label}});
        };
        // Peek has a transition for event 23 alone. The tests below use this to compare a blocked
        // peek that has somewhere to go with one that has not.
        W::State peek = cover("Peek", 4, 60);
        peek.groups[0].tracks.push_back(Trigger(0, 0, 1000));
        peek.transitions.push_back(To("Blocked", 23, 1));
        Load({cover("Crouch", 0, 61), cover("EndBoth", 7, 33), cover("EndOne", 8, 32),
              cover("EndOther", 9, 34), peek, State("Blocked"),
              State("Hurt", {{"StateType", 10}})});
        actor.InitStateMachine(registry.GetMachine(0));
        actor.coverSource = &actor; // any cover object
    }
    const char* Current() const { return actor.currentState->GetData()->name->c_str(); }

    CoverActor actor;
};

// Crouch is requested each time and kept only if both answers are nonzero. Zero on both sides
// leads to EndBoth, on the minus side alone to EndOne, and on the plus side alone to EndOther.
TEST_F(ActorCoverRequestTest, CoverMovesFollowTheEdgesThatContinue) {
    struct Case {
        int32_t plus, minus;
        const char* entered;
    } cases[] = {{1, 2, "Crouch"}, {0, 0, "EndBoth"}, {2, 0, "EndOne"}, {0, 1, "EndOther"}};
    for (const Case& k : cases) {
        actor.plus = k.plus;
        actor.minus = k.minus;
        actor.forceStateChange = true;
        EXPECT_EQ(actor.SetState(Index("Crouch"), true), 1);
        EXPECT_STREQ(Current(), k.entered) << k.plus << " " << k.minus;
    }
}

TEST_F(ActorCoverRequestTest, APeekIntoBlockedCoverTakesTheCoverEvent) {
    actor.SetState(Index("Blocked"), true);
    actor.SetState(Index("Hurt"), true);
    actor.minus = 1; // open to the left, but the edge does not continue there
    // With edgeByte at 0 the blocked peek raises event 23, which leads to Blocked. The result is 0
    // although the state changed, since Peek itself was not entered.
    EXPECT_EQ(actor.SetState(Index("Peek"), true), 0);
    EXPECT_STREQ(Current(), "Blocked");
}

TEST_F(ActorCoverRequestTest, APeekWithoutTransitionKeepsTheStateItLeaves) {
    actor.SetState(Index("Hurt"), true);
    // A mark that leaving Hurt has to clear.
    actor.hitSet[0] = 1;
    actor.minus = 1;
    actor.edgeByte = 1; // event 24: no transition
    EXPECT_EQ(actor.SetState(Index("Peek"), true), 1);
    EXPECT_STREQ(Current(), "Peek");
    // The hurt state was left: the request saw it as the old state.
    EXPECT_EQ(actor.hitSet[0], 0u);
    // The state pointer and the index must still name the same state after the detour through the
    // event.
    EXPECT_EQ(actor.currentState, actor.GetStateDef(actor.stateIndex));
}

} // namespace
