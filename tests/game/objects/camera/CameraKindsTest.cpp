/*
 * Checks which controller class each camera type number yields, then steps the fixed, node,
 * attached and offset kinds against one movable target and compares eye, focus and up. The eye
 * comes from the settings, the target's camera node, a dummy node or the target itself, or the
 * target plus a turned offset, in that order of kinds. Tests change settings, target and nodes
 * between steps, and the same controller must follow on its next Step. Unrotated, forward is +y
 * and up is +z.
 */
#include "game/objects/camera/AttachedCameraController.h"
#include "game/objects/camera/CameraControllerFactory.h"
#include "game/objects/camera/ChaseCameraController.h"
#include "game/objects/camera/FixedCameraController.h"
#include "game/objects/camera/NodeCameraController.h"
#include "game/objects/camera/OffsetCameraController.h"
#include "game/objects/camera/OrbitCameraController.h"
#include "tests/game/objects/camera/CameraRig.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// A quarter turn that carries +y to +x (and +x to -y).
const Quat QuarterTurn{0.0f, 0.0f, 0.70710678f, 0.70710678f};

class CameraKindsTest : public CameraRig {};

} // namespace

TEST_F(CameraKindsTest, TheFactoryMakesTheKindOfTheCameraType) {
    const struct {
        int32_t type;
        const std::type_info* kind; // null: no controller
    } cases[] = {
        {0, &typeid(FixedCameraController)},
        {1, &typeid(OrbitCameraController)},
        {2, &typeid(ChaseCameraController)},
        {3, &typeid(NodeCameraController)},
        {4, &typeid(AttachedCameraController)},
        {5, &typeid(OffsetCameraController)},
        {-1, nullptr},
        {6, nullptr},
    };
    // Types 0 to 5 are valid; -1 and 6 lie just outside and yield null, not a default kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        settings.cameraType = c.type;
        const auto controller = CreateCameraController(&settings);
        if (!c.kind) {
            EXPECT_EQ(controller, nullptr);
            continue;
        }
        ASSERT_NE(controller, nullptr);
        const auto& made = *controller; // dereferenced apart: typeid's operand has no effects
        EXPECT_EQ(typeid(made), *c.kind);
        EXPECT_EQ(controller->settings, &settings);
        EXPECT_EQ(controller->UpdatesAtRenderTime(), c.type == 3) << "only the node camera";
    }
    EXPECT_EQ(CreateCameraController(nullptr), nullptr);
}

TEST_F(CameraKindsTest, AFixedCameraKeepsItsEyeAndTurnsToItsTarget) {
    settings.cameraOffset = {10, 20, 3}; // the camera object's own place
    settings.focusOffset = {0, 0, 1.5f};
    FixedCameraController fixed(&settings);
    Step(fixed);
    EXPECT_VEC3_NEAR(fixed.focus, (Vec3{0, 0, 1.5f}), 1e-6f);
    target.Place({5, -2, 0}, QuarterTurn);
    Step(fixed, 3);
    EXPECT_VEC3_NEAR(fixed.eye, (Vec3{10, 20, 3}), 0.0f);
    EXPECT_VEC3_NEAR(fixed.focus, (Vec3{5, -2, 1.5f}), 1e-5f);
    EXPECT_VEC3_NEAR(fixed.up, (Vec3{0, 0, 1}), 0.0f);

    // Without a focus offset it looks one unit ahead of the target, along its facing.
    settings.focusOffset = {0.01f, 0, 0};
    // An offset as short as 0.01 counts as none and is dropped: {5, -2, 0} plus the facing, +y
    // turned to +x, gives 6 and not 6.01.
    Step(fixed);
    EXPECT_VEC3_NEAR(fixed.focus, (Vec3{6, -2, 0}), 1e-5f);
}

TEST_F(CameraKindsTest, TheFocusOffsetScalesWithTheTargetAndFollowsTheLink) {
    settings.focusOffset = {0, 0, 1.5f};
    target.scale = {1, 1, 2};
    FixedCameraController fixed(&settings);
    // The offset is multiplied by the target's scale, 1.5 * 2 = 3, and the product is also written
    // to the settings.
    Step(fixed);
    EXPECT_VEC3_NEAR(fixed.focus, (Vec3{0, 0, 3}), 1e-6f);
    EXPECT_VEC3_NEAR(settings.scaledFocusOffset, (Vec3{0, 0, 3}), 1e-6f);

    CameraSettings other;
    settings.link = &other;
    settings.blendedFocusOffset = {0, 0, 4};
    Step(fixed);
    EXPECT_VEC3_NEAR(fixed.focus, (Vec3{0, 0, 8}), 1e-6f); // the blended offset when linked

    // Smoothing toward the new place by the interpolation speed.
    settings.link = nullptr;
    settings.interpolationSpeed = 0.5f;
    // The focus starts from where the last step left it: 8 + 0.5 * (3 - 8) = 5.5.
    Step(fixed);
    EXPECT_VEC3_NEAR(fixed.focus, (Vec3{0, 0, 5.5f}), 1e-6f);
}

TEST_F(CameraKindsTest, ANodeCameraSitsOnTheCameraNodeOrAtTheOriginLookingAlongY) {
    target.Place({7, 7, 7});
    NodeCameraController node(&settings);
    // A target without a camera node does not lend its own place, so the eye is not at {7, 7, 7}.
    Step(node);
    EXPECT_VEC3_NEAR(node.eye, (Vec3{0, 0, 0}), 0.0f);
    EXPECT_VEC3_NEAR(node.focus, (Vec3{0, 1, 0}), 0.0f);
    EXPECT_VEC3_NEAR(node.up, (Vec3{0, 0, 1}), 0.0f);

    SceneNode camera;
    camera.SetPositionRotation({1, 2, 3}, QuarterTurn);
    target.cameraNode = &camera;
    Step(node);
    EXPECT_VEC3_NEAR(node.eye, (Vec3{1, 2, 3}), 1e-6f);
    EXPECT_VEC3_NEAR(node.focus, (Vec3{2, 2, 3}), 1e-5f);
    EXPECT_VEC3_NEAR(node.up, (Vec3{0, 0, 1}), 0.0f);

    // The node moves with its animation: the next update follows it.
    camera.SetPositionRotation({4, 0, 0}, {});
    Step(node);
    EXPECT_VEC3_NEAR(node.eye, (Vec3{4, 0, 0}), 1e-6f);
    EXPECT_VEC3_NEAR(node.focus, (Vec3{4, 1, 0}), 1e-6f);

    settings.target1 = nullptr;
    Step(node);
    EXPECT_VEC3_NEAR(node.eye, (Vec3{0, 0, 0}), 0.0f);
}

TEST_F(CameraKindsTest, AnAttachedCameraRollsWithItsNodeOrFollowsItsOwnTransform) {
    target.Place({4, 5, 6});
    AttachedCameraController attached(&settings);
    Step(attached);
    EXPECT_VEC3_NEAR(attached.eye, (Vec3{4, 5, 6}), 1e-6f);
    EXPECT_VEC3_NEAR(attached.focus, (Vec3{4, 6, 6}), 1e-6f);
    EXPECT_VEC3_NEAR(attached.up, (Vec3{0, 0, 1}), 1e-6f);

    SceneNode dummy; // rolled a quarter about the forward axis: its up turns to +x
    dummy.SetPositionRotation({1, 2, 3}, {0.0f, -0.70710678f, 0.0f, 0.70710678f});
    settings.dummyNode = &dummy;
    // The node takes precedence over the target while it is set. Its roll leaves forward at +y, so
    // the up vector alone shows the turn.
    Step(attached);
    EXPECT_VEC3_NEAR(attached.eye, (Vec3{1, 2, 3}), 1e-6f);
    EXPECT_VEC3_NEAR(attached.focus, (Vec3{1, 3, 3}), 1e-5f);
    EXPECT_VEC3_NEAR(attached.up, (Vec3{1, 0, 0}), 1e-5f);

    // Smoothed, the up vector stays unit length.
    settings.interpolationSpeed = 0.5f;
    settings.dummyNode = nullptr;
    // Halfway between {1, 0, 0} and {0, 0, 1} lies {0.5, 0, 0.5}, of length 0.707; scaled back to
    // length 1 it has 0.7071 on both axes.
    Step(attached);
    EXPECT_NEAR(Distance(attached.up, {}), 1.0f, 1e-5f);
    EXPECT_VEC3_NEAR(attached.up, (Vec3{0.70710678f, 0, 0.70710678f}), 1e-5f);
}

TEST_F(CameraKindsTest, AnOffsetCameraRidesRigidlyWithItsTargetAndLooksTenAhead) {
    target.Place({1, 2, 3}, QuarterTurn);
    settings.focusOffset = {0, -2, 1};
    settings.cameraOffset = {100, 100, 100}; // read for this kind, never used
    OffsetCameraController offset(&settings);
    // The offset turns with the target: -2 along y becomes -2 along x, so the eye is {1, 2, 3} +
    // {-2, 0, 1}. Ten more along +x gives the focus.
    Step(offset);
    EXPECT_VEC3_NEAR(offset.eye, (Vec3{-1, 2, 4}), 1e-5f);
    EXPECT_VEC3_NEAR(offset.focus, (Vec3{9, 2, 4}), 1e-5f);
}
