#include "tests/game/characters/ActorGroundFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ground_fixture;

namespace {

TEST(ActorProbesTest, TheGroundRayIsCutToThePlaneStoodOn) {
    GroundLevel level{FlatGround()};
    GroundActor a;
    // Without a committed ground triangle the ray reaches 99 units.
    EXPECT_TRUE(a.FindGround({1.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(a.probeQuery->length, 99.0f);
    a.Place({1.0f, 1.0f, 0.0f});
    struct Case {
        Vec3 point;
        float length;
    } cases[] = {
        // Exactly on the triangle: one step above it plus one unit.
        {{1.0f, 1.0f, 0.0f}, 1.0f / 3.0f + 1.0f},
        {{1.0f, 1.0f, 2.0f}, 2.0f + 1.0f / 3.0f + 1.0f},
        // Outside the triangle stood on (another cell of the grid) the ray keeps its length.
        {{-5.0f, -5.0f, 0.0f}, 99.0f},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(a.FindGround(k.point)) << k.point.x;
        EXPECT_NEAR(a.probeQuery->length, k.length, 1e-4f) << k.point.z;
        EXPECT_NEAR(a.probeQuery->origin.z, k.point.z + 1.0f / 3.0f, 1e-6f);
        EXPECT_NEAR(a.contactResult->point.z, 0.0f, 1e-5f);
    }
    // Starting below the plane stood on, the ray keeps its full length and finds nothing below.
    EXPECT_FALSE(a.FindGround({1.0f, 1.0f, -1.0f}));
}

TEST(ActorProbesTest, GroundMarkedForThePlayerIsGroundForEveryoneElse) {
    struct Case {
        Actor::Kind kind;
        bool found;
    } cases[] = {
        {Actor::Kind::Player, false}, {Actor::Kind::Npc, true}, {Actor::Kind::Vehicle, true}};
    GroundLevel level{FlatGround(0.0f, 0x4001)};
    for (const Case& k : cases) {
        GroundActor a(k.kind);
        EXPECT_EQ(a.FindGround({0.5f, 0.5f, 0.0f}), k.found) << int(k.kind);
    }
}

TEST(ActorProbesTest, PlacementTestsTheProbeBodyOneStepUp) {
    GroundLevel level;
    level.Add(FlatGround());
    // A 0.3 block over y in [-3, -2]: the body spans 1/3 to 1.233 above the feet.
    level.Add(Block(-2.0f, 0.3f, 1.0f));
    level.Build();
    GroundActor a;
    a.Place({0.0f, 0.0f, 0.0f});
    // Standing in the block the body still clears its top.
    EXPECT_TRUE(a.TestMove({0.0f, -2.5f, 0.0f}, Quat{}, true));
    // A tenth lower it reaches into it.
    EXPECT_FALSE(a.TestMove({0.0f, -2.5f, -0.1f}, Quat{}, true));
    EXPECT_FALSE(a.contactResult->contacts.empty());
    EXPECT_NEAR(a.probeBody->position.z, -0.1f + 1.0f / 3.0f + 0.45f, 1e-5f);
    // A null body is left alone.
    a.PlaceCapsule(nullptr, {1.0f, 1.0f, 1.0f}, Quat{});
}

TEST(ActorProbesTest, FallingIsCappedAtHalfAUnitPerFrame) {
    struct Case {
        float startSpeed;
        float speed;
        float drop;
    } cases[] = {
        // 30 units per second would fall 1.2 units in a 40 ms frame.
        {-30.0f, -12.5f, 0.5f},
        // From rest gravity gives 0.8 units per second, 0.032 units this frame.
        {0.0f, -0.8f, 0.032f},
    };
    GroundLevel level{FlatGround()};
    for (const Case& k : cases) {
        GroundActor a;
        a.Place({0.0f, 0.0f, 5.0f});
        a.committedMotion.fallVelocity.z = k.startSpeed;
        a.BeginMotionStep();
        EXPECT_FALSE(a.ApplyGravity());
        EXPECT_NEAR(a.pendingMotion.fallVelocity.z, k.speed, 1e-4f);
        EXPECT_NEAR(a.pendingMotion.position.z, 5.0f - k.drop, 1e-5f);
        // Gravity commits its own result at once.
        EXPECT_FLOAT_EQ(a.committedMotion.position.z, a.pendingMotion.position.z);
    }
}

TEST(ActorProbesTest, AFallIntoAnObstacleIsPushedOutOrPutBack) {
    GroundLevel level;
    level.Add(FlatGround());
    // A table top from 0.9 to 1.0 over y in [0, 2]; a body whose bottom edge reaches into it is
    // blocked.
    CollisionWriter table;
    table.AddBox({0.0f, 1.0f, 0.95f}, {10.0f, 2.0f, 0.1f}, Solid);
    level.Add(table);
    level.Build();
    {
        // The body's near edge just over the table's edge: pushed back out toward -y.
        GroundActor a;
        a.Place({0.0f, -0.1f, 0.8f});
        a.committedMotion.fallVelocity.z = -10.0f;
        a.BeginMotionStep();
        EXPECT_TRUE(a.ApplyGravity());
        EXPECT_LT(a.pendingMotion.position.y, -0.2f);
        EXPECT_TRUE(a.TestMove(a.pendingMotion.position, Quat{}, true));
        EXPECT_FLOAT_EQ(a.committedMotion.position.y, a.pendingMotion.position.y);
    }
    {
        // Straight over the table's middle nothing pushes sideways: the actor stays put.
        GroundActor a;
        a.Place({0.0f, 1.0f, 0.7f});
        a.committedMotion.fallVelocity.z = -10.0f;
        a.BeginMotionStep();
        EXPECT_TRUE(a.ApplyGravity());
        EXPECT_FLOAT_EQ(a.pendingMotion.position.z, 0.7f);
        EXPECT_FLOAT_EQ(a.committedMotion.position.z, 0.7f);
    }
}

TEST(ActorProbesTest, PushOutFollowsTheContactsAndGivesUpWithoutAWay) {
    GroundLevel level;
    level.Add(FlatGround());
    // A wall with its near face at y = -1, and a ceiling 1.0 above the ground.
    level.Add(Block(-1.0f, 3.0f, 2.0f));
    CollisionWriter ceiling;
    ceiling.AddBox({20.0f, 0.0f, 1.5f}, {4.0f, 4.0f, 1.0f}, Solid);
    level.Add(ceiling);
    level.Build();
    GroundActor a;
    a.Place({0.0f, 0.0f, 0.0f});

    // Standing 0.1 into the wall: out along its normal.
    Vec3 p{0.0f, -0.9f, 0.0f};
    ASSERT_FALSE(a.TestMove(p, Quat{}, true));
    const Vec3 away = a.ComputePushOutDirection();
    EXPECT_NEAR(away.x, 0.0f, 1e-3f);
    EXPECT_NEAR(away.y, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(away.z, 0.0f);
    ASSERT_TRUE(a.FindFreePosition(a.Position(), p, Quat{}));
    EXPECT_GT(p.y, -0.8f);
    EXPECT_TRUE(a.TestMove(p, Quat{}, true));

    // Under the ceiling the only contact lies straight above: no direction, no search.
    Vec3 q{20.0f, 0.0f, 0.0f};
    ASSERT_FALSE(a.TestMove(q, Quat{}, true));
    const Vec3 none = a.ComputePushOutDirection();
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_FALSE(a.FindFreePosition(a.Position(), q, Quat{}));
    EXPECT_EQ(q.x, 20.0f);
    EXPECT_EQ(q.y, 0.0f);
}

TEST(ActorProbesTest, PushOutOverTheVoidMakesNoPlacementTestAndGivesUp) {
    GroundLevel level;
    // A wall with no ground anywhere.
    level.Add(Block(-1.0f, 3.0f, 2.0f));
    level.Build();
    GroundActor a;
    a.Place({0.0f, 0.0f, 0.0f});
    Vec3 p{0.0f, -0.9f, 0.0f};
    ASSERT_FALSE(a.TestMove(p, Quat{}, true));
    ASSERT_GT(a.ComputePushOutDirection().y, 0.9f);
    const Vec3 placed = a.probeBody->position;
    EXPECT_FALSE(a.FindFreePosition(a.Position(), p, Quat{}));
    EXPECT_EQ(p.y, -0.9f);
    // The probe body never moved to a trial point.
    EXPECT_EQ(a.probeBody->position.y, placed.y);
}

TEST(ActorProbesTest, EnsureFreeAtPushesAnOccupiedPointOut) {
    GroundLevel level{FlatGround(), Block(-1.0f, 3.0f, 2.0f)};
    GroundActor a;
    a.Place({0.0f, 0.0f, 0.0f});
    Vec3 free{0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(a.EnsureFreeAt(free, a.Position()));
    EXPECT_EQ(free.y, 0.0f);
    Vec3 inside{0.0f, -0.9f, 0.0f};
    EXPECT_TRUE(a.EnsureFreeAt(inside, a.Position()));
    EXPECT_GT(inside.y, -0.8f);
}

TEST(ActorProbesTest, TheObstacleClampKeepsAMoveThroughAWallAtItsStart) {
    GroundLevel level{FlatGround(), Block(-1.0f, 3.0f, 2.0f)};
    GroundActor a;
    struct Case {
        Vec3 from, to, expected;
    } cases[] = {
        // Through the wall's face at y = -1: held at the start.
        {{0, 0, 0}, {0, -1.2f, 0}, {0, 0, 0}},
        // Short of the wall by more than half the body radius.
        {{0, 0, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}},
        // Along the wall.
        {{0, -0.5f, 0}, {2, -0.5f, 0}, {2, -0.5f, 0}},
        // No horizontal move does nothing, whatever the height change.
        {{0, -0.5f, 0}, {0, -0.5f, 4}, {0, -0.5f, 4}},
    };
    for (const Case& k : cases) {
        Vec3 p = k.to;
        a.ClampMoveToObstacle(p, k.from);
        EXPECT_FLOAT_EQ(p.x, k.expected.x);
        EXPECT_FLOAT_EQ(p.y, k.expected.y);
        EXPECT_FLOAT_EQ(p.z, k.expected.z);
    }
}

TEST(ActorProbesTest, TeleportsLandOnTheGroundBelow) {
    GroundLevel level{FlatGround(2.0f)};
    GroundActor a;
    a.Place({0.0f, 0.0f, 2.0f});
    // From 15 units above the asked point.
    a.PlaceOnGround({3.0f, 4.0f, -10.0f});
    EXPECT_FLOAT_EQ(a.GetTransform()->position.z, 2.0f);
    EXPECT_FLOAT_EQ(a.committedMotion.position.x, 3.0f);
    EXPECT_FLOAT_EQ(a.pendingMotion.position.z, 2.0f);
    // Without ground in reach the asked point itself.
    a.PlaceOnGround({30.0f, 0.0f, -40.0f});
    EXPECT_FLOAT_EQ(a.GetTransform()->position.z, -40.0f);

    EXPECT_TRUE(a.SnapToGroundBelow({1.0f, 1.0f, 500.0f}));
    EXPECT_FLOAT_EQ(a.GetTransform()->position.z, 2.0f);
    EXPECT_FALSE(a.SnapToGroundBelow({1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(a.GetTransform()->position.z, 2.0f);
}

TEST(ActorProbesTest, MotionFollowsTheTransform) {
    GroundActor a;
    Quat turned;
    // A quarter turn about z: facing (0, -1, 0) becomes (1, 0, 0).
    QuaternionFromEuler(turned, 0.0f, 0.0f, 1.5707964f);
    a.SetTransform({1.0f, 2.0f, 3.0f}, turned, a.GetScale());
    EXPECT_FLOAT_EQ(a.committedMotion.position.y, 2.0f);
    EXPECT_NEAR(std::fabs(a.facingDir.x), 1.0f, 1e-5f);
    EXPECT_NEAR(a.facingDir.y, 0.0f, 1e-5f);
    EXPECT_NEAR(a.sideDir.x * a.facingDir.y - a.sideDir.y * a.facingDir.x, 1.0f, 1e-5f);

    a.committedMotion.displacement = {1.0f, 0.0f, 0.0f};
    a.committedMotion.fallVelocity = {0.0f, 0.0f, -3.0f};
    a.committedMotion.position = {};
    a.motionReset = false;
    a.ResetMotion();
    EXPECT_FLOAT_EQ(a.committedMotion.position.z, 3.0f);
    EXPECT_FLOAT_EQ(a.committedMotion.displacement.x, 0.0f);
    EXPECT_FLOAT_EQ(a.committedMotion.fallVelocity.z, 0.0f);
    EXPECT_TRUE(a.motionReset);

    GroundLevel level{FlatGround()};
    GroundActor b;
    b.Place({0.5f, 0.5f, 0.0f});
    b.SetStandingObject(nullptr);
    EXPECT_EQ(b.committedMotion.groundObject, nullptr);
    b.SetStandingObject(&level.meshes[0]->mesh);
    EXPECT_EQ(b.committedMotion.groundObject, &level.meshes[0]->mesh);
}

} // namespace
