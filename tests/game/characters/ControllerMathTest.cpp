// The controller's small routines: the yaw clamp, the quaternion helpers, the stick's rotation,
// the damage indicators' directions, the gauge colour, busy states, key releases, the
// tutorial-once rule and the promotion's host codes.
#include "game/characters/ControllerMath.h"

#include "game/characters/actor/ActorStateDef.h"
#include "gui/AnimatedGauge.h"
#include "gui/InputState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float Degree = std::numbers::pi_v<float> / 180.0f;

// Takes degrees in the order roll, pitch, yaw, matching x, y and z of the angles QuaternionToEuler
// gives back.
Quat Euler(float rollDeg, float pitchDeg, float yawDeg) {
    Quat q;
    QuaternionFromEuler(q, rollDeg * Degree, pitchDeg * Degree, yawDeg * Degree);
    return q;
}

// The yaw of a rotation in degrees, in [0, 360).
float YawDeg(const Quat& q) {
    Vec3 e;
    QuaternionToEuler(q, e);
    return e.z / Degree;
}

// A character faces -y when unrotated, so the identity gives (0, -1, 0) and a quarter turn of yaw
// gives (1, 0, 0).
Vec3 Forward(const Quat& q) {
    Vec3 out;
    QuaternionRotateVector(out, q, Vec3{0.0f, -1.0f, 0.0f});
    return out;
}

// A yaw is kept if it lies inside the range after whole turns are added or taken away, and the
// result then holds the original yaw, not the shifted one. Otherwise the distances to both bounds
// are measured around the circle, and a tie goes to the top.
TEST(ControllerMathTest, TheYawClampKeepsAYawWhoseTurnFitsAndTakesTheNearerBoundElse) {
    const struct {
        float yaw, minYaw, maxYaw, expected;
    } cases[] = {
        {350.0f, -30.0f, 30.0f, 350.0f}, // the shift -10 lies inside
        {200.0f, 0.0f, 90.0f, 90.0f},    // 110 above the top, 160 below the bottom
        {300.0f, 0.0f, 90.0f, 0.0f},     // 210 above, 60 below
        {45.0f, 0.0f, 90.0f, 45.0f},      {225.0f, 0.0f, 90.0f, 90.0f}, // 135 either way: the top
        {100.0f, 120.0f, 470.0f, 100.0f},                               // its shift 460 is inside
        {100.0f, 120.0f, 400.0f, 120.0f},                               // 60 above, 20 below
    };
    for (const auto& k : cases) {
        const Quat q = Euler(0.0f, 10.0f, k.yaw);
        const Quat out = ClampYawToRange(q, k.minYaw * Degree, k.maxYaw * Degree);
        // The remainder brings the difference into -180..180, so a result of 359.999 still matches
        // an expected 0.
        EXPECT_NEAR(std::remainder(YawDeg(out) - k.expected, 360.0f), 0.0f, 1e-2f) << k.yaw;
        // With no roll to drop, a kept yaw must give back exactly the same components, hence
        // EXPECT_EQ instead of a tolerance.
        if (k.expected == k.yaw) {
            EXPECT_EQ(out.x, q.x) << "kept as it was: " << k.yaw;
            EXPECT_EQ(out.w, q.w);
        }
    }
}

// The yaw of 40 already lies inside 0..90, so the roll goes even when nothing needs clamping.
// ClampRotationYaw differs here: it keeps the roll.
TEST(ControllerMathTest, TheYawClampDropsTheRollAndKeepsThePitch) {
    const Quat out = ClampYawToRange(Euler(20.0f, 15.0f, 40.0f), 0.0f, 90.0f * Degree);
    Vec3 e;
    QuaternionToEuler(out, e);
    EXPECT_NEAR(std::remainder(e.x, 2.0f * std::numbers::pi_v<float>), 0.0f, 1e-4f);
    EXPECT_NEAR(e.y / Degree, 15.0f, 1e-2f);
    EXPECT_NEAR(e.z / Degree, 40.0f, 1e-2f);
}

// The unit case has 0.36 + 0.64 = 1 and must come back bit for bit; the second has length 2 and is
// halved. A zero quaternion has no direction to scale to and stays zero, where a division by its
// length would give NaN.
TEST(ControllerMathTest, NormalizingLeavesAUnitQuaternionAloneAndScalesOthers) {
    Quat unit{0.0f, 0.0f, 0.6f, 0.8f};
    Quat copy = unit;
    NormalizeQuaternion(copy);
    EXPECT_EQ(copy.z, unit.z);
    EXPECT_EQ(copy.w, unit.w);
    Quat twice{0.0f, 0.0f, 1.2f, 1.6f};
    NormalizeQuaternion(twice);
    EXPECT_FLOAT_EQ(twice.z, 0.6f);
    EXPECT_FLOAT_EQ(twice.w, 0.8f);
    Quat zero{0.0f, 0.0f, 0.0f, 0.0f};
    NormalizeQuaternion(zero);
    EXPECT_EQ(zero.w, 0.0f) << "no division by zero";
}

// For 90 degrees the half angle is 45, so z is -sin 45 and w is cos 45. The Euler helpers use the
// same sign, which lets rotations from both sources be mixed.
TEST(ControllerMathTest, TheInverseAxisAngleNegatesTheSineHalf) {
    const Quat q = AxisAngleInverse({0.0f, 0.0f, 1.0f}, 90.0f * Degree);
    EXPECT_NEAR(q.z, -0.70710678f, 1e-6f);
    EXPECT_NEAR(q.w, 0.70710678f, 1e-6f);
    EXPECT_EQ(q.x, 0.0f);
    // The same turn as the Euler rotation about z of that angle.
    const Quat e = Euler(0.0f, 0.0f, 90.0f);
    EXPECT_NEAR(q.z, e.z, 1e-6f);
    EXPECT_NEAR(q.w, e.w, 1e-6f);
}

// The resulting yaw is camera yaw plus stick angle less 90 degrees: 30 + 240 - 90 = 180 turns the
// forward vector from -y to +y.
TEST(ControllerMathTest, ThePadRotationFacesWhereTheStickPoints) {
    // Camera yaw and stick angle together a quarter turn: the rotation stays the identity, facing
    // -y; a further quarter turns it to face +x.
    const struct {
        float cameraYaw, stick;
        Vec3 forward;
    } cases[] = {{0.0f, 90.0f, {0.0f, -1.0f, 0.0f}},
                 {90.0f, 90.0f, {1.0f, 0.0f, 0.0f}},
                 {30.0f, 240.0f, {0.0f, 1.0f, 0.0f}}};
    for (const auto& k : cases) {
        const Vec3 f = Forward(YawFromPad(k.cameraYaw * Degree, k.stick * Degree));
        EXPECT_NEAR(f.x, k.forward.x, 1e-4f) << k.cameraYaw << " " << k.stick;
        EXPECT_NEAR(f.y, k.forward.y, 1e-4f);
        EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    }
}

// The offset from the player is measured along the camera's forward and right, flattened to the
// ground and brought to unit length. For the point (12, 12) the offset is 2 along each, a tie that
// goes to Front; with the raw vectors it would be 4 ahead against 6 aside and wrongly read as
// Right.
TEST(ControllerMathTest, HitDirectionsAreSeenByTheCameraAndDiagonalsAreFrontOrBack) {
    const Vec3 player{10.0f, 10.0f, 0.0f};
    const Vec3 forward{0.0f, 2.0f, 0.5f}; // the height and length do not matter
    const Vec3 right{3.0f, 0.0f, 0.0f};
    const struct {
        Vec3 point;
        HitDirection expected;
    } cases[] = {
        {{10.0f, 15.0f, 9.0f}, HitDirection::Front}, {{10.0f, 5.0f, 0.0f}, HitDirection::Back},
        {{14.0f, 11.0f, 0.0f}, HitDirection::Right}, {{6.0f, 9.0f, 0.0f}, HitDirection::Left},
        {{12.0f, 12.0f, 0.0f}, HitDirection::Front}, {{8.0f, 8.0f, 0.0f}, HitDirection::Back},
        {{10.0f, 10.0f, 4.0f}, HitDirection::Back}, // on the player: no direction, a = 0
    };
    for (const auto& k : cases)
        EXPECT_EQ(ClassifyDirection(k.point, player, forward, right), k.expected)
            << k.point.x << "," << k.point.y;
}

// With this camera the sides swap against the test above: the offset (-3, -3) is 3 ahead and 3 to
// the right, so the tie gives Front, and (3, 3) is -3 on both, so Back. A zero offset is not
// ahead, which leaves Back.
TEST(ControllerMathTest, HitDirectionsOfACameraLookingAlongMinusY) {
    // The camera looks along -y with its right along -x (the world's forward convention).
    const struct {
        float dx, dy;
        HitDirection expected;
    } cases[] = {
        {0, -5, HitDirection::Front}, {0, 5, HitDirection::Back},    {-5, 0, HitDirection::Right},
        {5, 0, HitDirection::Left},   {-3, -3, HitDirection::Front}, // exact diagonal: front
        {3, 3, HitDirection::Back},                                  // and back, not left
        {0, 0, HitDirection::Back}, // on top of the player: neither ahead nor aside
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyDirection({c.dx, c.dy, 0.0f}, {}, {0, -2, 0}, {-1, 0, 0}), c.expected)
            << c.dx << " " << c.dy;
}

// The bytes are alpha, red, green, blue from the top, with alpha fixed at 7f. Each part is clamped
// to 0..1, scaled by 255 and cut off: 0.5 gives 127 (7f), 0.999 gives 254 (fe) and 0.004 gives 1.
// NaN counts as 0 and has to be caught before the conversion, since turning NaN into an integer is
// undefined.
TEST(ControllerMathTest, GaugeColoursAreClampedBytesOverHalfTransparentBlack) {
    AnimatedGauge gauge;
    SetGaugeColour(gauge, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(gauge.fillColour, 0x7fff7f00u);
    SetGaugeColour(gauge, 2.0f, -1.0f, std::nanf(""));
    EXPECT_EQ(gauge.fillColour, 0x7fff0000u);
    SetGaugeColour(gauge, 0.999f, 0.004f, 1.0f);
    EXPECT_EQ(gauge.fillColour, 0x7ffe01ffu) << "truncated";
}

// The Drive cases sit on both sides of each limit: 44 and 46 are busy, 43 and 47 are not. Action
// 45 under Navigation shows that the number counts only together with the Drive type.
TEST(ControllerMathTest, BusyStatesAreUncontrolledHurtAndThreeDrivingActions) {
    const struct {
        int16_t type, action;
        bool busy;
    } cases[] = {{ActorStateDef::Uncontrolled, 0, true}, {ActorStateDef::Hurt, 3, true},
                 {ActorStateDef::Drive, 44, true},       {ActorStateDef::Drive, 46, true},
                 {ActorStateDef::Drive, 43, false},      {ActorStateDef::Drive, 47, false},
                 {ActorStateDef::Navigation, 45, false}, {ActorStateDef::Stance, 0, false}};
    for (const auto& k : cases) {
        ActorStateDef state{nullptr, 0};
        state.stateType = k.type;
        state.action = k.action;
        EXPECT_EQ(IsBusyState(state), k.busy) << k.type << " " << k.action;
    }
}

TEST(ControllerMathTest, AQueuedReleaseIsReportedByTheNextUpdate) {
    InputState input;
    input.SetKeyDown(5);
    // The key counts as down only after an update, so this one must come before the release is
    // queued. The release in turn shows after the second update.
    input.Update();
    ASSERT_TRUE(input.IsKeyDown(5));
    EXPECT_TRUE(QueueKeyRelease(input, 5));
    input.Update();
    EXPECT_TRUE(input.WasReleased(5));
    for (int32_t key : {-1, 64, 1000}) EXPECT_FALSE(QueueKeyRelease(input, key)) << key;
}

// Tutorial n is bit n of a 32-bit word, so -1 and 32 have no bit and are never new; shifting by
// them would be undefined. Tutorial 1 is new in tutorial mode even with its bit set, while
// tutorial 2 is not.
TEST(ControllerMathTest, ATutorialIsNewUntilItsBitIsSetExceptTheFirstInTutorialMode) {
    const struct {
        uint32_t bits;
        bool mode;
        int32_t n;
        bool fresh;
    } cases[] = {{0u, false, 3, true},     {1u << 3, false, 3, false}, {1u << 1, false, 1, false},
                 {1u << 1, true, 1, true}, {1u << 2, true, 2, false},  {0u, false, 32, false},
                 {0u, false, -1, false}};
    for (const auto& k : cases)
        EXPECT_EQ(IsTutorialNew(k.bits, k.mode, k.n), k.fresh) << k.bits << " " << k.n;
}

TEST(ControllerMathTest, ThePromotionTakesTheHostsCodeOfTheLanguage) {
    const int32_t codes[] = {0, 1, 2, 3, 4, 8, 5, 7, 6, 9};
    for (int32_t language = 0; language < 10; ++language)
        EXPECT_EQ(PromotionHostCode(language), codes[language]) << language;
    EXPECT_EQ(PromotionHostCode(10), 0);
    EXPECT_EQ(PromotionHostCode(-1), 0);
}

} // namespace
