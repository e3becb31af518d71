// The vehicles' locomotion modes on written collision meshes: the dispatch, the directed move
// and its push drift, the capped fall, the slope stall, the hovering gravity, the dodge roll,
// the tilting vehicle's fall off a step, the flyer, the horse's turning and turn blend, the
// vehicle-to-vehicle push and the driver following the vehicle's state.
#include "engine/core/FileSystem.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/characters/bones/VehicleTurnController.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionMath.h"
#include "tests/game/characters/vehicle/VehicleMoveFixture.h"
#include "tests/scene/animation/AnimationTestFiles.h"
#include "tests/support/CountingFileSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vehicle_move_fixture;
using collision::Rotate;
using collision::Sub;

namespace {

// One step in seconds: 40 ms * 0.001 = 0.04, so a speed of 5 covers 0.2 units in a step.
constexpr float Seconds = StepMs * 0.001f;
constexpr float TwoPi = 6.2831855f;

float Length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The forward axis of a rotation.
Vec3 Forward(const Quat& q) {
    // Without rotation a body looks along -y, which is also the default heading of Place.
    return Rotate(q, Vec3{0.0f, -1.0f, 0.0f});
}

// The order of the members matters: they are destroyed from the last to the first, so the vehicle
// gives up its bodies while the level and the state machines still exist.
struct VehicleMovement : ::testing::Test {
    GroundLevel level{FlatGround()};
    VehicleMachines machines;
    TestVehicle vehicle;
};

// Speed, throttle and push are all set, so a mode that ran a horizontal move of its own would show
// up in x or y.
TEST_F(VehicleMovement, ModesWithoutARoutineMoveNothing) {
    machines.StartVehicle(vehicle);
    for (const int32_t mode : {1, 2, 3, 10, 13}) {
        SCOPED_TRACE(mode);
        vehicle.Place({0.0f, 0.0f, 0.0f});
        vehicle.SetMoveMode(mode);
        vehicle.speed = vehicle.throttle = 1.0f;
        vehicle.pushVelocity = {1.0f, 0.0f, 0.0f};
        vehicle.UpdateMovement(StepMs);
        EXPECT_FLOAT_EQ(vehicle.Position().x, 0.0f);
        EXPECT_FLOAT_EQ(vehicle.Position().y, 0.0f);
    }
}

// The distance comes from the top speed and the throttle: half the throttle moves maxSpeed * 0.5 *
// 0.04 units along x in one step. The body must also face the new heading after that single step.
TEST_F(VehicleMovement, DirectedMoveFollowsTheHeadingByTheThrottle) {
    machines.StartVehicle(vehicle);
    for (const int32_t mode : {Actor::ModeGround, Vehicle::ModeDirected}) {
        SCOPED_TRACE(mode);
        vehicle.Place({0.0f, 0.0f, 0.0f});
        vehicle.SetMoveMode(mode);
        // Set after Place, which overwrites direction with its own heading.
        vehicle.direction = {1.0f, 0.0f, 0.0f};
        vehicle.throttle = 0.5f;
        vehicle.UpdateMovement(StepMs);
        EXPECT_NEAR(vehicle.Position().x, vehicle.maxSpeed * 0.5f * Seconds, 1e-4f);
        EXPECT_NEAR(vehicle.Position().y, 0.0f, 1e-4f);
        const Vec3 forward = Forward(vehicle.committedMotion.rotation);
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    }
}

// The direction points along x and the speed is 5, yet x and the rotation must not change, because
// this test gives no throttle. Only the push along y may move the body.
TEST_F(VehicleMovement, WithoutThrottleItKeepsItsRotationAndDriftsByItsPushOnly) {
    machines.StartVehicle(vehicle);
    vehicle.SetMoveMode(Actor::ModeGround);
    vehicle.Place({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    const Quat before = vehicle.committedMotion.rotation;
    vehicle.direction = {1.0f, 0.0f, 0.0f};
    vehicle.speed = 5.0f;
    vehicle.pushVelocity = {0.0f, 2.0f, 0.0f};
    vehicle.UpdateMovement(StepMs);
    EXPECT_NEAR(vehicle.Position().x, 0.0f, 1e-5f);
    // The drift is three times the push velocity: 2 * 3 * 0.04 = 0.24 units.
    EXPECT_NEAR(vehicle.Position().y, 2.0f * 3.0f * Seconds, 1e-4f);
    const Quat after = vehicle.committedMotion.rotation;
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.z, before.z);
    EXPECT_FLOAT_EQ(after.w, before.w);
}

TEST_F(VehicleMovement, AFallMovesAtMostOneUnitPerStepEitherWay) {
    machines.StartVehicle(vehicle, "Air");
    vehicle.SetMoveMode(Actor::ModeGround);
    // From rest a step falls gravity * 0.04 * 0.04: 15 gives 0.024 units. With 1e4 it would be 16
    // units, which the cap cuts to 1; a negative gravity lifts the body and is capped at 1 unit
    // upward in the same way.
    struct Case {
        float gravity;
        float expectedDrop; // per step, from rest
    } cases[] = {{15.0f, 15.0f * Seconds * Seconds}, {1e4f, 1.0f}, {-1e6f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravity);
        // High enough that three steps of at most one unit each stay well clear of the ground at
        // 0.
        vehicle.Place({0.0f, 0.0f, 40.0f});
        vehicle.gravity = c.gravity;
        for (int step = 0; step < 3; ++step) {
            const float z = vehicle.Position().z;
            vehicle.UpdateMovement(StepMs);
            const float drop = z - vehicle.Position().z;
            EXPECT_LE(std::fabs(drop), 1.0f + 1e-4f);
            // Only the first step starts from rest and has a known drop; the later ones are held
            // to the cap alone.
            if (step == 0) {
                EXPECT_NEAR(drop, c.expectedDrop, 1e-4f);
            }
        }
    }
}

TEST_F(VehicleMovement, GravityThatWouldSinkTheBodyLeavesItWhereItWas) {
    GroundLevel floor{FlatGround(), Block(5.0f, 0.5f, 10.0f)};
    // Declared after its level, so it is destroyed, and its bodies removed, before that level
    // goes.
    TestVehicle low;
    machines.StartVehicle(low, "Air");
    // Half a unit above a block top, falling a full unit: the body would sink into the block.
    low.Place({0.0f, 0.0f, 1.0f});
    // A full unit down from z = 1 would end at 0, half a unit below the block's top at 0.5.
    low.gravity = 1e4f;
    // ApplyGravity is called here without UpdateMovement, so the step has to be opened by hand.
    // Its result is read from the pending motion, as nothing in this test commits the step.
    low.BeginMotionStep();
    EXPECT_TRUE(low.ApplyGravity());
    // The whole fall is dropped rather than shortened to end on the block: z is still 1 and not
    // 0.5.
    EXPECT_FLOAT_EQ(low.pendingMotion.position.z, 1.0f);
}

// Calls HandleSlope directly, so the vehicle needs no state machine here.
struct SlopeStall : ::testing::Test {
    GroundLevel level{FlatGround(0.0f, Solid, 30.0f), Slope45()};
    TestVehicle vehicle;

    SlopeStall() {
        // Sliding from 10 degrees, steep beyond 20: the 45-degree slope is too steep.
        vehicle.slideStartSlope = 1.0f - std::cos(10.0f * 0.017453292f);
        // Both limits are one minus the cosine of the slope angle: 10 degrees gives about 0.015
        // and 20 degrees about 0.060. The 45-degree slope has 1 - 0.707 = 0.293, well beyond both.
        vehicle.slideFullSlope = 1.0f - std::cos(20.0f * 0.017453292f);
        // The slope rises along +x with z = x, so the vehicle stands on its surface and faces
        // uphill.
        vehicle.Place({5.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f});
        vehicle.speed = 4.0f;
    }
    // HandleSlope changes the movement in place; working on a copy lets a test pass the same
    // wanted move again and again.
    Vec3 Step(const Vec3& wanted) {
        Vec3 v = wanted;
        vehicle.HandleSlope(v, StepMs);
        return v;
    }
};

// Each uphill step adds its 40 ms to the stall, so the limit of 1000 ms is reached at step 25.
// Before that the vehicle still gains ground, if only a little.
TEST_F(SlopeStall, PushingUphillStopsAfterASecondAndTurningDownhillKeepsTheStall) {
    const Vec3 uphill{0.2f, 0.0f, 0.2f};
    for (int step = 1; step <= 25; ++step) {
        const Vec3 v = Step(uphill);
        EXPECT_EQ(vehicle.slopeStallMs, std::min(step * StepMs, 1000));
        if (step < 25) {
            EXPECT_GT(v.x, 0.0f) << step;
        }
        if (step == 25) {
            EXPECT_FLOAT_EQ(Length(v), 0.0f);
            // The stall clears the vehicle's own speed as well, which the fixture set to 4, and
            // not just the movement of this step.
            EXPECT_FLOAT_EQ(vehicle.speed, 0.0f);
        }
    }
    // Downhill the slide goes on, the stall stays until the ground is gentle.
    const Vec3 v = Step({-0.2f, 0.0f, -0.2f});
    // The slide is added to the wanted move, so the vehicle goes down faster than it asked to.
    EXPECT_LT(v.x, -0.2f);
    EXPECT_EQ(vehicle.slopeStallMs, 1000);
    // Flat ground, beside the slope. The same move that stalled before now clears the stall time.
    vehicle.Place({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Step(uphill);
    EXPECT_EQ(vehicle.slopeStallMs, 0);
}

// A full-slide limit of 1 stands for a cosine of 0, a vertical wall, whose tangent has no finite
// value. The test makes sure that no such value reaches the movement.
TEST(SlopeStallLimits, AVerticalFullSlideLimitKeepsTheThresholdFinite) {
    // A 70-degree slope (z = 2.75 x), past half-way between the limits 0 and 1.
    CollisionWriter steep;
    // The quad rises 11 units over 4, so its normal has z = 4 / sqrt(4 * 4 + 11 * 11) = 0.342. One
    // minus that is 0.658, past the middle of the limits at 0.5.
    const uint16_t a = steep.AddVertex({0, -10, 0}), b = steep.AddVertex({4, -10, 11}),
                   c = steep.AddVertex({4, 10, 11}), d = steep.AddVertex({0, 10, 0});
    // The winding makes the normal point up and out of the slope: for a, b, c it is (4, 0, 11) x
    // (4, 20, 11) = (-220, 0, 80). Swapping two vertices would turn the face over.
    steep.AddTriangle(a, b, c, Solid);
    steep.AddTriangle(a, c, d, Solid);
    GroundLevel level{steep};
    TestVehicle vehicle;
    vehicle.slideStartSlope = 0.0f;
    vehicle.slideFullSlope = 1.0f;
    vehicle.Place({2.0f, 0.0f, 5.5f}, {1.0f, 0.0f, 0.0f});
    // Starts with one step's worth of stall, so that a reset to 0 and a further step can both be
    // told from no change.
    vehicle.slopeStallMs = 40;
    // Across the slope is not uphill: the stall keeps its time.
    Vec3 across{0.0f, 0.3f, 0.0f};
    vehicle.HandleSlope(across, StepMs);
    EXPECT_TRUE(std::isfinite(across.x) && std::isfinite(across.y) && std::isfinite(across.z));
    EXPECT_EQ(vehicle.slopeStallMs, 40);
    // Straight up the slope, 0.1 * 2.75 = 0.275; this step adds its 40 ms to the 40 already there.
    Vec3 up{0.1f, 0.0f, 0.275f};
    vehicle.HandleSlope(up, StepMs);
    EXPECT_EQ(vehicle.slopeStallMs, 80);
}

// Ridden, the share of the definition's gravity is (height - minZ) / minZ, at most 1: at height
// 4.5 with minZ 3 it is 0.5, at 3 it is 0 and the vehicle floats, at 0 it is -1 and the vehicle is
// lifted. Without a rider, or with minZ 0, gravity is whole.
TEST_F(VehicleMovement, HoveringGravityScalesWithTheHeightWhileRidden) {
    TestRider rider;
    machines.StartVehicle(vehicle);
    vehicle.SetMoveMode(Vehicle::ModeHovering);
    vehicle.def.gravity = 12.0f;
    struct Case {
        float minZ;
        float height;
        bool ridden;
        float share;
    } cases[] = {{3.0f, 3.0f, true, 0.0f},  {3.0f, 6.0f, true, 1.0f},  {3.0f, 4.5f, true, 0.5f},
                 {3.0f, 0.0f, true, -1.0f}, {3.0f, 9.0f, true, 1.0f},  {0.0f, 3.0f, true, 1.0f},
                 {0.0f, 0.0f, true, 1.0f},  {3.0f, 3.0f, false, 1.0f}, {3.0f, 0.0f, false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minZ << " " << c.height << " " << c.ridden);
        vehicle.def.minZ = c.minZ;
        vehicle.driverRider = c.ridden ? &rider : nullptr;
        // Cleared so that the value checked below must come from this step and not from the case
        // before.
        vehicle.gravity = 0.0f;
        vehicle.Place({0.0f, 0.0f, c.height});
        vehicle.UpdateMovement(StepMs);
        EXPECT_FLOAT_EQ(vehicle.gravity, c.share * 12.0f);
        // The rows with minZ 0 would divide by zero if the share were worked out for them too, and
        // the one at height 0 would give 0 / 0.
        EXPECT_TRUE(std::isfinite(vehicle.committedMotion.fallVelocity.z));
        EXPECT_TRUE(vehicle.currentState->Has(ActorStateDef::Airborne));
    }
    // The rider is a local and is destroyed before the fixture's vehicle, which must not keep a
    // pointer to it.
    vehicle.driverRider = nullptr;
}

// At height 0 the gravity is -12 and lifts the vehicle. The pull fades toward minZ = 3 and turns
// downward above it, so after 20 steps, 0.8 seconds, it must be off the ground but below 6, where
// gravity is whole again.
TEST_F(VehicleMovement, OnTheGroundTheRiddenHoverLiftsOff) {
    TestRider rider;
    machines.StartVehicle(vehicle);
    vehicle.SetMoveMode(Vehicle::ModeHovering);
    vehicle.def.gravity = 12.0f;
    vehicle.def.minZ = 3.0f;
    vehicle.driverRider = &rider;
    vehicle.Place({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 20; ++i) vehicle.UpdateMovement(StepMs);
    EXPECT_GT(vehicle.Position().z, 0.5f);
    EXPECT_LT(vehicle.Position().z, 6.0f);
    vehicle.driverRider = nullptr;
}

// Steps of 1 ms keep the turn of one step at about 3 * 360 / 1000 = 1.08 degrees, far below the
// half turn beyond which the angle could not be unwrapped.
TEST_F(VehicleMovement, TheDodgeRollTurnsThreeTimesInASecond) {
    machines.StartVehicle(vehicle);
    vehicle.SetMoveMode(Vehicle::ModeRolling);
    float turns[2] = {};
    for (const int32_t bits : {0, 8}) {
        SCOPED_TRACE(bits);
        vehicle.Place({0.0f, 0.0f, 0.0f});
        vehicle.lean = Quat{};
        vehicle.inputBits = bits;
        vehicle.rollTimer = 1000;
        // The roll angle about the forward axis (-y), unwrapped over the steps.
        float turned = 0.0f, last = 0.0f;
        int steps = 0;
        // The second condition ends the loop if the timer never runs out; the check on steps then
        // fails instead of the test hanging.
        while (vehicle.rollTimer > 0 && steps < 2000) {
            vehicle.UpdateMovement(1);
            const Vec3 up = Rotate(vehicle.lean, Vec3{0.0f, 0.0f, 1.0f});
            const float angle = std::atan2(up.x, up.z);
            // The remainder brings a jump from +pi to -pi back to the small step it really was.
            // The first pass only sets last, so the sum misses one step, 0.003 of a turn, which
            // the tolerance covers.
            if (steps > 0) turned += std::remainder(angle - last, TwoPi);
            last = angle;
            ++steps;
        }
        EXPECT_EQ(steps, 1000);
        EXPECT_NEAR(std::fabs(turned) / TwoPi, 3.0f, 0.02f);
        turns[bits ? 1 : 0] = turned;
    }
    // Bit 8 rolls the other way.
    EXPECT_LT(turns[0] * turns[1], 0.0f);
}

TEST_F(VehicleMovement, ATiltingVehicleStepsOffALedgeIntoItsFallState) {
    GroundLevel ledge{FlatGround(), Block(0.0f, 0.2f, 10.0f)};
    TestVehicle driven;
    machines.StartVehicle(driven);
    driven.SetMoveMode(Vehicle::ModeTilting);
    // On the block's top, just behind its face toward +y, driving off it (+y).
    driven.Place({0.0f, -0.05f, 0.2f}, {0.0f, 1.0f, 0.0f});
    // A whole step at this speed is 5 * 0.04 = 0.2 units, enough to go from y = -0.05 to about
    // 0.15, beyond the ledge.
    driven.speed = 5.0f;
    driven.UpdateMovement(StepMs);
    EXPECT_GT(driven.Position().y, 0.1f);
    // The height is still that of the block: this step changes the state to the fall, the drop
    // itself comes later.
    EXPECT_NEAR(driven.Position().z, 0.2f, 1e-3f);
    EXPECT_STREQ(driven.StateName(), "Fall");
}

// A flyer ignores the gravity set here, and with no steer and no speed on its axes it hangs still.
TEST_F(VehicleMovement, AFlyerMovesOnItsAxesWithoutGravity) {
    machines.StartVehicle(vehicle);
    vehicle.SetMoveMode(Vehicle::ModeFlying);
    vehicle.Place({0.0f, 0.0f, 20.0f});
    vehicle.gravity = 50.0f;
    vehicle.UpdateMovement(StepMs);
    EXPECT_FLOAT_EQ(vehicle.Position().z, 20.0f);
    vehicle.flySteer[2] = 1.0f;
    vehicle.flySpeed[2] = 5.0f;
    vehicle.UpdateMovement(StepMs);
    // Steer times speed times the step, 1 * 5 * 0.04 = 0.2 units. Only the distance is checked,
    // not which way this axis points.
    EXPECT_NEAR(Length(Sub(vehicle.Position(), Vec3{0.0f, 0.0f, 20.0f})), 5.0f * Seconds, 1e-4f);
    // Full steer at top speed banks the flyer by 30 degrees about its forward axis.
    vehicle.maxSpeed = 4.0f;
    // The bank grows with steer and with speed against top speed; 1 * 4 / 4 = 1 gives the full 30
    // degrees, 0.5236 radians.
    vehicle.flySteer[0] = 1.0f;
    vehicle.flySpeed[0] = 4.0f;
    vehicle.UpdateMovement(StepMs);
    const Vec3 up = Rotate(vehicle.committedMotion.rotation, Vec3{0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(std::acos(up.z), 0.5235988f, 1e-3f);
    // A top speed of 0 gives no bank (and no NaN).
    vehicle.maxSpeed = 0.0f;
    vehicle.UpdateMovement(StepMs);
    EXPECT_NEAR(Rotate(vehicle.committedMotion.rotation, Vec3{0.0f, 0.0f, 1.0f}).z, 1.0f, 1e-4f);
}

// ComputeLean compares direction with previousDirection, so the two are set by hand to make a
// slight turn to either side.
TEST_F(VehicleMovement, LeanBanksIntoATurnAndRelaxesWhenStraight) {
    vehicle.Place({0.0f, 0.0f, 0.0f});
    float banks[2] = {};
    for (const int side : {0, 1}) {
        vehicle.lean = Quat{};
        vehicle.previousDirection = {0.0f, -1.0f, 0.0f};
        vehicle.direction = {side ? -0.1f : 0.1f, -1.0f, 0.0f};
        const Vec3 up = Rotate(vehicle.ComputeLean(StepMs), Vec3{0.0f, 0.0f, 1.0f});
        EXPECT_GT(std::fabs(up.x), 0.01f);
        EXPECT_NEAR(up.y, 0.0f, 1e-5f); // about the forward axis only
        banks[side] = up.x;
    }
    // Either turn banks to its own side.
    EXPECT_LT(banks[0] * banks[1], 0.0f);
    // With equal directions there is no turn left, and the lean can only relax.
    vehicle.previousDirection = vehicle.direction;
    const float before = vehicle.lean.w;
    vehicle.ComputeLean(500);
    // For a rotation w is the cosine of half its angle, so a larger w means a smaller bank and 1
    // means upright.
    EXPECT_GT(vehicle.lean.w, before);
    vehicle.ResetLean();
    EXPECT_FLOAT_EQ(vehicle.lean.w, 1.0f);
}

// The heading is turned by the tilt at 10 and 40 degrees but left level at 60, so the limit lies
// between those two. The length must stay 1, as a correction that stretched the heading would
// change the speed.
TEST_F(VehicleMovement, PitchCorrectionFollowsOnlySmallTilts) {
    struct Case {
        float degrees;
        bool turns;
    } cases[] = {{0.0f, false}, {10.0f, true}, {40.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float a = c.degrees * 0.017453292f;
        // A tilt about the side (x) axis by -a.
        QuaternionFromEuler(vehicle.tilt, 0.0f, a, 0.0f);
        Vec3 v{0.0f, -1.0f, 0.0f};
        vehicle.CorrectPitch(v);
        EXPECT_NEAR(Length(v), 1.0f, 1e-5f);
        if (c.turns) {
            // Either sign will do; at 40 degrees the heading's z must be sin 40 = 0.643.
            EXPECT_NEAR(std::fabs(v.z), std::sin(a), 1e-4f);
        } else {
            EXPECT_NEAR(v.z, 0.0f, 1e-5f);
        }
    }
}

TEST_F(VehicleMovement, GroundTiltFollowsTheGroundNearItAndLevelsFarAbove) {
    GroundLevel slope{Slope45()};
    TestVehicle onSlope;
    onSlope.Place({5.0f, 0.0f, 5.0f});
    onSlope.BeginMotionStep();
    const Quat t = onSlope.ComputeGroundTilt();
    EXPECT_LT(t.w, 1.0f);
    // Within a unit of the ground it goes a tenth of the way to the ground's tilt.
    Quat expected;
    // The target is known only after the call that sets it. From no tilt, a tenth of the way to 45
    // degrees is 4.5 degrees.
    QuaternionSlerp(expected, Quat{}, onSlope.tiltTarget, 0.1f);
    EXPECT_NEAR(t.x, expected.x, 1e-5f);
    EXPECT_NEAR(t.y, expected.y, 1e-5f);
    // More than 100 units up it levels out by an eighth a step.
    onSlope.pendingMotion.position.z += 200.0f;
    // Taken before the second call, as the levelling starts from the tilt that the first one left.
    const Quat before = onSlope.tilt;
    const Quat level = onSlope.ComputeGroundTilt();
    EXPECT_FLOAT_EQ(onSlope.tiltTarget.w, 1.0f);
    EXPECT_NEAR(level.w, before.w + (1.0f - before.w) * 0.125f, 1e-3f);
}

// --- The horse -------------------------------------------------------------------------------

struct HorseMovement : VehicleMovement {
    // Runs after the base fixture is built. Each horse test thus starts in "Drive", facing -y,
    // with a turn controller to receive the blend.
    HorseMovement() {
        machines.StartVehicle(vehicle);
        vehicle.SetMoveMode(Vehicle::ModeHorse);
        vehicle.directionInterpolation = 5.0f;
        vehicle.Place({0.0f, 0.0f, 0.0f});
        vehicle.turnController = std::make_shared<VehicleTurnController>();
    }
    // The turn blend looks its animations up in the cache, which remembers missing names.
    ~HorseMovement() override { AnimationCache::Destroy(); }
    // 0 while the horse keeps its first heading of -y, positive once it has begun to turn toward
    // +x.
    float ForwardX() const { return Forward(vehicle.committedMotion.rotation).x; }
};

// A horse with a gait may turn in "Drive" but not in "Air". On the spot it needs the state's
// turning window, open once the time has reached rangeStart, 30 here. The row with time 10 after
// 90 is an animation that has looped: it has passed the start and still turns.
TEST_F(HorseMovement, TurnsWhileMovingOrInsideTheTurningWindow) {
    struct Case {
        const char* state;
        int32_t gait;
        bool window;
        int32_t time, previousTime;
        bool turns;
    } cases[] = {
        {"Drive", 0, false, 0, 0, false},  {"Drive", 1, false, 0, 0, true},
        {"Turn", 0, false, 50, 40, false}, {"Turn", 0, true, 50, 40, true},
        {"Turn", 0, true, 10, 90, true},   {"Air", 2, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " gait " << c.gait << " window " << c.window);
        vehicle.SetStateByLabel(PooledString(c.state));
        vehicle.currentState->turningWindow = c.window;
        vehicle.currentState->rangeStart = 30;
        vehicle.Place({0.0f, 0.0f, 0.0f});
        vehicle.direction = {1.0f, 0.0f, 0.0f};
        vehicle.gait = c.gait;
        vehicle.player.time = c.time;
        vehicle.player.previousTime = c.previousTime;
        vehicle.UpdateMovement(StepMs);
        EXPECT_EQ(ForwardX() > 0.01f, c.turns) << ForwardX();
        // The flag belongs to the state and not to the vehicle, so it is cleared before the next
        // case changes the state.
        vehicle.currentState->turningWindow = false;
    }
}

// Time 20 lies before rangeStart and must not turn the horse; time 30, equal to it, already does.
TEST_F(HorseMovement, TheTurningWindowOpensAtTheStateFirstFrame) {
    vehicle.SetStateByLabel(PooledString("Turn"));
    vehicle.currentState->turningWindow = true;
    vehicle.currentState->rangeStart = 30;
    vehicle.direction = {1.0f, 0.0f, 0.0f};
    vehicle.player.previousTime = 0;
    vehicle.player.time = 20;
    vehicle.UpdateMovement(StepMs);
    EXPECT_NEAR(ForwardX(), 0.0f, 1e-5f);
    vehicle.player.time = 30;
    vehicle.UpdateMovement(StepMs);
    EXPECT_GT(ForwardX(), 0.01f);
    vehicle.currentState->turningWindow = false;
}

TEST_F(HorseMovement, RunsAlongItsForwardAxis) {
    vehicle.speed = 5.0f;
    vehicle.UpdateMovement(StepMs);
    EXPECT_NEAR(vehicle.Position().y, -5.0f * Seconds, 1e-4f);
    EXPECT_NEAR(vehicle.Position().x, 0.0f, 1e-5f);
}

TEST_F(HorseMovement, TheTurnBlendGrowsTowardTheTurnAndFadesInStatesWithoutTurns) {
    TestDriver rider;
    machines.StartDriver(rider);
    rider.aimController = std::make_shared<BoneAimController>(&rider);
    // Set before the change to "Gallop", so that the rider is taken along into the state with its
    // own turning animations.
    vehicle.driver = &rider;
    vehicle.SetStateByLabel(PooledString("Gallop"));
    vehicle.gait = 3;
    // Headings 45 degrees to either side of the horse's.
    float blends[2] = {};
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        // All three are cleared so that the second side does not start from the blend of the
        // first.
        vehicle.turnBlend = vehicle.appliedTurnBlend = vehicle.turnBlendSmoothing = 0.0f;
        float last = 0.0f;
        for (int i = 0; i < 4; ++i) {
            // Puts the horse back to its first heading each time; otherwise it would turn toward
            // the direction and the angle of 45 degrees would shrink from step to step.
            vehicle.Place({0.0f, 0.0f, 0.0f});
            vehicle.direction = {side, -1.0f, 0.0f};
            Vec3Normalize(vehicle.direction);
            vehicle.UpdateMovement(StepMs);
            EXPECT_GT(std::fabs(vehicle.turnBlend), std::fabs(last));
            // The smoothing value starts at 0 as well and limits the blend, which is why the blend
            // grows over several steps instead of jumping to its full size.
            EXPECT_LE(std::fabs(vehicle.turnBlend), vehicle.turnBlendSmoothing + 1e-6f);
            last = vehicle.turnBlend;
        }
        blends[side > 0.0f ? 0 : 1] = last;
        EXPECT_FLOAT_EQ(vehicle.appliedTurnBlend, last);
        // The sign of the blend tells the side; the weights of horse and rider are its size, and
        // the same for both.
        EXPECT_FLOAT_EQ(vehicle.turnController->GetWeight(), std::fabs(last));
        EXPECT_FLOAT_EQ(rider.aimController->blendWeight, std::fabs(last));
    }
    EXPECT_LT(blends[0] * blends[1], 0.0f);
    // Straight ahead it fades by a tenth a step.
    vehicle.Place({0.0f, 0.0f, 0.0f});
    vehicle.direction = {0.0f, -1.0f, 0.0f};
    const float before = vehicle.turnBlend;
    vehicle.UpdateMovement(StepMs);
    EXPECT_NEAR(vehicle.turnBlend, 0.9f * before, 1e-6f);
    // A state without turning animations drops it at once.
    vehicle.SetStateByLabel(PooledString("Drive"));
    // One step is enough here: the blend goes to 0 at once, not to 0.9 of its value as in
    // "Gallop".
    vehicle.UpdateMovement(StepMs);
    EXPECT_FLOAT_EQ(vehicle.turnBlend, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.appliedTurnBlend, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.turnController->GetWeight(), 0.0f);
    vehicle.driver = nullptr;
}

TEST_F(HorseMovement, TheTurnLayersOfHorseAndRiderPlayTheSideTurnedTo) {
    std::shared_ptr<CountingFileSource> files = CountingFileSource::Install();
    AnimationDescription turn;
    turn.nodes = {HeldNode("Bip01_Spine", {}, Quat{}, 500)};
    for (const char* name : {"gallop_right", "gallop_left", "sit_right", "sit_left"})
        files->Add(name, WriteAnimation(turn));
    AnimationCache& cache = *AnimationCache::GetInstance();
    // The checks below compare pointers, so they rely on the cache giving the same object for the
    // same name.
    auto named = [&cache](const char* name) -> AnimationSource* {
        return cache.GetAnimation(PooledString(name));
    };
    TestDriver rider;
    machines.StartDriver(rider);
    rider.aimController = std::make_shared<BoneAimController>(&rider);
    vehicle.driver = &rider;
    vehicle.SetStateByLabel(PooledString("Gallop"));
    // The rider's turning animations are read from this state, so the rest of the test makes no
    // sense without it.
    ASSERT_STREQ(rider.StateName(), "SitGallop");
    vehicle.gait = 3;
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        for (int i = 0; i < 4; ++i) {
            vehicle.Place({0.0f, 0.0f, 0.0f});
            vehicle.direction = {side, -1.0f, 0.0f};
            Vec3Normalize(vehicle.direction);
            vehicle.UpdateMovement(StepMs);
        }
        // The side is read from the sign of the blend, with 0 counted as right.
        const bool right = vehicle.turnBlend >= 0.0f;
        EXPECT_EQ(vehicle.turnController->blendAnimation,
                  named(right ? "gallop_right" : "gallop_left"));
        EXPECT_EQ(rider.aimController->blendAnimation, named(right ? "sit_right" : "sit_left"));
        EXPECT_TRUE(vehicle.turnController->blendActive);
    }
    // Straight ahead the blend fades below a hundredth: both play their own animation again.
    for (int i = 0; i < 60; ++i) {
        // At a tenth a step even a blend of 1 is down to about 0.9^60 = 0.0018 by the end, well
        // under a hundredth.
        vehicle.Place({0.0f, 0.0f, 0.0f});
        vehicle.direction = {0.0f, -1.0f, 0.0f};
        vehicle.UpdateMovement(StepMs);
    }
    EXPECT_LE(std::fabs(vehicle.turnBlend), 0.01f);
    EXPECT_EQ(vehicle.turnController->blendAnimation, nullptr);
    EXPECT_EQ(rider.aimController->blendAnimation, nullptr);
    vehicle.driver = nullptr;
    // The cached animations go first, then the file system that served them, so the next test
    // finds neither.
    AnimationCache::Destroy();
    FileSystem::DestroyInstance();
}

// --- The push --------------------------------------------------------------------------------

TEST_F(VehicleMovement, VehiclesPushEachOtherByTheirMasses) {
    // The vehicle's push is a / ownMass, the other's is -a / 4 / otherMass: with a mass of 4 that
    // is -0.0625 a. It takes one of the two moving, and a mass of 0 on either side stops the push
    // for both, which also avoids dividing by it.
    TestVehicle other;
    const float r = vehicle.capsuleBody->radius + 0.1f;
    struct Case {
        float ownMass, otherMass, ownSpeed, otherSpeed;
        float ownShare;   // of the contact push a, along +x
        float otherShare; // of the same sum, along +x
    } cases[] = {
        {1.0f, 1.0f, 2.0f, 0.0f, 1.0f, -0.25f}, {1.0f, 1.0f, 0.0f, 2.0f, 1.0f, -0.25f},
        {2.0f, 1.0f, 2.0f, 0.0f, 0.5f, -0.25f}, {1.0f, 4.0f, 2.0f, 0.0f, 1.0f, -0.0625f},
        {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},   {0.0f, 1.0f, 2.0f, 2.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownMass << " " << c.otherMass << " " << c.ownSpeed
                                        << " " << c.otherSpeed);
        vehicle.def.mass = c.ownMass;
        other.def.mass = c.otherMass;
        vehicle.speed = c.ownSpeed;
        other.speed = c.otherSpeed;
        // Half the contact range, so the two overlap; dist / (2 * r) below is then 0.25 whatever
        // the radius.
        const float dist = 0.5f * r;
        vehicle.Place({dist, 0.0f, 0.0f});
        other.Place({0.0f, 0.0f, 0.0f});
        vehicle.pushVelocity = other.pushVelocity = {};
        // Only this vehicle is updated, yet both must have their push afterwards.
        vehicle.UpdatePush(StepMs);
        const float a = r - dist / (2.0f * r);
        EXPECT_NEAR(vehicle.pushVelocity.x, c.ownShare * a, 1e-5f);
        EXPECT_NEAR(other.pushVelocity.x, c.otherShare * a, 1e-5f);
    }
}

// With no other vehicle near, only the decay is left. The step of 200 ms is there because a long
// step could take off more than the push has and send it backwards.
TEST_F(VehicleMovement, ThePushDecaysWithoutTurningRound) {
    for (const int32_t ms : {40, 200}) {
        vehicle.pushVelocity = {1.0f, 0.0f, 0.0f};
        vehicle.UpdatePush(ms);
        EXPECT_GE(vehicle.pushVelocity.x, 0.0f) << ms;
        EXPECT_LT(vehicle.pushVelocity.x, 1.0f) << ms;
    }
    // A push this small is set to exactly 0, even by a step of 1 ms, instead of fading on for
    // ever.
    vehicle.pushVelocity = {0.03f, 0.0f, 0.0f};
    vehicle.UpdatePush(1);
    EXPECT_FLOAT_EQ(vehicle.pushVelocity.x, 0.0f);
}

// --- The driver ------------------------------------------------------------------------------

TEST_F(VehicleMovement, TheDriverTakesTheVehiclesDriveState) {
    TestDriver rider;
    machines.StartVehicle(vehicle);
    machines.StartDriver(rider, "SitLevel");
    vehicle.driver = &rider;
    vehicle.player.time = 70;
    // The driver's state is found by the drive action: "Air" and "SitAir" both have action 3.
    vehicle.SetStateByLabel(PooledString("Air"));
    EXPECT_STREQ(rider.StateName(), "SitAir");
    // The driver's own actions hold unless forced.
    rider.SetStateByLabel(PooledString("SitOwn"));
    vehicle.SetStateByLabel(PooledString("Gallop"));
    EXPECT_STREQ(rider.StateName(), "SitOwn");
    vehicle.player.time = 70;
    // Forced, the driver leaves even its own action for the state that matches the vehicle's, and
    // takes over the animation time so that both play in step.
    vehicle.SyncDriverState(true);
    EXPECT_STREQ(rider.StateName(), "SitGallop");
    EXPECT_EQ(rider.player.time, 70);
    // Both in the shared actions: nothing changes.
    rider.SetStateByLabel(PooledString("SitOther"));
    // The vehicle's action is 33 and the driver's 34. "SitShared" would match exactly, but the
    // driver stays where it is.
    vehicle.SetStateByLabel(PooledString("Shared"));
    EXPECT_STREQ(rider.StateName(), "SitOther");
    // A dying driver is left alone.
    rider.dying = true;
    // "Drive" would otherwise put the driver into "Sit", both having action 1.
    vehicle.SetStateByLabel(PooledString("Drive"));
    EXPECT_STREQ(rider.StateName(), "SitOther");
    rider.dying = false;
    vehicle.driver = nullptr;
}

TEST_F(VehicleMovement, TheHoveringDriverLeansIntoTurns) {
    TestDriver rider;
    machines.StartVehicle(vehicle);
    machines.StartDriver(rider, "Sit");
    vehicle.SetMoveMode(Vehicle::ModeHovering);
    vehicle.driver = &rider;
    // Facing -y with z up, +x is on the left, so a turn of 0.1 asks for the left lean. Without a
    // turn the requests decide: accelerating, braking, or neither, which gives the level seat.
    struct Case {
        float turn;
        bool accelerate, brake;
        const char* state;
    } cases[] = {{0.1f, false, false, "SitLeft"},
                 {-0.1f, false, false, "SitRight"},
                 {0.0f, true, false, "Sit"},
                 {0.0f, false, true, "SitBrake"},
                 {0.0f, false, false, "SitLevel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        vehicle.Place({0.0f, 0.0f, 1.0f});
        // Place makes both directions equal, so the turn has to be set up after it.
        vehicle.previousDirection = {0.0f, -1.0f, 0.0f};
        vehicle.direction = {c.turn, -1.0f, 0.0f};
        vehicle.accelerateRequest = c.accelerate;
        vehicle.brakeRequest = c.brake;
        vehicle.UpdateMovement(StepMs);
        EXPECT_STREQ(rider.StateName(), c.state);
    }
    vehicle.driver = nullptr;
}

} // namespace
