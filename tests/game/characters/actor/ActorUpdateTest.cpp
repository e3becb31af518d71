/*
 * Steps an actor through a small state machine and checks which state it ends in, then checks how
 * the move mode picks the movement and reshapes the actor. In the state tests Enter forces a
 * starting state, the test writes the inputs by hand (a finished animation, the leap time, the
 * dying flags), and Update has to choose the next state, which Current reads back. Inputs are
 * mostly written after Enter, so that the step sees exactly these values. The movement tests need
 * no state machine and call SetMoveMode and UpdateMovement on actors of their own.
 */
#include "engine/core/StateMachineData.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "scene/animation/Animation.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

#include <cmath>
#include <string>

namespace {

// Expected values below rest on this step: 3000 / 40 gives the 75 steps of the death timer, and 40
// ms the 0.04 s of a frame.
constexpr int32_t StepMs = 40;
// Stands where other transitions name their event, so the transition waits for no event and is
// taken when the state ends.
constexpr int32_t Unconditioned = -1;

// An actor whose movement slots say which one ran.
class MovingActor : public TestActor {
public:
    int32_t MoveGround(int32_t) override { return Ran("ground"); }
    int32_t MoveCover(int32_t) override { return Ran("cover"); }
    int32_t MoveFlight(int32_t) override { return Ran("flight"); }
    int32_t MoveThrown(int32_t) override { return Ran("thrown"); }
    int32_t MoveCrawl(int32_t) override { return Ran("crawl"); }
    int32_t MoveHover(int32_t) override { return Ran("hover"); }
    // The result 7 differs from the 0 of a mode without movement, so a test sees that
    // UpdateMovement passes the slot's answer on.
    int32_t Ran(const char* name) {
        ran = name;
        return 7;
    }
    // Nothing clears it between calls, so a test that expects an empty name needs an actor that
    // has not moved yet.
    std::string ran;
};

class ActorUpdateTest : public ActorStateTest {
protected:
    // A looping and a one-shot state that both move on to Walk when they end, a reload
    // (navigation 33), a death state (uncontrolled 6), a fallen state (uncontrolled 23), the
    // corpse, a landing (uncontrolled 25) that reacts to events 42 and 43, and a state whose
    // event 2 moves on after a delay of 500.
    void SetUp() override {
        const W::Transition next = To("Walk", Unconditioned, 0);
        Load({
            State("Looping", {}, {Track("Loop", {Ev(0, 1000)})}, {next}),
            State("Once", {}, {}, {next}),
            State("Walk"),
            State("Reload", {{"navigationActionList", 33}}, {}, {next}),
            State("Dying", {{"StateType", 4}, {"uncontrolledTypeList", 6}}),
            State("Fallen", {{"StateType", 4}, {"uncontrolledTypeList", 23}}),
            State("Corpse", {{"StateType", 4}, {"uncontrolledTypeList", 30}}),
            State("Landing", {{"StateType", 4}, {"uncontrolledTypeList", 25}},
                  {Trigger(0, 0, 1000), Trigger(1, 0, 1000)},
                  {To("Walk", 43, 1), To("Corpse", 42, 1)}),
            State("Delayed", {}, {Trigger(0, 0, 1000, 500)}, {To("Walk", 2, 0)}),
        });
        actor.InitStateMachine(registry.GetMachine(0));
    }
    // Without a state it gives an empty string, so a comparison fails with a readable message
    // instead of following a null pointer.
    const char* Current() const {
        return actor.currentState ? actor.currentState->GetData()->name->c_str() : "";
    }
    // The force flag is up only for this one call. Were it left set, the changes that Update makes
    // afterwards would be forced too and prove nothing. It returns void because ASSERT_EQ needs
    // that.
    void Enter(const char* name) {
        actor.forceStateChange = true;
        ASSERT_EQ(actor.SetStateByLabel(PooledString(name)), 1) << name;
        actor.forceStateChange = false;
    }

    MovingActor actor;
};

TEST_F(ActorUpdateTest, AFinishedAnimationEndsTheStateUnlessItLoops) {
    struct Case {
        const char* state;
        const char* after;
    } cases[] = {{"Looping", "Looping"}, {"Once", "Walk"}};
    for (const Case& k : cases) {
        Enter(k.state);
        actor.Update(StepMs);
        EXPECT_STREQ(Current(), k.state) << "not finished yet";
        // Set by hand in place of an animation running out. The step before it shows that the
        // state holds as long as the flag is down.
        actor.player.finished = true;
        actor.Update(StepMs);
        EXPECT_STREQ(Current(), k.after) << k.state;
        // finished is cleared so that the next loop can end again.
        EXPECT_FALSE(actor.player.finished) << k.state;
        EXPECT_FALSE(actor.forceStateChange) << k.state;
    }
}

TEST_F(ActorUpdateTest, AReloadEndsAtOnceUnlessTheActorIsInCoverOrItsAimLayerPlays) {
    Entity cover;
    // An aim layer on no model: its clock stands at 0, within the 1000 ms of its animation.
    Animation layer;
    // The length must be above 0, or a layer standing at time 0 would already have ended and could
    // not hold the reload.
    layer.lengthMs = 1000;
    auto aim = std::make_shared<BoneAimController>(&actor);
    aim->SetAimAnimation(&layer, 0);
    struct Case {
        bool inCover;
        bool animationEnded;
        bool aimPlaying;
        const char* after;
    } cases[] = {
        {false, false, false, "Walk"},
        {true, false, false, "Reload"},
        {true, true, false, "Walk"},
        {false, false, true, "Reload"},
    };
    for (const Case& k : cases) {
        // Cover takes both the mode and a cover source, so each case sets or clears the two
        // together.
        actor.SetMoveMode(k.inCover ? Actor::ModeCover : Actor::ModeGround);
        actor.coverSource = k.inCover ? &cover : nullptr;
        actor.aimController = k.aimPlaying ? aim : nullptr;
        if (k.aimPlaying) aim->StartAim(1.0f, true);
        Enter("Reload");
        actor.player.finished = k.animationEnded;
        // Three steps rather than one show that a held reload stays held and is not just left a
        // step later.
        for (int i = 0; i < 3; ++i) actor.Update(StepMs);
        EXPECT_STREQ(Current(), k.after) << k.inCover << k.animationEnded << k.aimPlaying;
    }
    // The last case leaves the controller on the actor, which outlives this test body. Its aim
    // animation is a local here, so the actor must let go of it first.
    actor.aimController.reset();
}

TEST_F(ActorUpdateTest, AFallenDyingActorBecomesACorpse) {
    Enter("Dying");
    actor.SetDeathStage(1);
    Enter("Fallen");
    // Fallen has no transition of its own, so the move to Corpse comes from Update and not from
    // the state's data.
    actor.player.finished = true;
    actor.Update(StepMs);
    EXPECT_STREQ(Current(), "Corpse");
    EXPECT_TRUE(actor.IsDead());
    // The countdown is still full: the step that makes the corpse takes nothing off it.
    EXPECT_EQ(actor.deathTimerMs, Actor::DeathTimerMs);
}

TEST_F(ActorUpdateTest, ALandingReactsOnlyNearTheEndOfTheLeap) {
    struct Case {
        int32_t leapMs;
        bool dying;
        // The limit is 200 ms, inclusive. At 201 the state holds although the step is 40 ms long,
        // so the step is not subtracted before the comparison. Below the limit a living actor
        // leaves by event 43 to Walk and a dying one by event 42 to Corpse.
        const char* after;
    } cases[] = {{201, false, "Landing"}, {200, false, "Walk"}, {0, true, "Corpse"}};
    for (const Case& k : cases) {
        actor.dying = k.dying;
        Enter("Landing");
        actor.leapTimeMs = k.leapMs;
        actor.Update(StepMs);
        EXPECT_STREQ(Current(), k.after) << k.leapMs;
    }
}

TEST_F(ActorUpdateTest, ADelayedTransitionWaitsWhileTheActorIsDyingButNotDead) {
    struct Case {
        bool dying, dead;
        const char* after;
    } cases[] = {{false, false, "Walk"}, {true, false, "Delayed"}, {true, true, "Walk"}};
    for (const Case& k : cases) {
        // Each case enters the state alive. Its own flags are set only once the transition is
        // pending, so they act on the waiting and not on the event.
        actor.dying = actor.dead = false;
        Enter("Delayed");
        ASSERT_EQ(actor.controller->HandleEvent(2, 100, -1), 1);
        ASSERT_NE(actor.controller->pendingTransition, nullptr);
        actor.dying = k.dying;
        actor.dead = k.dead;
        actor.Step(400, 500);
        actor.Update(StepMs);
        EXPECT_STREQ(Current(), k.after) << k.dying << k.dead;
    }
}

TEST_F(ActorUpdateTest, ADeathAnimationThatEndedHidesTheBodyAsTheDefinitionSays) {
    struct Case {
        bool hideOnDie, replaceByEffect;
        int32_t hiddenAfterSteps; // -1: never
    } cases[] = {
        {false, false, -1},
        // 3000 ms count down by 40 per step: 0 after 75 steps, below 0 at the 76th.
        {true, false, 76},
        {true, true, 1},
    };
    for (const Case& k : cases) {
        NPCDef def;
        def.hideOnDie = k.hideOnDie;
        def.replaceModelByEffect = k.replaceByEffect;
        // A new actor for each case, as the death stage and timer of the last one would carry
        // over. The definition is declared before it and so outlives it.
        MovingActor a;
        a.definition = &def;
        a.InitStateMachine(registry.GetMachine(0));
        a.forceStateChange = true;
        ASSERT_EQ(a.SetStateByLabel(PooledString("Dying")), 1);
        a.StartDeathSequence();
        // The timer stands while the death animation still plays.
        for (int i = 0; i < 10; ++i) a.Update(StepMs);
        // Ten steps would have brought 3000 down to 2600 if the timer ran during the animation.
        EXPECT_EQ(a.deathTimerMs, Actor::DeathTimerMs);
        a.player.finished = true;
        int32_t hiddenAt = -1;
        // 100 steps are 4000 ms, well past the 76 needed, so a result of -1 means that the body
        // stays visible.
        for (int i = 1; i <= 100 && hiddenAt < 0; ++i) {
            a.Update(StepMs);
            if (a.deathStage3) hiddenAt = i;
        }
        EXPECT_EQ(hiddenAt, k.hiddenAfterSteps) << k.hideOnDie << k.replaceByEffect;
        // The death state is never left through the end of its animation.
        EXPECT_STREQ(a.currentState->GetData()->name->c_str(), "Dying");
    }
}

TEST_F(ActorUpdateTest, FinishedStateSoundsAreMarked) {
    actor.stateSoundIds = {-1, 12345};
    actor.Update(StepMs);
    EXPECT_EQ(actor.stateSoundIds[1], 12345); // without a sound manager nothing is known
    EXPECT_FLOAT_EQ(actor.frameMs, float(StepMs));
    EXPECT_FLOAT_EQ(actor.frameSeconds, 0.04f);
}

TEST(ActorMovementTest, TheModeChoosesTheMovement) {
    struct Case {
        int32_t mode;
        const char* ran;
        int32_t result;
    } cases[] = {
        {Actor::ModeGround, "ground", 7},
        {1, "", 0},
        {Actor::ModeCover, "cover", 7},
        {Actor::ModeCameraHold, "", 0},
        {6, "", 0},
        {Actor::ModeFlight, "flight", 7},
        {Actor::ModeThrown, "thrown", 7},
        {Actor::ModeCrawl, "crawl", 7},
        {Actor::ModeHover, "hover", 7},
    };
    for (const Case& k : cases) {
        MovingActor a;
        a.SetMoveMode(k.mode);
        EXPECT_EQ(a.UpdateMovement(StepMs), k.result) << k.mode;
        EXPECT_EQ(a.ran, k.ran) << k.mode;
    }
    // A cinematic holds every actor with its answer.
    MovingActor a;
    // The hook is static and shared by all actors. It has to be cleared at the end of the test, or
    // it would reach into later ones.
    Actor::cinematicHold = [] { return 3; };
    EXPECT_EQ(a.UpdateMovement(StepMs), 3);
    EXPECT_EQ(a.ran, "");
    // An answer of 0 does not hold the actor: the movement runs and its 7 comes back.
    Actor::cinematicHold = [] { return 0; };
    EXPECT_EQ(a.UpdateMovement(StepMs), 7);
    Actor::cinematicHold = nullptr;
}

TEST(ActorMovementTest, CrawlingShrinksTheBodyOnceAndStandingUpFacesAcrossTheSide) {
    TestActor a;
    a.capsuleBody = std::make_unique<CollisionBody>(0, 0, Vec3{}, Quat{}, Vec3{0.8f, 3.0f, 1.2f});
    a.probeBody = std::make_unique<CollisionBody>(0, 0, Vec3{}, Quat{}, Vec3{0.8f, 3.0f, 1.2f});
    a.SetMoveMode(Actor::ModeCrawl);
    // The second call must change nothing. The height goes from 3.0 to 1.73 once and is not shrunk
    // again.
    a.SetMoveMode(Actor::ModeCrawl);
    for (const CollisionBody* body : {a.capsuleBody.get(), a.probeBody.get()}) {
        EXPECT_NEAR(body->scale.x, 0.8f, 1e-6f);
        EXPECT_NEAR(body->scale.y, 1.73f, 1e-6f);
        EXPECT_NEAR(body->scale.z, 1.2f, 1e-6f);
    }
    // The actor clings to a wall: gravity pulls along +y into it and up points away from it.
    a.sideDir = {1.0f, 0.0f, 0.0f};
    a.gravityDir = {0.0f, 1.0f, 0.0f};
    a.upDir = {0.0f, -1.0f, 0.0f};
    a.SetMoveMode(Actor::ModeGround);
    // Standing up puts gravity back on -z. The facing is at right angles to the side and the new
    // up: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    EXPECT_NEAR(a.facingDir.x, 0.0f, 1e-6f);
    EXPECT_NEAR(a.facingDir.y, -1.0f, 1e-6f);
    EXPECT_NEAR(a.gravityDir.z, -1.0f, 1e-6f);
    EXPECT_NEAR(a.upDir.z, 1.0f, 1e-6f);
    // The body turns with the actor, so its y and z sizes change places: 1.73 and 1.2 become 1.2
    // and 1.73.
    EXPECT_NEAR(a.capsuleBody->scale.y, 1.2f, 1e-6f);
    EXPECT_NEAR(a.capsuleBody->scale.z, 1.73f, 1e-6f);
}

TEST(ActorMovementTest, TheShadowShowsInFlightAndFollowsVisibilityOtherwise) {
    TestActor a;
    a.SetHidden(true);
    a.SetMoveMode(Actor::ModeFlight);
    EXPECT_FALSE(a.shadowHidden);
    a.SetMoveMode(Actor::ModeHover);
    // Leaving flight takes the shadow back from the actor's visibility, and this actor is still
    // hidden.
    EXPECT_TRUE(a.shadowHidden);
    a.SetHidden(false);
    a.SetMoveMode(Actor::ModeGround);
    EXPECT_FALSE(a.shadowHidden);
}

} // namespace
