// Taking cover at an edge, the glide into the cover pose, the probe of the wall behind, the aim
// sectors, the body rotation that aims a weapon, and the follow-up of each animation step.
#include "game/characters/actor/ActorStateDef.h"
#include "game/objects/Cover.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "tests/game/characters/Headings.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ground_fixture;

namespace {

using headings::AboutZ;

constexpr uint32_t CoverFlag = 0x40000;

void ExpectNear(const Quat& a, const Quat& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

// The edge values of a cover whose side 1 (facing +y) has both corners, low or not.
std::vector<float> SideOneEdges(bool low) {
    return {0, 0, 1, 0, 0, 1, 0, 0, 0, low ? 1.0f : 0.0f, 0, 0};
}

class ActorCoverTest : public ActorStateTest {
protected:
    void SetUp() override {
        auto cover = [](const char* name, int32_t label) {
            return State(name,
                         {{"StateType", 1}, {"coverActionList", label}, {"StateLabel", label}});
        };
        Load({State("Stand"), cover("NearLow", 25), cover("Near", 26), cover("FarLow", 27),
              cover("Far", 28)});
        actor.InitStateMachine(registry.GetMachine(0));
        actor.SetState(Index("Stand"), true);
        actor.SetTransform({}, Quat{}, {1, 1, 1});
    }
    const char* Current() const { return actor.currentState->GetData()->name->c_str(); }

    CoverFixture covers;
    TestActor actor;
};

TEST_F(ActorCoverTest, TheEntryActionDependsOnTheLowEdgeAndOnBeingAUnitAway) {
    struct Case {
        float distance;
        bool low;
        const char* entered;
    } cases[] = {{0.99f, true, "NearLow"},
                 {0.99f, false, "Near"},
                 {1.0f, true, "FarLow"},
                 {1.0f, false, "Far"}};
    for (const Case& c : cases) {
        Cover& cover = covers.Add(SideOneEdges(c.low), {});
        actor.SetMoveMode(Actor::ModeGround);
        actor.SetTransform({0.0f, 0.0f, 0.0f}, AboutZ(0.3f), {1, 1, 1});
        actor.coverSource = &cover;
        actor.coverPointIndex = 1;
        actor.coverPosition = {0.0f, c.distance, 0.0f};
        actor.coverRotation = Quat{};
        EXPECT_TRUE(actor.EnterCover());
        EXPECT_STREQ(Current(), c.entered) << c.distance << " " << c.low;
        EXPECT_TRUE(actor.enteringCover);
        EXPECT_EQ(actor.GetMoveMode(), Actor::ModeCover);
        ExpectNear(actor.preCoverRotation, AboutZ(0.3f));
    }
}

// An actor whose animation player the test can take away.
class EntryActor : public TestActor {
public:
    AnimationPlayer* GetAnimationPlayer() override { return withPlayer ? &player : nullptr; }
    bool withPlayer = true;
};

TEST(ActorCoverEntry, TheGlideFollowsTheEntryAnimationAndAnEmptyRangeEndsAtTheCoverPose) {
    EntryActor actor;
    actor.SetTransform({}, Quat{}, {1, 1, 1});
    actor.preCoverPosition = {0.0f, 0.0f, 0.0f};
    actor.coverPosition = {4.0f, 0.0f, 0.0f};
    actor.preCoverRotation = Quat{};
    actor.coverRotation = AboutZ(1.0f);
    struct Case {
        bool withPlayer;
        int32_t rangeStart, rangeEnd, time;
        float x;
        Quat rotation;
    } cases[] = {
        {true, 0, 1000, 250, 1.0f, AboutZ(0.25f)},
        {true, 0, 1000, 1500, 4.0f, AboutZ(1.0f)}, // past the range: held at its end
        {true, 0, 0, 0, 4.0f, AboutZ(1.0f)},       // an empty range: the cover pose
        {false, 0, 1000, 500, 0.0f, Quat{}},       // no animation player: stays
        // An entry that plays from past its first frame starts where the actor stood and ends
        // on the cover pose.
        {true, 1000, 2000, 1000, 0.0f, Quat{}},
        {true, 1000, 2000, 1250, 1.0f, AboutZ(0.25f)},
        {true, 1000, 2000, 2000, 4.0f, AboutZ(1.0f)},
        {true, 1000, 2000, 500, 0.0f, Quat{}}, // before the range: held at its start
    };
    for (const Case& c : cases) {
        actor.withPlayer = c.withPlayer;
        actor.player.rangeStart = c.rangeStart;
        actor.player.rangeEnd = c.rangeEnd;
        actor.player.time = c.time;
        actor.CoverEntryStep();
        EXPECT_NEAR(actor.GetPosition()->x, c.x, 1e-5f) << c.time;
        // A straight blend of the quaternions is near the true turn for small angles.
        ExpectNear(*actor.GetRotation(), c.rotation, 5e-3f);
    }
}

TEST(ActorCoverEntry, AnOppositeRotationJumpsAtTheMiddleOfTheEntry) {
    TestActor actor;
    actor.SetTransform({}, Quat{}, {1, 1, 1});
    actor.preCoverRotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
    actor.coverRotation = Quat{0.0f, 0.0f, 0.0f, -1.0f};
    actor.player.rangeStart = 0;
    actor.player.rangeEnd = 1000;
    actor.player.time = 499;
    actor.CoverEntryStep();
    EXPECT_EQ(actor.GetRotation()->w, 1.0f);
    actor.player.time = 500;
    actor.CoverEntryStep();
    EXPECT_EQ(actor.GetRotation()->w, -1.0f);
}

// A wall of cover geometry behind an actor at the origin facing -y: its face toward the actor
// at y = 0.5, from x = -1 to 1.
CollisionWriter WallBehind() {
    CollisionWriter w;
    w.AddBox({0.0f, 0.7f, 1.0f}, {2.0f, 0.4f, 2.0f}, CoverFlag);
    return w;
}
// The same place, but a face leaning back by 30 degrees.
CollisionWriter TiltedWallBehind() {
    CollisionWriter w;
    const uint16_t a = w.AddVertex({-2, 0, -0.366f}), b = w.AddVertex({2, 0, -0.366f}),
                   c = w.AddVertex({2, 1.5f, 2.232f}), d = w.AddVertex({-2, 1.5f, 2.232f});
    w.AddTriangle(a, b, c, CoverFlag);
    w.AddTriangle(a, c, d, CoverFlag);
    return w;
}

TEST(ActorCoverProbe, TheWallBehindCountsWhereItContinuesAndItsEndsGiveTheSideBits) {
    GroundLevel level{WallBehind()};
    GroundActor actor;
    struct Case {
        float x, offset;
        int32_t mask, expected;
    } cases[] = {
        {0.0f, 1.0f, 3, 0},   // the wall continues on both sides
        {0.0f, -1.0f, 3, 0},  //
        {0.9f, 1.0f, 3, 1},   // past its end: the positive side's bit
        {-0.9f, -1.0f, 3, 2}, // and the negative side's
        {0.9f, 1.0f, 2, 0},   // masked off
        {-0.9f, -1.0f, 1, 0}, //
    };
    for (const Case& c : cases) {
        actor.Place({c.x, 0.0f, 0.0f});
        EXPECT_EQ(actor.ProbeCoverEdge(c.offset, c.mask), c.expected) << c.x << " " << c.offset;
    }
}

TEST(ActorCoverProbe, ATiltedSurfaceBehindIsNoWall) {
    GroundLevel level{TiltedWallBehind()};
    GroundActor actor;
    actor.Place({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(actor.ProbeCoverEdge(1.0f, 3), 1);
    // The probe did meet the surface.
    EXPECT_NE(actor.contactResult->nearestObject, nullptr);
    EXPECT_EQ(actor.ProbeCoverEdge(-1.0f, 3), 2);
}

TEST(ActorCoverProbe, InCoverTheEdgeDirectionReplacesTheActorsOwnRotation) {
    GroundLevel level{WallBehind()};
    CoverFixture covers;
    // Side 3 of an unturned cover faces -y, as the wall's face does.
    Cover& cover = covers.Add({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {}, {0.0f, 5.0f, 0.0f});
    GroundActor actor;
    // Facing the wall, the actor's own rotation probes away from it.
    actor.Place({0.0f, 0.0f, 0.0f}, AboutZ(3.14159265f));
    EXPECT_NE(actor.ProbeCoverEdge(1.0f, 3), 0);
    actor.coverSource = &cover;
    actor.coverPointIndex = 3;
    actor.SetMoveMode(Actor::ModeCover);
    EXPECT_EQ(actor.ProbeCoverEdge(1.0f, 3), 0);
    EXPECT_EQ(cover.GetEdgeByte(3), actor.GetCoverEdgeByte());
}

TEST(ActorCoverProbe, ACoverThatWentWithItsLevelLeavesTheActorsOwnRotation) {
    GroundLevel level{WallBehind()};
    GroundActor actor;
    actor.Place({0.9f, 0.0f, 0.0f});
    {
        CoverFixture covers;
        Cover& cover = covers.Add({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {}, {0.0f, 5.0f, 0.0f});
        actor.coverSource = &cover;
        actor.coverPointIndex = 3;
        actor.SetMoveMode(Actor::ModeCover);
    }
    EXPECT_EQ(actor.GetCover(), nullptr);
    EXPECT_EQ(actor.GetCoverEdgeByte(), 0);
    EXPECT_EQ(actor.ProbeCoverEdge(1.0f, 3), 1);
    EXPECT_EQ(actor.ProbeCoverEdge(-1.0f, 3), 0);
}

TEST(ActorCoverPose, TheViewFallsIntoEightSectorsFinelyOrCoarsely) {
    TestActor actor;
    const Vec3 facing{1.0f, 0.0f, 0.0f};
    const Vec3 leftSide{-1.0f, 0.0f, 0.0f}, rightSide{1.0f, 0.0f, 0.0f};
    struct Case {
        float c;
        bool fine;
        int32_t left, right;
    } cases[] = {
        {0.9f, true, 2, 2},   {0.5f, true, 1, 3},   {0.5f, false, 2, 2},  {0.3f, false, 0, 4},
        {0.1f, true, 0, 4},   {0.0f, true, 0, 4},   {-0.1f, false, 0, 4}, {-0.5f, true, 7, 5},
        {-0.5f, false, 6, 6}, {-0.3f, false, 0, 4}, {-0.9f, true, 6, 6},
    };
    for (const Case& c : cases) {
        const Vec3 view{c.c, 0.0f, 0.0f};
        actor.SelectCoverPose(facing, view, leftSide, c.fine);
        EXPECT_EQ(actor.coverPose, c.left) << c.c << " " << c.fine;
        actor.SelectCoverPose(facing, view, rightSide, c.fine);
        EXPECT_EQ(actor.coverPose, c.right) << c.c << " " << c.fine;
    }
    // An unchanged sector enters nothing.
    EXPECT_FALSE(actor.SelectCoverPose(facing, {0.9f, 0.0f, 0.0f}, leftSide, true));
    EXPECT_FALSE(actor.SelectCoverPose(facing, {0.9f, 0.0f, 0.0f}, leftSide, true));
}

// The horizontal distance from point to the line through origin along direction, and whether
// the point lies ahead on it.
float DistanceToLine(const Vec3& origin, const Vec3& direction, const Vec3& point, bool& ahead) {
    Vec3 d{direction.x, direction.y, 0.0f};
    Vec3Normalize(d);
    const float px = point.x - origin.x, py = point.y - origin.y;
    ahead = px * d.x + py * d.y > 0.0f;
    return std::abs(px * d.y - py * d.x);
}

TEST(ActorAimRotation, TheTurnedBodyBringsAnOffsetBarrelsLineOntoTheTarget) {
    TestActor actor;
    const Vec3 p{1.0f, 2.0f, 0.0f};
    const Quat q0 = AboutZ(0.4f);
    actor.SetTransform(p, q0, {1, 1, 1});
    // The barrel 0.3 to the side of and 0.5 ahead of the body, pointing along the facing.
    Vec3 barrelOffset, direction;
    QuaternionRotateVector(barrelOffset, q0, {0.3f, -0.5f, 1.4f});
    QuaternionRotateVector(direction, q0, {0.0f, -1.0f, 0.0f});
    const Vec3 barrel{p.x + barrelOffset.x, p.y + barrelOffset.y, p.z + barrelOffset.z};
    const Vec3 targets[] = {
        {6.0f, -6.0f, 1.0f}, {-7.0f, -1.0f, 3.0f}, {3.0f, 0.5f, 0.0f}, {1.0f, 12.0f, 0.0f}};
    for (const Vec3& t : targets) {
        const Quat r = actor.ComputeAimRotation(barrel, direction, t);
        // The turn that takes the old rotation to the new one carries barrel and direction.
        Quat turn;
        QuaternionMultiply(turn, r, Quat{-q0.x, -q0.y, -q0.z, q0.w});
        Vec3 b2, d2;
        QuaternionRotateVector(b2, turn, barrelOffset);
        QuaternionRotateVector(d2, turn, direction);
        bool ahead = false;
        EXPECT_NEAR(DistanceToLine({p.x + b2.x, p.y + b2.y, 0.0f}, d2, t, ahead), 0.0f, 1e-3f)
            << t.x << " " << t.y;
        EXPECT_TRUE(ahead) << t.x << " " << t.y;
    }
}

TEST(ActorAimRotation, DegenerateGeometryKeepsTheActorsOwnRotation) {
    TestActor actor;
    const Quat q0 = AboutZ(0.7f);
    actor.SetTransform({0.0f, 0.0f, 0.0f}, q0, {1, 1, 1});
    Vec3 ahead;
    QuaternionRotateVector(ahead, q0, {0.0f, -1.0f, 0.0f});
    struct Case {
        Vec3 barrel, direction, target;
    } cases[] = {
        // The barrel on the centre line and the target straight ahead: no turn.
        {{ahead.x * 0.5f, ahead.y * 0.5f, 1.4f}, ahead, {ahead.x * 9, ahead.y * 9, 0.0f}},
        // The barrel at the actor's centre, or the target there.
        {{0.0f, 0.0f, 1.4f}, ahead, {5.0f, 5.0f, 0.0f}},
        {{1.0f, 0.0f, 1.4f}, ahead, {0.0f, 0.0f, 2.0f}},
        // A line of fire one unit from the actor never meets a circle of half a unit.
        {{1.0f, 0.0f, 1.4f}, {0.0f, -1.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Quat r = actor.ComputeAimRotation(c.barrel, c.direction, c.target);
        EXPECT_TRUE(std::isfinite(r.w));
        ExpectNear(r, q0, 1e-3f);
    }
}

// An actor that records what the step follow-up finished.
class FollowUpActor : public TestActor {
public:
    void OnMounted(Vehicle*) override { ++mounted; }
    void OnDismounted() override { ++dismounted; }
    int mounted = 0, dismounted = 0;
};

class ActorStepFollowUpTest : public ActorStateTest {};

TEST_F(ActorStepFollowUpTest, MountingAndDismountingFinishOnlyWhenTheAnimationEnded) {
    TestActor actor;
    Load({State("Mount", {{"StateType", 2}, {"driveActionList", 55}}),
          State("Dismount", {{"StateType", 2}, {"driveActionList", 60}}),
          State("Ride", {{"StateType", 2}, {"driveActionList", 62}})});
    FollowUpActor rider;
    rider.InitStateMachine(registry.GetMachine(0));
    rider.ridden = &actor;
    struct Case {
        const char* state;
        bool ended;
        int mounted, dismounted;
    } cases[] = {{"Mount", false, 0, 0},
                 {"Mount", true, 1, 0},
                 {"Dismount", true, 0, 1},
                 {"Ride", true, 0, 0}};
    for (const Case& c : cases) {
        rider.mounted = rider.dismounted = 0;
        rider.forceStateChange = true;
        rider.SetState(Index(c.state), true);
        rider.forceStateChange = false;
        rider.AfterAnimationStep(c.ended);
        EXPECT_EQ(rider.mounted, c.mounted) << c.state << " " << c.ended;
        EXPECT_EQ(rider.dismounted, c.dismounted) << c.state << " " << c.ended;
        EXPECT_FALSE(rider.forceStateChange);
    }
}

TEST_F(ActorCoverTest, InCoverTheStepFollowUpGlidesAndReleasesAWaitingReloadAtTheEnd) {
    Cover& cover = covers.Add(SideOneEdges(false), {});
    actor.SetTransform({0.0f, 0.0f, 0.0f}, Quat{}, {1, 1, 1});
    actor.coverSource = &cover;
    actor.coverPointIndex = 1;
    actor.coverPosition = {0.0f, 2.0f, 0.0f};
    actor.coverRotation = Quat{};
    actor.EnterCover();
    actor.player.rangeStart = 0;
    actor.player.rangeEnd = 1000;
    actor.player.time = 500;
    actor.AfterAnimationStep(false);
    EXPECT_NEAR(actor.GetPosition()->y, 1.0f, 1e-5f);
    EXPECT_NEAR(actor.committedMotion.groundPoint.y, 1.0f, 1e-5f);
    // Settled in cover, a reload waits for the animation's end.
    actor.enteringCover = false;
    actor.reloadInCoverPending = true;
    actor.AfterAnimationStep(false);
    EXPECT_TRUE(actor.reloadInCoverPending);
    actor.AfterAnimationStep(true);
    EXPECT_FALSE(actor.reloadInCoverPending);
}

} // namespace
