/*
 * Steps camera controllers by hand and checks the state they leave: target position, blend timer,
 * look-ats and rotation targets. A controller keeps a pointer to its CameraSettings, so a change
 * to the settings shows at its next read. Rotations go in through SetRotation, Rotate,
 * SetLookAtTarget and SetRotationTarget, Step advances timers and turning, and GetCombinedRotation
 * gives the result to compare. One Step counts as 40 ms, on which the expected times and step
 * counts rest.
 */
#include "game/objects/camera/CameraController.h"

#include "game/objects/camera/ChaseCameraController.h"
#include "game/objects/camera/OrbitCameraController.h"
#include "tests/game/objects/camera/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Degree = 0.017453292f;
constexpr float TwoPi = 6.2831855f;
const Vec3 Forward{0.0f, 1.0f, 0.0f};

// The angle between two rotations.
float AngleBetween(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, so the sign is dropped. Identity
    // against a quarter turn gives 0.7071, whose arc cosine is 45 degrees, doubled to 90.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the product just above 1, where acos returns NaN. Near 1 the result is
    // coarse: one float step below 1 already reads as about 0.0007 rad, which a tolerance of 1e-3
    // still covers.
    return 2.0f * std::acos(std::fmin(d, 1.0f));
}

Quat FromEuler(float x, float y, float z) {
    Quat q;
    QuaternionFromEuler(q, x, y, z);
    return q;
}

Quat Looking(const Vec3& direction) {
    Quat q;
    QuaternionLookRotation(q, direction, {0.0f, 0.0f, 1.0f});
    return q;
}

class CameraControllerTest : public CameraRig {};

} // namespace

TEST_F(CameraControllerTest, TargetsGiveThePositionOnTheRailAndTheirRotation) {
    MovableTarget first, second;
    const Quat quarter{0.0f, 0.0f, 0.70710678f, 0.70710678f};
    const Quat half{0.0f, 0.0f, 1.0f, 0.0f};
    first.Place({1, 2, 3}, quarter);
    second.Place({5, 6, 7}, half);
    CameraSettings link;
    link.railPosition = 1.0f;
    // The targets lie 4 apart on each axis, so a rail position of 0.5 adds 2 to the first one's
    // place, and the linked 0 + 0.25 * (1 - 0) adds 1. With one target the rail has no say; with
    // two, neither rotation is taken and the identity results.
    const struct {
        const char* what;
        MovableTarget* target1;
        MovableTarget* target2;
        float rail;
        CameraSettings* link;
        Vec3 position;
        Quat rotation;
    } cases[] = {
        {"no targets", nullptr, nullptr, 0.5f, nullptr, {0, 0, 0}, {}},
        {"the first only", &first, nullptr, 0.5f, nullptr, {1, 2, 3}, quarter},
        {"the second only", nullptr, &second, 0.5f, nullptr, {5, 6, 7}, half},
        {"both, halfway", &first, &second, 0.5f, nullptr, {3, 4, 5}, {}},
        // The rail position blends a quarter of the way toward the link's 1.
        {"both, linked", &first, &second, 0.0f, &link, {2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CameraSettings s;
        s.target1 = c.target1;
        s.target2 = c.target2;
        s.railPosition = c.rail;
        s.link = c.link;
        s.linkBlend = 0.25f;
        CameraController controller(&s);
        controller.ReadTargets();
        EXPECT_VEC3_NEAR(controller.GetBlendedPosition(), c.position, 1e-5f);
        EXPECT_NEAR(AngleBetween(controller.GetRotation(), c.rotation), 0.0f, 1e-3f);
    }
    // A target that goes (its camera's pointer cleared) leaves the origin and no rotation.
    CameraSettings s;
    s.target1 = &first;
    CameraController controller(&s);
    controller.ReadTargets();
    s.target1 = nullptr;
    controller.ReadTargets();
    EXPECT_VEC3_NEAR(controller.GetBlendedPosition(), (Vec3{0, 0, 0}), 0.0f);
    EXPECT_NEAR(AngleBetween(controller.GetRotation(), {}), 0.0f, 1e-6f);
}

TEST_F(CameraControllerTest, TheBlendTimerRunsUpToItsDuration) {
    CameraController controller(&settings);
    EXPECT_EQ(controller.GetBlendProgress(), 1.0f) << "no blend";
    controller.StartBlend(100);
    EXPECT_EQ(controller.GetBlendProgress(), 0.0f);
    // 40 of 100 ms gives 0.4. The two steps after it would reach 120, but the timer stops at 100.
    Step(controller);
    EXPECT_EQ(controller.blendTime, 40);
    EXPECT_FLOAT_EQ(controller.GetBlendProgress(), 0.4f);
    Step(controller, 2);
    EXPECT_EQ(controller.blendTime, 100) << "held at the duration";
    EXPECT_EQ(controller.GetBlendProgress(), 1.0f);
}

TEST_F(CameraControllerTest, OrbitAndChaseCamerasKeepThePitchBetweenFortyFiveDownAndFifteenUp) {
    settings.cameraOffset = {0, -5, 0};
    settings.distance = 5.0f;
    const struct {
        float pitch;    // degrees, as given
        float expected; // degrees in [0, 360)
    } cases[] = {{60, 15}, {280, 315}, {10, 10}, {0, 0}, {350, 350}, {200, 315}};
    // A pitch outside the range goes to the nearer bound: 60 is 45 away from 15, while 200 is 115
    // away from 315 but 185 from 15. New controllers per case keep an earlier rotation out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        OrbitCameraController orbit(&settings);
        ChaseCameraController chase(&settings);
        for (CameraController* controller :
             {static_cast<CameraController*>(&orbit), static_cast<CameraController*>(&chase)}) {
            controller->SetRotation(FromEuler(c.pitch * Degree, 0.0f, 30 * Degree));
            Vec3 angles;
            QuaternionToEuler(controller->GetCombinedRotation(), angles);
            // A pitch of 0 with a tiny negative error can read as almost 360 degrees, so that
            // sliver is shifted down. 350 degrees, about 6.109 rad, stays below the cut and is
            // compared as it stands.
            const float x = angles.x > TwoPi - 1e-4f ? angles.x - TwoPi : angles.x;
            EXPECT_NEAR(x, c.expected * Degree, 1e-4f);
            EXPECT_NEAR(angles.z, 30 * Degree, 1e-4f) << "the heading stays";
        }
    }
    // The plain base does not limit.
    CameraController base(&settings);
    base.SetRotation(FromEuler(60 * Degree, 0.0f, 0.0f));
    Vec3 angles;
    QuaternionToEuler(base.GetCombinedRotation(), angles);
    EXPECT_NEAR(angles.x, 60 * Degree, 1e-4f);
}

TEST_F(CameraControllerTest, ALookAtTurnsAtOnceOrAFractionOfTheRestPerStep) {
    const Vec3 point{10, 0, 0};
    const Quat aimed = Looking(point); // from the focus at the origin
    CameraController controller(&settings);

    controller.SetLookAtTarget(point, 0, 1.0f, false, false);
    // The point lies on +x, yet the turned +y axis is expected on -x: an aimed rotation carries
    // Forward away from the point.
    EXPECT_VEC3_NEAR(Turned(controller.GetCombinedRotation(), Forward), (Vec3{-1, 0, 0}), 1e-5f);
    EXPECT_FALSE(controller.IsLookingAt()) << "a look-at of no time and full factor ends at once";

    controller.SetRotation({});
    // Of the 90 degrees a quarter goes in this call, leaving 67.5; the three steps leave 50.6,
    // 38.0 and 28.5. A share of the rest keeps shrinking, so the end comes from lack of progress,
    // not from arrival.
    controller.SetLookAtTarget(point, 0, 0.25f, false, false);
    EXPECT_TRUE(controller.IsLookingAt());
    float before = AngleBetween(controller.GetCombinedRotation(), aimed);
    EXPECT_NEAR(before, 0.75f * (3.14159265f / 2.0f), 1e-3f) << "a quarter of the turn at once";
    for (int i = 0; i < 3; ++i) {
        Step(controller);
        const float after = AngleBetween(controller.GetCombinedRotation(), aimed);
        EXPECT_NEAR(after, 0.75f * before, 1e-3f) << "step " << i;
        before = after;
    }
    int steps = 0;
    while (controller.IsLookingAt() && steps < 1000) {
        Step(controller);
        ++steps;
    }
    EXPECT_FALSE(controller.IsLookingAt()) << "turning ends once it makes no progress";
    EXPECT_LT(AngleBetween(controller.GetCombinedRotation(), aimed), 0.02f);
}

TEST_F(CameraControllerTest, ALockedLookAtIgnoresRotationsFromOutsideAndAnUnlockedOneEnds) {
    const Vec3 point{10, 0, 0};
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "unlocked");
        CameraController controller(&settings);
        controller.SetLookAtTarget(point, 200, 1.0f, lock, false);
        // Both calls are dropped while locked. Unlocked, this one ends the look-at and sets the
        // identity, and the next turns it by 45 degrees.
        controller.SetRotation({});
        controller.Rotate(FromEuler(0.0f, 0.0f, 45 * Degree));
        if (lock) {
            EXPECT_TRUE(controller.IsLookingAt());
            EXPECT_VEC3_NEAR(Turned(controller.GetCombinedRotation(), Forward), (Vec3{-1, 0, 0}),
                             1e-5f);
            Step(controller, 5); // the 200 ms run out
            EXPECT_FALSE(controller.IsLookingAt());
            controller.SetRotation({});
        } else {
            EXPECT_FALSE(controller.IsLookingAt());
        }
        EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(),
                                 lock ? Quat{} : FromEuler(0.0f, 0.0f, 45 * Degree)),
                    0.0f, 1e-3f);
    }
}

TEST_F(CameraControllerTest, ALookAtThatRestoresSetsTheRotationOfItsStartWhenItsTimeRunsOut) {
    CameraController controller(&settings);
    const Quat start = FromEuler(0.0f, 0.0f, 20 * Degree);
    controller.SetRotation(start);
    // 80 ms is two steps. With time given, a factor of 1 does not end the look-at in this call:
    // the first step still holds the aim, and the second gives back the 20 degree heading despite
    // the lock.
    controller.SetLookAtTarget({10, 0, 0}, 80, 1.0f, true, true);
    Step(controller);
    EXPECT_VEC3_NEAR(Turned(controller.GetCombinedRotation(), Forward), (Vec3{-1, 0, 0}), 1e-5f);
    Step(controller);
    EXPECT_FALSE(controller.IsLookingAt());
    EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(), start), 0.0f, 1e-3f)
        << "the restored rotation is not aimed away again";
    Step(controller);
    EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(), start), 0.0f, 1e-3f);
}

TEST_F(CameraControllerTest, ARotationTargetIsSetAtOnceWithFactorOneElseApproached) {
    const Quat goal = FromEuler(0.0f, 0.0f, 90 * Degree);
    CameraController controller(&settings);
    // The base rotation must not add to the target: the result has to be 90 degrees, not 100.
    controller.baseRotation = FromEuler(0.0f, 0.0f, 10 * Degree);
    controller.SetRotationTarget(goal, 1.0f);
    EXPECT_EQ(controller.rotationTargetFactor, 1.0f) << "no target left";
    EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(), goal), 0.0f, 1e-4f);

    controller.SetRotation({});
    controller.SetRotationTarget(goal, 0.5f);
    EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(), {}), 0.0f, 1e-4f) << "not yet";
    Step(controller);
    EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(), goal), 45 * Degree, 1e-3f);
    int steps = 0;
    while (controller.rotationTargetFactor != 1.0f && steps < 100) {
        Step(controller);
        ++steps;
    }
    EXPECT_LT(steps, 100) << "done once within 0.001 per component";
    // A turn about z differs in z and w alone, so 0.001 in each is at most about 0.0014 in the
    // quaternion and 0.0028 rad in angle, within the 0.004 allowed.
    EXPECT_NEAR(AngleBetween(controller.GetCombinedRotation(), goal), 0.0f, 4e-3f);
}

TEST_F(CameraControllerTest, ALookAlongTheUpAxisOrOfNoLengthLeavesFiniteValues) {
    // An orbit straight above its focus, a look-at point on the focus, and a chase camera with
    // no distance, which stands straight above its focus.
    settings.cameraOffset = {0, 0, 5};
    settings.focusOffset = {0, 0, 1};
    OrbitCameraController orbit(&settings);
    Step(orbit, 3);
    EXPECT_NEAR(Distance(orbit.eye, orbit.focus), 5.0f, 1e-4f);

    CameraController base(&settings);
    base.focus = {1, 1, 1};
    base.SetLookAtTarget({1, 1, 1}, 0, 1.0f, false, false);
    // The call before has a direction of no length and ends at once. This one points along the up
    // axis, and its factor of 0.5 leaves turning for the steps.
    base.SetLookAtTarget({1, 1, 9}, 0, 0.5f, false, false);
    Step(base, 3);

    CameraSettings still = settings;
    still.distance = 0.0f;
    still.height = 3.0f;
    ChaseCameraController chase(&still);
    chase.alignAllowed = true;
    Step(chase, 3);

    for (const CameraController* c :
         {static_cast<const CameraController*>(&orbit), static_cast<const CameraController*>(&base),
          static_cast<const CameraController*>(&chase)}) {
        EXPECT_TRUE(Finite(c->eye));
        EXPECT_TRUE(Finite(c->focus));
        EXPECT_TRUE(Finite(c->up));
        EXPECT_TRUE(Finite(c->GetCombinedRotation()));
        // Finite vectors are not enough: with the view direction parallel to up their cross
        // product is zero, and normalizing that would give NaN.
        Quat view; // as the manager builds the view
        QuaternionLookRotation(
            view, {c->focus.x - c->eye.x, c->focus.y - c->eye.y, c->focus.z - c->eye.z}, c->up);
        EXPECT_TRUE(Finite(view));
    }
}
