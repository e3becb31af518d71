/*
 * Steps an actor over small collision levels and checks where it ends up, which state it is in,
 * and which events and block code it reports. A test starts a GroundMachine on the actor, places
 * it, sets walk to the move wanted for a frame and calls Step. In these tests Step gives 1 for a
 * plain move, 2 for one deflected at an edge and 4 when the actor is put back. The slide tests
 * skip Step and call AlignToGround on a copy of the position, which it moves. The level has to be
 * built before the actor is placed.
 */
#include "tests/game/characters/ActorGroundFixture.h"

#include "scene/graph/SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ground_fixture;

namespace {

// Event ids the recorder is asked for. The climbing test also asks for 36, which none of its cases
// may send.
constexpr int32_t ClimbEvent = 35;
constexpr int32_t VaultEvent = 37;
constexpr int32_t SlideFullSpeedEvent = 38;
constexpr int32_t SlideEndedEvent = 40;

// Steps until the actor is in state, at most frames times; false when it never got there.
bool StepUntil(GroundActor& a, const char* state, int frames) {
    // The step comes before the check, so an actor already in the state still takes one step, and
    // a count of 0 gives false.
    for (int i = 0; i < frames; ++i) {
        a.Step();
        if (std::string(a.StateName()) == state) return true;
    }
    return false;
}

TEST(ActorGroundTest, WalkingOffLedgesSnapsDownSmallStepsAndFallsOffLargerOnes) {
    struct Case {
        float ledge;
        bool landingTakesTransition;
        const char* afterStep;
        const char* afterLanding;
    } cases[] = {
        // Below the step height of 1/3: snapped down at once, still walking.
        {0.3f, false, "Walk", "Walk"},
        // Above it: the collection's fall state, then its idle state on landing.
        {0.5f, false, "Fall", "Idle"},
        // A landing transition of the controller wins over the idle state.
        {0.5f, true, "Fall", "Land"},
    };
    for (const Case& k : cases) {
        GroundMachine machine(k.landingTakesTransition);
        GroundLevel level{FlatGround(), Block(10.0f, k.ledge, 10.0f)};
        GroundActor a;
        machine.Start(a);
        // The block's top reaches from y = 10 down to y = 0. A step of -0.8 from y = 0.5 ends at y
        // = -0.3, beyond the edge, with the ground k.ledge below.
        a.Place({0.0f, 0.5f, k.ledge});
        a.walk = {0.0f, -0.8f, 0.0f};
        EXPECT_EQ(a.Step(), 1);
        EXPECT_STREQ(a.StateName(), k.afterStep) << k.ledge;
        // Without a walk the rest of the fall is straight down, which is why y is still -0.3 after
        // the landing.
        a.walk = {};
        if (std::string(k.afterStep) == "Walk") {
            EXPECT_NEAR(a.Position().z, 0.0f, 1e-5f);
            continue;
        }
        ASSERT_TRUE(StepUntil(a, k.afterLanding, 20)) << a.StateName();
        EXPECT_TRUE(a.recorder.Sent(0));
        EXPECT_NEAR(a.Position().z, 0.0f, 1e-5f);
        // Landing has to clear the fall speed, or the next fall would start with it.
        EXPECT_EQ(a.committedMotion.fallVelocity.z, 0.0f);
        EXPECT_NEAR(a.Position().y, -0.3f, 1e-5f);
    }
}

TEST(ActorGroundTest, ThePlayerJumpsDownAOneUnitLedgeWhereOthersFall) {
    struct Case {
        Actor::Kind kind;
        bool wallAhead;
        const char* state;
    } cases[] = {
        {Actor::Kind::Player, false, "JumpDown"},
        {Actor::Kind::Npc, false, "Fall"},
        // A wall just past the landing point is in the way of the jump.
        {Actor::Kind::Player, true, "Fall"},
    };
    for (const Case& k : cases) {
        GroundMachine machine;
        // The empty writer adds no triangles: it stands in where the case has no wall, so both
        // kinds of level are built by the same expression. The wall's face is at y = -1.65, the
        // ledge's edge at y = 0.
        GroundLevel level{FlatGround(), Block(10.0f, 1.0f, 10.0f),
                          k.wallAhead ? Block(-1.65f, 2.0f, 1.0f) : CollisionWriter()};
        GroundActor a(k.kind);
        machine.Start(a);
        a.Place({0.0f, 0.5f, 1.0f});
        a.walk = {0.0f, -0.8f, 0.0f};
        a.Step();
        EXPECT_STREQ(a.StateName(), k.state) << int(k.kind) << k.wallAhead;
    }
}

TEST(ActorGroundTest, AMoveOffTheGroundIsDeflectedAlongTheNearestEdge) {
    GroundMachine machine;
    GroundLevel level;
    // A strip two units wide along x.
    CollisionWriter strip;
    // The strip covers x from -10 to 10 and y from -1 to 1, with nothing below or around it. The
    // actor's start at (5, 0.8) lies in the second triangle, 0.2 from the side at y = 1.
    const uint16_t a0 = strip.AddVertex({-10, -1, 0}), b0 = strip.AddVertex({10, -1, 0}),
                   c0 = strip.AddVertex({10, 1, 0}), d0 = strip.AddVertex({-10, 1, 0});
    strip.AddTriangle(a0, b0, c0, Solid);
    strip.AddTriangle(a0, c0, d0, Solid);
    level.Add(strip);
    level.Build();
    GroundActor a;
    machine.Start(a);
    a.Place({5.0f, 0.8f, 0.0f});
    // Diagonally over the strip's side: the move's part along the side remains.
    a.walk = {0.3f, 0.3f, 0.0f};
    // The move aims at (5.3, 1.1), which is off the strip. Its part along the side, 0.3 in x, is
    // kept and its part across is dropped, giving (5.3, 0.8).
    EXPECT_EQ(a.Step(), 2);
    EXPECT_NEAR(a.Position().x, 5.3f, 1e-4f);
    EXPECT_NEAR(a.Position().y, 0.8f, 1e-4f);
    // Straight off it the move has no part along the side: the actor stays where it was.
    a.walk = {0.0f, 3.0f, 0.0f};
    EXPECT_EQ(a.Step(), 2);
    EXPECT_NEAR(a.Position().x, 5.3f, 1e-4f);
    EXPECT_NEAR(a.Position().y, 0.8f, 1e-4f);

    // A zero move probes the start point itself.
    Vec3 out;
    EXPECT_TRUE(a.DeflectMoveToGround({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, out, true, true));
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    // x = 30 is past the strip's end at x = 10: with no ground under the point and no move to
    // deflect, the call fails.
    EXPECT_FALSE(a.DeflectMoveToGround({30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, out, true, true));
}

TEST(ActorGroundTest, NoGroundAnywherePutsTheActorBack) {
    GroundMachine machine;
    GroundLevel level{FlatGround(0.0f, Solid, 1.0f)};
    GroundActor a;
    machine.Start(a);
    a.Place({0.0f, 0.0f, 0.0f});
    a.walk = {0.0f, -5.0f, 0.0f};
    // The ground ends well short of y = -5, and no part of the move runs along an edge. The actor
    // returns to its start and stays in Walk, so a missing floor under the target does not start a
    // fall.
    EXPECT_EQ(a.Step(), 4);
    EXPECT_FLOAT_EQ(a.Position().y, 0.0f);
    EXPECT_STREQ(a.StateName(), "Walk");
}

TEST(ActorGroundTest, AWallIsSlidAlongOrStopsTheActor) {
    struct Case {
        Vec3 walk;
        Vec3 expected;
    } cases[] = {
        // At 45 degrees into the wall: a tenth of a unit along it.
        {{0.2f, -0.2f, 0.0f}, {0.1f, -0.7f, 0.0f}},
        // Head on: stopped where it was.
        {{0.0f, -0.2f, 0.0f}, {0.0f, -0.7f, 0.0f}},
    };
    for (const Case& k : cases) {
        GroundMachine machine;
        GroundLevel level{FlatGround(), Block(-1.0f, 3.0f, 2.0f)};
        GroundActor a;
        machine.Start(a);
        a.Place({0.0f, -0.7f, 0.0f});
        a.walk = k.walk;
        a.Step();
        // Code 2 stands for a wall that is slid along or stops the actor; the climbing test gets 1
        // for an obstacle that is climbed or vaulted.
        EXPECT_EQ(a.blockCode, 2);
        EXPECT_NEAR(a.Position().x, k.expected.x, 1e-4f) << k.walk.x;
        EXPECT_NEAR(a.Position().y, k.expected.y, 1e-4f) << k.walk.x;
        EXPECT_STREQ(a.StateName(), "Walk");
        // The place where the actor ends has to pass the move test itself, so that the next step
        // can start from there.
        EXPECT_TRUE(a.TestMove(a.Position(), Quat{}, true));
    }
}

// The height decides whether the obstacle can be taken at all: 1.0 is inside the window, 0.69 and
// 1.3 are outside. The depth then decides how: 0.6 is vaulted, 0.8 and 3.0 are climbed. The 0x1000
// flag on the touched surface or an unset wantsToClimb leaves the obstacle a plain wall.
TEST(ActorGroundTest, LowObstaclesAreClimbedOrVaultedWithinTheHeightWindow) {
    struct Case {
        const char* name;
        float height;
        float depth;
        uint32_t flags;
        bool wants;
        int32_t event; // -1: none
        const char* state;
        bool unclimbableElsewhere = false;
    } cases[] = {
        {"1.0 ledge", 1.0f, 3.0f, Solid, true, ClimbEvent, "Climb"},
        // The window is open at both ends.
        {"1.3 ledge", 1.3f, 3.0f, Solid, true, -1, "Walk"},
        {"0.69 ledge", 0.69f, 3.0f, Solid, true, -1, "Walk"},
        {"0.6 block", 1.0f, 0.6f, Solid, true, VaultEvent, "Vault"},
        {"0.8 block", 1.0f, 0.8f, Solid, true, ClimbEvent, "Climb"},
        {"not climbable", 1.0f, 3.0f, Solid | 0x1000, true, -1, "Walk"},
        {"not wanted", 1.0f, 3.0f, Solid, false, -1, "Walk"},
        // A level mesh with an unclimbable part elsewhere: the ledge touched counts.
        {"marked elsewhere", 1.0f, 3.0f, Solid, true, ClimbEvent, "Climb", true},
    };
    for (const Case& k : cases) {
        GroundMachine machine;
        CollisionWriter obstacle = Block(-1.0f, k.height, k.depth, k.flags);
        // The extra box belongs to the same mesh but stands at x = 40, far from the actor, so a
        // check over the whole mesh would wrongly refuse the climb.
        if (k.unclimbableElsewhere) obstacle.AddBox({40, 0, 1}, {2, 2, 2}, Solid | 0x1000);
        GroundLevel level{FlatGround(), obstacle};
        GroundActor a;
        machine.Start(a);
        a.wantsToClimb = k.wants;
        a.Place({0.0f, -0.7f, 0.0f});
        a.walk = {0.0f, -0.2f, 0.0f};
        a.Step();
        EXPECT_STREQ(a.StateName(), k.state) << k.name;
        // Checks that the expected event was sent and the other two were not; with -1 none of the
        // three may appear.
        for (int32_t e : {ClimbEvent, 36, VaultEvent})
            EXPECT_EQ(a.recorder.Sent(e), e == k.event) << k.name << " event " << e;
        // An obstacle that is not taken stops the actor like a wall, at the y where it started.
        if (k.event == -1) {
            EXPECT_NEAR(a.Position().y, -0.7f, 1e-4f) << k.name;
        } else {
            EXPECT_EQ(a.blockCode, 1) << k.name;
        }
        if (k.event == VaultEvent) {
            // Turned to face the wall.
            Vec3 facing;
            // An unturned actor faces -y. The block's face is at y = -1, in front of the actor, so
            // facing.y must be -1.
            QuaternionRotateVector(facing, a.GetTransform()->rotation, Vec3{0.0f, -1.0f, 0.0f});
            EXPECT_NEAR(facing.y, -1.0f, 1e-4f);
        }
    }
}

TEST(ActorGroundTest, AnAimingCharacterAndAStateWithoutClimbsDoNotClimb) {
    for (const bool aiming : {true, false}) {
        GroundMachine machine;
        GroundLevel level{FlatGround(), Block(-1.0f, 1.0f, 3.0f)};
        GroundActor a;
        // The same ledge is climbed from Walk in the test above. One pass keeps Walk and aims, the
        // other does not aim but starts in Idle, so each has a single reason not to climb.
        machine.Start(a, aiming ? "Walk" : "Idle");
        a.aiming = aiming;
        a.Place({0.0f, -0.7f, 0.0f});
        a.walk = {0.0f, -0.2f, 0.0f};
        a.Step();
        EXPECT_FALSE(a.recorder.Sent(ClimbEvent)) << aiming;
    }
}

TEST(ActorGroundTest, ALandingWhosePivotHangsAboveTheGroundFallsInstead) {
    struct Case {
        float pivotHeight;
        const char* state;
    } cases[] = {{2.0f, "Fall"}, {0.3f, "Landing"}};
    GroundMachine machine;
    GroundLevel level{FlatGround()};
    for (const Case& k : cases) {
        GroundActor a;
        machine.Start(a);
        a.Place({0.0f, 0.0f, 0.0f});
        SceneNode pivot;
        pivot.SetPosition({0.0f, 0.0f, k.pivotHeight});
        a.pivotNode = &pivot;
        // The state is asked for directly, without a step: with the pivot 2.0 above the ground the
        // request ends in Fall, with 0.3 it is kept.
        a.SetStateByLabel(PooledString("Landing"));
        EXPECT_STREQ(a.StateName(), k.state) << k.pivotHeight;
        // The pivot is declared after the actor and so destroyed before it; the pointer must not
        // be left behind.
        a.pivotNode = nullptr;
    }
}

TEST(ActorGroundTest, LevelGroundOrNoGroundNeitherSlidesNorTurnsASlidingActor) {
    GroundMachine machine;
    GroundLevel level{FlatGround()};
    for (const bool onGround : {true, false}) {
        GroundActor a;
        machine.Start(a, "Slide");
        // x = 50 is beyond the ground's edge, so that pass has no ground hit, as the next check
        // confirms.
        a.Place({onGround ? 0.0f : 50.0f, 0.0f, 0.0f});
        ASSERT_EQ(a.committedMotion.groundHit.HoldsHit(), onGround);
        a.pendingMotion.rotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
        a.slideVelocity = {1.0f, 0.0f, 0.0f};
        Vec3 p = a.Position();
        a.AlignToGround(p);
        // Two factors apply in one call: the slide drops to 0.3 of its speed because nothing
        // drives it, and what is left loses a further share of frameSeconds.
        EXPECT_NEAR(a.slideVelocity.x, 0.3f * (1.0f - a.frameSeconds), 1e-5f) << onGround;
        EXPECT_FLOAT_EQ(a.pendingMotion.rotation.w, 1.0f) << onGround;
        EXPECT_FLOAT_EQ(a.pendingMotion.rotation.z, 0.0f) << onGround;
    }
}

// An actor standing on a slope of 45 degrees that rises toward +x, so that height equals x and (5,
// 0, 5) is on the surface. The flat ground lies far below at -20, out of the way of the probe.
class SlopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.Add(FlatGround(-20.0f));
        level.Add(Slope45());
        // Building comes after the last Add and before Place, which looks for ground in the
        // finished level.
        level.Build();
        machine.Start(a);
        a.Place({5.0f, 0.0f, 5.0f});
        ASSERT_TRUE(a.committedMotion.groundHit.HoldsHit());
    }
    GroundMachine machine;
    GroundLevel level;
    GroundActor a;
};

TEST_F(SlopeTest, The45DegreeSlopeAcceleratesDownhillByTheSlopeFactor) {
    struct Case {
        float start, full;
        float factor;
    } cases[] = {
        // 1 - cos 45 = 0.293 between 1 - cos 40 and 1 - cos 60.
        {0.23395556f, 0.5f, (0.29289f - 0.23395556f) / (0.5f - 0.23395556f)},
        // Past the full-slide slope, and a full slope equal to the start: fully.
        {0.23395556f, 0.25f, 1.0f},
        {0.2f, 0.2f, 1.0f},
    };
    for (const Case& k : cases) {
        a.slideStartSlope = k.start;
        a.slideFullSlope = k.full;
        // The cases share one actor, so the speed gained in the one before is cleared.
        a.slideVelocity = {};
        Vec3 p = a.Position();
        a.AlignToGround(p);
        EXPECT_NEAR(a.currentSlope, 0.29289f, 1e-3f);
        const float kept = 1.0f - a.frameSeconds;
        const Vec3 v = a.slideVelocity;
        // First case: 0.0589 / 0.2660 gives a factor of about 0.22, and that is the speed gained
        // in one call, less the loss for the frame. The factor is held at 1 past the full slope,
        // and also when start and full are equal, where the division would be by zero.
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), k.factor * kept, 2e-3f) << k.full;
        // Down the slope, which rises toward +x.
        EXPECT_LT(v.x, 0.0f);
        // On a slope of 45 degrees, downhill means equal steps in x and z.
        EXPECT_NEAR(v.x, v.z, 1e-3f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        // The position moves by the speed before the frame's loss is taken off, hence the division
        // by kept.
        EXPECT_NEAR(p.x, 5.0f + v.x / kept * a.frameSeconds, 1e-5f);
    }
    EXPECT_NEAR(a.slideNormal.z, 0.7071f, 2e-3f);
}

TEST_F(SlopeTest, SlidingIsCappedAndEndsOnGentleGround) {
    // Past the maximum speed: held at it, and the controller hears so.
    a.slideVelocity = {-5.0f, 0.0f, -5.0f};
    // The starting speed is the root of 50, about 7.07; it is cut to 3 first, then the frame's
    // loss applies.
    Vec3 p = a.Position();
    a.AlignToGround(p);
    EXPECT_TRUE(a.recorder.Sent(SlideFullSpeedEvent));
    const Vec3 v = a.slideVelocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 3.0f * (1.0f - a.frameSeconds),
                1e-4f);

    // Under the start slope the slide decays by 0.3 a frame; in a sliding state a slow slide
    // ends.
    a.slideStartSlope = 0.4f;
    a.SetStateByLabel(PooledString("Slide"));
    a.slideVelocity = {-1.0f, 0.0f, 0.0f};
    // Cleared after the change of state, so that the event found below comes from AlignToGround.
    a.recorder.events.clear();
    a.AlignToGround(p);
    EXPECT_NEAR(a.slideVelocity.x, -0.3f * (1.0f - a.frameSeconds), 1e-5f);
    EXPECT_TRUE(a.recorder.Sent(SlideEndedEvent));
}

} // namespace
