// The NPC's walking by root motion (and the guard that keeps long steps from passing through
// thin walls), the jump and the walk onto a target point of its animation-driven states, the
// rise's animation speed and the kick test.
#include "engine/core/Quat.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/RootMotionState.h"
#include "tests/game/characters/ActorGroundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace ground_fixture;

// An NPC with its two bodies in the level's world, a model whose root motion the test sets and
// a controller that records the events it is sent.
class WalkingNpc : public Npc {
public:
    WalkingNpc() : recorder(this) {
        def.walkSpeedFactor = 1.0f;
        def.enableBashing = true;
        definition = &def;
        EnsureTransform();
        SetModel(&model);
        model.rootMotion = std::make_unique<RootMotionState>();
        GiveGroundBodies(*this);
    }
    ~WalkingNpc() override {
        RemoveGroundBodies(*this);
        SetModel(nullptr);
    }
    void Place(const Vec3& at) { StandOnGround(*this, at); }
    // A state's animation lasts animationMs.
    void PlayStateAnimation(const PooledString& name, bool fade, int32_t fadeMs,
                            bool loops) override {
        Npc::PlayStateAnimation(name, fade, fadeMs, loops);
        model.EnsurePlayer()->Restart(animationMs);
    }
    const Vec3& At() const { return *GetPosition(); }

    NPCDef def;
    AnimatedModelInstance model{nullptr};
    RecordingController recorder;
    int32_t animationMs = 1000;
};

std::vector<std::pair<std::string, int32_t>> Drive(int32_t action) {
    return {{"StateType", 2}, {"driveTypeList", 3}, {"driveActionList", action}};
}
W::Transition Unconditioned(const char* target) {
    W::Transition t;
    t.event = -1;
    t.parameter = -1;
    t.target = std::string(target);
    return t;
}

// A machine of one state per navigation action the moves here know, and drive states of one
// drive type (getting on, two gaits, the second with a follow-up).
class NpcMoveTest : public ::testing::Test {
protected:
    void Start(Npc& npc, const char* state) {
        machine.Start(npc, state);
        ASSERT_TRUE(npc.currentState);
    }

    OneMachine machine{"npc",
                       {GroundState("Walk"), GroundState("Rise", {{"navigationActionList", 43}}),
                        GroundState("WalkOnto", {{"navigationActionList", 55}}),
                        GroundState("Jump", {{"navigationActionList", 63}}),
                        GroundState("MountUp", Drive(50)), GroundState("Gallop", Drive(40)),
                        GroundState("Trot", Drive(41), {Unconditioned("Walk")}),
                        GroundState("MountUpThenWalk", Drive(50), {Unconditioned("Walk")})}};
};

TEST_F(NpcMoveTest, ARunAtLongStepsStopsInFrontOfAThinWall) {
    // 200 ms steps of a 15 units per second run: 3 units a step, a wall 5 cm thick 2 ahead.
    const struct {
        bool wall;
        float y;
    } cases[] = {{false, -6.0f}, {true, 0.0f}};
    for (const auto& k : cases) {
        GroundLevel level;
        level.Add(FlatGround());
        if (k.wall) level.Add(Block(-2.0f, 3.0f, 0.05f));
        level.Build();
        WalkingNpc npc;
        npc.Place({0.0f, 0.0f, 0.0f});
        npc.model.rootMotion->delta = {0.0f, -3.0f, 0.0f};
        for (int i = 0; i < 2; ++i) npc.MoveGround(200);
        EXPECT_NEAR(npc.At().y, k.y, 1e-3f) << k.wall;
        EXPECT_NEAR(npc.At().z, 0.0f, 1e-3f) << k.wall;
    }
}

TEST_F(NpcMoveTest, AStepShorterThanTheBodyIsLeftToTheObstacleResolution) {
    GroundLevel level{FlatGround()};
    WalkingNpc npc;
    npc.Place({0.0f, 0.0f, 0.0f});
    npc.model.rootMotion->delta = {0.0f, -0.1f, 0.0f};
    npc.MoveGround(40);
    EXPECT_NEAR(npc.At().y, -0.1f, 1e-4f);
    EXPECT_NEAR(npc.GetVelocity().y, -0.1f, 1e-4f);
}

TEST_F(NpcMoveTest, TheJumpArcsTwoUnitsHighAndEndsOnItsEndPointAfterASecond) {
    GroundLevel level{FlatGround()};
    WalkingNpc npc;
    npc.Place({0.0f, 0.0f, 0.0f});
    Start(npc, "Jump");
    npc.teleportFrom = {0.0f, 0.0f, 0.0f};
    npc.teleportTo = {4.0f, 0.0f, 1.0f};
    npc.teleportFromRotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
    QuaternionFromEuler(npc.teleportToRotation, 0.0f, 0.0f, 1.0f);
    npc.teleportElapsedMs = 0;
    npc.frameMs = 250.0f;
    const struct {
        Vec3 at;
    } after[] = {{{1.0f, 0.0f, 0.25f + 2.0f * std::sin(0.25f * 3.14159265f)}},
                 {{2.0f, 0.0f, 2.5f}}, // half way and 2 higher
                 {{3.0f, 0.0f, 0.75f + 2.0f * std::sin(0.75f * 3.14159265f)}},
                 {{4.0f, 0.0f, 1.0f}},
                 {{4.0f, 0.0f, 1.0f}}}; // later steps leave it there
    for (const auto& k : after) {
        npc.UpdateAnimatedMove(false);
        EXPECT_NEAR(npc.At().x, k.at.x, 1e-4f);
        EXPECT_NEAR(npc.At().z, k.at.z, 1e-4f);
    }
    EXPECT_EQ(npc.teleportElapsedMs, 1000);
    EXPECT_FLOAT_EQ(npc.GetRotation()->z, npc.teleportToRotation.z);
}

TEST_F(NpcMoveTest, TheWalkOntoAPointSnapsWithinHalfAUnitAndSignalsEveryStepInside) {
    GroundLevel level{FlatGround()};
    WalkingNpc npc;
    npc.Place({0.0f, 0.0f, 0.0f});
    // A crawler's move: only crawlers walk onto their target points.
    npc.SetMoveMode(Actor::ModeCrawl);
    Start(npc, "WalkOnto");
    npc.surfaceMove.point = {1.0f, 0.0f, 0.0f};
    npc.accumulatedMs = 25.0f; // 0.5 units a step
    const struct {
        float x;
        size_t events;
    } steps[] = {{0.5f, 0}, {1.0f, 1}, {1.0f, 1}}; // 0.5 away (exactly) snaps
    for (const auto& k : steps) {
        npc.recorder.events.clear();
        npc.UpdateAnimatedMove(false);
        EXPECT_NEAR(npc.At().x, k.x, 1e-4f);
        const size_t sent = npc.recorder.events.size();
        EXPECT_EQ(sent, k.events ? 1u : 0u) << k.x;
        if (sent) {
            EXPECT_EQ(npc.recorder.events.back(), 0);
        }
    }
    EXPECT_TRUE(npc.forceStateChange);
}

TEST_F(NpcMoveTest, TheRisePlaysItsAnimationInOneSecond) {
    const struct {
        int32_t length;
        float speed;
    } cases[] = {{2500, 2.5f}, {0, 0.001f}};
    for (const auto& k : cases) {
        WalkingNpc npc;
        npc.animationMs = k.length;
        npc.InitStateMachine(machine.registry.GetMachine(0));
        npc.SetState(machine.registry.GetMachine(0)->FindState(PooledString("Rise")), true);
        EXPECT_FLOAT_EQ(npc.model.player->speed, k.speed) << k.length;
    }
}

TEST_F(NpcMoveTest, AFinishedStateFollowsOnOrTakesTheMountsGait) {
    const struct {
        const char* state;
        bool riding;
        const char* mountState;
        const char* next;
    } cases[] = {
        {"MountUp", true, "Gallop", "Gallop"},         // got on: the mount's gait
        {"MountUp", true, "Walk", "MountUp"},          // no drive state matches: stays
        {"MountUpThenWalk", true, "Gallop", "Gallop"}, // the gait goes before a follow-up
        {"MountUpThenWalk", true, "Walk", "Walk"},     // unless none matches
        {"Trot", true, "Gallop", "Walk"},              // a follow-up goes first
        {"Walk", true, "Gallop", "Gallop"},            // none: the mount's gait
        {"Trot", false, "Gallop", "Walk"},
        {"Walk", false, "Gallop", "Walk"},
    };
    for (const auto& k : cases) {
        WalkingNpc mount;
        Start(mount, k.mountState);
        WalkingNpc npc;
        Start(npc, k.state);
        if (k.riding) npc.ridden = &mount;
        npc.OnStateFinished();
        EXPECT_EQ(npc.stateIndex, machine.registry.GetMachine(0)->FindState(PooledString(k.next)))
            << k.state << " riding " << k.riding;
        npc.ridden = nullptr;
    }
}

TEST(NpcBashTest, AKickReachesWithinFiftyDegreesWithNothingBetween) {
    const struct {
        float degrees;
        bool wall, bashable;
        bool reached;
    } cases[] = {{0.0f, false, true, true},   {40.0f, false, true, true},
                 {-40.0f, false, true, true}, {60.0f, false, true, false},
                 {40.0f, true, true, false},  {0.0f, false, false, false}};
    for (const auto& k : cases) {
        GroundLevel level;
        level.Add(FlatGround());
        // Across the way, half way to the character.
        if (k.wall) level.Add(Block(-1.0f, 3.0f, 0.05f, Solid, 20.0f));
        level.Build();
        WalkingNpc npc;
        npc.def.enableBashing = k.bashable;
        const float a = k.degrees * 0.017453292f;
        npc.Place({2.0f * std::sin(a), -2.0f * std::cos(a), 0.0f});
        // The kicker at the origin kicks along -y.
        EXPECT_EQ(npc.CanBeBashedFrom({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), k.reached)
            << k.degrees << " " << k.wall << " " << k.bashable;
    }
    WalkingNpc onTheKicker;
    onTheKicker.Place({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(onTheKicker.CanBeBashedFrom({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
}

} // namespace
