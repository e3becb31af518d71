// The manager's view on the camera node with real controllers: blends, cuts, the snapshot, the
// free rotation, the override, the shake, the sway and the render-time camera. Logic steps and
// frames are set by hand on a test application; fixed cameras give views whose eye and focus the
// tests choose.
#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "tests/support/TestApplication.h"
#include "world/CameraTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float Pi = 3.14159265f;

// A fixed camera with its eye at eye and its focus at focus (no target: the focus offset is the
// focus), following at once.
CameraSettings FixedView(const Vec3& eye, const Vec3& focus, float fov = 1.0f) {
    CameraSettings camera;
    camera.cameraType = CameraSettings::FixedCamera;
    camera.cameraOffset = eye;
    camera.focusOffset = focus;
    camera.fov = fov;
    camera.interpolationSpeed = 1.0f;
    return camera;
}

struct CameraManagerView : ::testing::Test {
    void SetUp() override {
        System::SetApplication(&app, "CameraManagerView");
        Step(100);
    }
    void TearDown() override { System::SetApplication(nullptr, ""); }
    void Step(uint32_t ms) { app.SetStepTime(ms); }
    Vec3 Eye() const { return node.GetPosition(); }

    TestApplication app;
    RenderScene scene; // forward +y, up +z
    CameraNode node;
    CameraManager manager{&node};
};

bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A target standing somewhere, with rotation limits and, when given, a node named "Camera".
struct Target : CameraTarget {
    explicit Target(const Vec3& at = {}, const Vec3& limits = {}) {
        targetPosition = at;
        rotationLimits = limits;
    }
    SceneNode* FindTargetNode(const PooledString& name) override {
        return cameraNode && name == PooledString("Camera") ? cameraNode : nullptr;
    }
    SceneNode* cameraNode = nullptr;
};

} // namespace

TEST_F(CameraManagerView, ABlendRunsLinearlyThenTheCoveredControllersGo) {
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0}, 1.0f);
    CameraSettings b = FixedView({10, 0, 0}, {10, 10, 0}, 2.0f);
    CameraSettings c = FixedView({0, 0, 20}, {0, 10, 20}, 3.0f);
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.Update();
    EXPECT_EQ(Eye().x, 0.0f);
    EXPECT_EQ(node.fieldOfView, 1.0f);

    manager.SetCamera(&b, 1000, 1.0f, -1, false);
    for (int step = 1; step <= 10; ++step) {
        EXPECT_EQ(manager.GetControllerCount(), 2u) << step;
        manager.Update();
        const float t = 0.1f * float(step);
        EXPECT_NEAR(Eye().x, 10.0f * t, 1e-4f) << step;
        EXPECT_NEAR(node.fieldOfView, 1.0f + t, 1e-5f) << step;
    }
    // Blended out: only the new camera is left.
    EXPECT_EQ(manager.GetControllerCount(), 1u);
    EXPECT_EQ(manager.GetActiveCamera(), &b);

    // Three cameras: the chain of blends bottom up, each weighted by the one below.
    manager.SetCamera(&a, 1000, 1.0f, -1, false); // b blends out over 1000 ms
    manager.Update();                             // b at 0.1
    manager.SetCamera(&c, 500, 1.0f, -1, false);  // a blends out over 500 ms
    manager.Update();                             // b at 0.2, a at 0.2
    ASSERT_EQ(manager.GetControllerCount(), 3u);
    const Vec3 ba{10.0f - 0.2f * 10.0f, 0, 0};
    EXPECT_NEAR(Eye().x, ba.x * 0.8f, 1e-4f);
    EXPECT_NEAR(Eye().z, 20.0f * 0.2f, 1e-4f);
    EXPECT_NEAR(node.fieldOfView, (2.0f + 0.2f * (1.0f - 2.0f)) * 0.8f + 3.0f * 0.2f, 1e-5f);
}

TEST_F(CameraManagerView, CutsReplaceTheTopAndMayKeepTheOldRotation) {
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0});
    CameraSettings b = FixedView({5, 0, 0}, {5, 10, 0});
    CameraSettings c = FixedView({6, 0, 0}, {6, 10, 0});
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    Quat turn;
    QuaternionFromEuler(turn, 0.0f, 0.0f, 0.5f);
    manager.RotateActive(turn, true);
    const Quat turned = manager.GetActiveController()->GetCombinedRotation();
    EXPECT_NE(turned.w, 1.0f);

    manager.SetCamera(&b, -1, 1.0f, -1, true);
    EXPECT_EQ(manager.GetControllerCount(), 1u);
    Quat kept = manager.GetActiveController()->GetCombinedRotation();
    EXPECT_NEAR(kept.z, turned.z, 1e-6f);
    EXPECT_NEAR(kept.w, turned.w, 1e-6f);
    manager.SetCamera(&c, -1, 1.0f, -1, false);
    kept = manager.GetActiveController()->GetCombinedRotation();
    EXPECT_EQ(kept.w, 1.0f);
    manager.Update();
    EXPECT_EQ(Eye().x, 6.0f);

    // A record not rotatable turns only when forced.
    manager.RotateActive(turn, false);
    EXPECT_EQ(manager.GetActiveController()->GetCombinedRotation().w, 1.0f);
    c.rotatable = true;
    manager.RotateActive(turn, false);
    EXPECT_NE(manager.GetActiveController()->GetCombinedRotation().w, 1.0f);
}

TEST_F(CameraManagerView, LookAtsGoToTheActiveControllerOrToEveryOne) {
    manager.SetLookAtTarget({1, 2, 3}, 100, 1.0f, false, false); // an empty stack: nothing
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0});
    CameraSettings b = FixedView({5, 0, 0}, {5, 10, 0});
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.SetCamera(&b, 500, 1.0f, -1, false);
    manager.SetLookAtTarget({1, 2, 3}, 100, 1.0f, true, false);
    EXPECT_EQ(manager.GetController(1)->lookPoint.z, 3.0f);
    EXPECT_TRUE(manager.GetController(1)->lookLocked);
    EXPECT_EQ(manager.GetController(0)->lookPoint.z, 0.0f);
    manager.SetLookAtTargetAll({4, 5, 6}, 100, 1.0f, false, false);
    EXPECT_EQ(manager.GetController(0)->lookPoint.z, 6.0f);
    EXPECT_EQ(manager.GetController(1)->lookPoint.z, 6.0f);
}

TEST_F(CameraManagerView, AClearedStackViewsFromTheOriginAndNoActivationLeavesTheNode) {
    node.SetPositionRotation({3, 4, 5}, {0, 0, 0.6f, 0.8f});
    node.SetFieldOfView(0.5f);
    manager.Update(); // nothing activated yet: no smoothing start, the node stays
    EXPECT_EQ(Eye().x, 3.0f);
    EXPECT_EQ(Eye().z, 5.0f);
    EXPECT_EQ(node.rotation.z, 0.6f);

    CameraSettings a = FixedView({1, 1, 1}, {1, 10, 1}, 1.2f);
    manager.SetCamera(&a, 0, 1.0f, -1, false);
    manager.Update();
    EXPECT_EQ(Eye().x, 1.0f);
    manager.ClearStack();
    manager.Update();
    EXPECT_EQ(Eye().x, 0.0f);
    EXPECT_EQ(Eye().y, 0.0f);
    EXPECT_EQ(Eye().z, 0.0f);
    EXPECT_EQ(node.rotation.w, 1.0f);
    EXPECT_EQ(node.fieldOfView, 1.2f);
    EXPECT_EQ(manager.GetActiveController(), nullptr);
    EXPECT_EQ(manager.GetActiveCamera(), nullptr);
}

TEST_F(CameraManagerView, AViewSnapshotBlendsIntoTheOnlyController) {
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0});
    CameraSettings b = FixedView({10, 0, 0}, {10, 10, 0}, 2.0f);
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.SetCamera(&a, 500, 1.0f, -1, false);
    node.SetPositionRotation({0, 0, 4}, {});
    node.SetFieldOfView(1.0f);
    manager.SetCameraFromView(&b, 1000, 1.0f, -1);
    EXPECT_EQ(manager.GetControllerCount(), 1u);
    EXPECT_TRUE(manager.blendFromSnapshot);
    manager.Update();
    // The activation's own update ran the blend 100 ms, this step another 100.
    EXPECT_NEAR(Eye().x, 2.0f, 1e-4f);
    EXPECT_NEAR(Eye().z, 4.0f * 0.8f, 1e-4f);
    EXPECT_NEAR(node.fieldOfView, 1.2f, 1e-5f);
    // A later activation ends the snapshot.
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    EXPECT_FALSE(manager.blendFromSnapshot);
}

TEST_F(CameraManagerView, SmoothingMovesAFractionOfTheWayAndRampsToOne) {
    CameraSettings a = FixedView({10, 0, 0}, {10, 10, 0});
    node.SetPositionRotation({0, 0, 0}, {});
    manager.SetCamera(&a, -1, 0.5f, 200, false);
    manager.Update(); // 100 of 200 ms: 0.75 of the way
    EXPECT_NEAR(Eye().x, 7.5f, 1e-4f);
    manager.Update(); // the ramp has run: all the way
    EXPECT_NEAR(Eye().x, 10.0f, 1e-4f);
    node.SetPositionRotation({0, 0, 0}, {});
    manager.SetSmoothingStart(0.25f);
    manager.smoothingRampMs = 0;
    manager.Update();
    EXPECT_NEAR(Eye().x, 2.5f, 1e-4f);
}

TEST_F(CameraManagerView, TheFreeRotationStaysWithinTheTargetsLimitsAndDriftsBack) {
    Target target({0, 0, 0}, {0.0f, 0.0f, 0.5f});
    CameraSettings a = FixedView({0, -10, 0}, {0, 0, 0});
    a.target1 = &target;
    a.focusOffset = {0, 0, 1};
    a.rotationMode = CameraSettings::FreeRotation;
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    Quat turn;
    QuaternionFromEuler(turn, 0.0f, 0.0f, 1.0f);
    manager.RotateActive(turn, true);
    manager.Update();
    Vec3 angles = CameraManager::EulerAngles(manager.GetActiveController()->GetCombinedRotation());
    EXPECT_NEAR(angles.z, 0.5f, 1e-4f);

    // Drifting back by half the way each step while recentring.
    a.freeRotationResetSpeed = 0.5f;
    manager.Update();
    angles = CameraManager::EulerAngles(manager.GetActiveController()->GetCombinedRotation());
    EXPECT_NEAR(angles.z, 0.25f, 1e-3f);
    manager.recenterEnabled = false;
    manager.Update();
    angles = CameraManager::EulerAngles(manager.GetActiveController()->GetCombinedRotation());
    EXPECT_NEAR(angles.z, 0.25f, 1e-3f);
}

TEST_F(CameraManagerView, TheOverrideReplacesTheFieldOfView) {
    manager.SetFovOverride(-1.0f);
    EXPECT_NEAR(manager.fovOverride, Pi / 4.0f, 1e-6f);
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0}, 1.5f);
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.fovOverrideEnabled = true;
    manager.SetFovOverride(0.3f);
    manager.Update();
    EXPECT_EQ(node.fieldOfView, 0.3f);
    manager.fovOverrideEnabled = false;
    manager.Update();
    EXPECT_EQ(node.fieldOfView, 1.5f);
}

TEST_F(CameraManagerView, AShakeRaisesByAHalfSineThenEnds) {
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0});
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.SetShake(100, 75, 0.005f, 0.0f, 0, 0.0f, 0);
    Step(25);
    const float expected[] = {std::sin(Pi / 3.0f) * 0.005f, std::sin(Pi * 2.0f / 3.0f) * 0.005f,
                              0.0f, 0.0f, 0.0f};
    for (float z : expected) {
        manager.Update();
        EXPECT_NEAR(Eye().z, z, 1e-7f) << manager.shakeElapsedMs;
    }
    EXPECT_EQ(manager.shakeTotalMs, 0); // idle after the one loop
    EXPECT_EQ(manager.shakeOffset, 0.0f);

    // A total of 0 is no shake at all.
    manager.SetShake(0, 75, 0.005f, 0.0f, 0, 0.0f, 0);
    manager.Update();
    EXPECT_EQ(Eye().z, 0.0f);
}

TEST_F(CameraManagerView, ALoopScaleShrinksEveryFurtherLoop) {
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0});
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.SetShake(100, 100, 1.0f, 0.0f, 2, 50.0f, 0);
    Step(5);
    std::vector<int32_t> totals;
    std::vector<float> peaks;
    for (int i = 0; i < 100 && manager.shakeTotalMs > 0; ++i) {
        manager.Update();
        if (manager.shakeTotalMs <= 0) break;
        if (totals.empty() || totals.back() != manager.shakeTotalMs) {
            totals.push_back(manager.shakeTotalMs);
            peaks.push_back(0.0f);
        }
        peaks.back() = std::max(peaks.back(), Eye().z);
    }
    EXPECT_EQ(totals, (std::vector<int32_t>{100, 50, 25}));
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_NEAR(peaks[0], 1.0f, 0.01f);
    EXPECT_NEAR(peaks[1], 0.5f, 0.02f);
    EXPECT_NEAR(peaks[2], 0.25f, 0.02f);
    EXPECT_EQ(manager.shakeTotalMs, 0);

    // A level's loop scale of any size keeps the times within range and the eye finite.
    manager.SetShake(100, 50, 1.0f, 1.0f, 3, 1e9f, 0);
    Step(200);
    for (int i = 0; i < 5; ++i) {
        manager.Update();
        EXPECT_TRUE(std::isfinite(Eye().z));
        EXPECT_GE(manager.shakeTotalMs, 0);
    }
}

TEST_F(CameraManagerView, AShakeAlongTheViewMovesTheEyeAlongTheLookVector) {
    CameraSettings a = FixedView({0, 0, 0}, {0, 10, 0});
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.Update();
    manager.SetShake(100, 75, 0.5f, 0.0f, 0, 0.0f, 1);
    Step(25);
    manager.Update();
    const float offset = std::sin(Pi / 3.0f) * 0.5f;
    const Vec3 eye = Eye();
    EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z), offset, 1e-5f);
    EXPECT_EQ(eye.z, 0.0f);
}

TEST_F(CameraManagerView, TheSwayIsATriangleWaveThatFadesAfterItsTime) {
    manager.SetSway(2, 1.0f, 3000);
    EXPECT_EQ(manager.swayAmplitudeX, 0.5f);
    EXPECT_EQ(manager.swayAmplitudeY, 0.5f);
    app.SetFrameTime(1);
    float lowest = 1.0f, highest = -1.0f;
    std::vector<int> turns; // frames at which the x phase changed direction
    float direction = manager.swayDirX;
    for (int frame = 1; frame <= 480; ++frame) {
        manager.Apply();
        lowest = std::min(lowest, manager.swayOffsetX);
        highest = std::max(highest, manager.swayOffsetX);
        EXPECT_EQ(manager.swayOffsetX, manager.swayOffsetY);
        if (manager.swayDirX != direction) {
            turns.push_back(frame);
            direction = manager.swayDirX;
        }
    }
    // The phase overshoots the turn by up to a frame.
    EXPECT_NEAR(highest, 0.5f, 0.02f);
    EXPECT_NEAR(lowest, -0.5f, 0.02f);
    // Up to +30, turning, down to -30, turning: a period of about 120 ms.
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(float(turns[2] - turns[0]), 120.0f, 5.0f);

    Step(100);
    for (int step = 0; step < 30; ++step) manager.Update();
    EXPECT_EQ(manager.swayAmplitudeX, 0.5f);
    manager.Update();
    EXPECT_NEAR(manager.swayAmplitudeX, 0.4f, 1e-6f);
    manager.Update();
    EXPECT_NEAR(manager.swayAmplitudeY, 0.32f, 1e-6f);

    // Outside the presets there is no sway; a sway never set publishes no offset.
    manager.SetSway(7, 1.0f, 100);
    EXPECT_EQ(manager.swayAmplitudeX, 0.0f);
    CameraManager fresh(&node);
    fresh.Apply();
    EXPECT_EQ(fresh.swayOffsetX, 0.0f);
    manager.UpdateWithStep(40);
    EXPECT_EQ(app.GetStepTime().ms, 100u);
    EXPECT_EQ(manager.swayRemainingMs, 0);
}

TEST(CameraManagerAngles, EulerAnglesAndLimits) {
    const struct {
        Quat q;
        Vec3 angles;
    } cases[] = {
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{0, 0, 0.7071068f, 0.7071068f}, {0, 0, 3 * Pi / 2}},
        {{0, 0, -0.7071068f, 0.7071068f}, {0, 0, Pi / 2}},
    };
    for (const auto& c : cases) {
        const Vec3 angles = CameraManager::EulerAngles(c.q);
        EXPECT_NEAR(angles.x, c.angles.x, 1e-5f);
        EXPECT_NEAR(angles.y, c.angles.y, 1e-5f);
        EXPECT_NEAR(angles.z, c.angles.z, 1e-5f);
    }
    // Within the limits the rotation comes back as it was; beyond them each angle is clamped,
    // with the limits taken as absolute values.
    Quat q;
    QuaternionFromEuler(q, 0.2f, 0.0f, -0.3f);
    const Quat same = CameraManager::ClampRotationToLimits(q, {0.5f, 0.5f, -0.5f});
    EXPECT_EQ(same.x, q.x);
    EXPECT_EQ(same.w, q.w);
    const Quat clamped = CameraManager::ClampRotationToLimits(q, {0.1f, 0.0f, 0.25f});
    Vec3 angles = CameraManager::EulerAngles(clamped);
    EXPECT_NEAR(angles.x, 0.1f, 1e-4f);
    EXPECT_NEAR(angles.z, 2 * Pi - 0.25f, 1e-4f);
}

TEST_F(CameraManagerView, ADegenerateLookLeavesFiniteValuesInTheNode) {
    const struct {
        Vec3 eye, focus;
    } cases[] = {{{1, 2, 3}, {1, 2, 3}}, {{0, 0, 0}, {0, 0, 5}}, {{0, 0, 0}, {0, 0, -5}}};
    for (const auto& c : cases) {
        CameraSettings a = FixedView(c.eye, c.focus);
        manager.SetCamera(&a, -1, 1.0f, -1, false);
        manager.Update();
        EXPECT_TRUE(Finite(node.rotation)) << c.focus.z;
        EXPECT_TRUE(std::isfinite(manager.angleZ));
        EXPECT_TRUE(std::isfinite(Eye().x));
        manager.ClearStack();
    }
}

TEST_F(CameraManagerView, ANodeCameraFollowsItsNodeAgainAtRenderTime) {
    SceneNode eyeNode;
    eyeNode.SetPositionRotation({1, 2, 3}, {});
    Target target;
    target.cameraNode = &eyeNode;
    CameraSettings a;
    a.cameraType = CameraSettings::NodeCamera;
    a.target1 = &target;
    a.fov = 0.9f;
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.Update();
    EXPECT_NEAR(Eye().x, 1.0f, 1e-6f);
    eyeNode.SetPositionRotation({4, 5, 6}, {});
    manager.Apply();
    EXPECT_NEAR(Eye().x, 4.0f, 1e-6f);
    EXPECT_NEAR(manager.nodeLookVector.y, 6.0f, 1e-5f); // the focus, one forward
    EXPECT_EQ(node.fieldOfView, 0.9f);

    // Without the node it sits at the origin looking along +y.
    target.cameraNode = nullptr;
    manager.Apply();
    EXPECT_EQ(Eye().x, 0.0f);
    Vec3 view;
    QuaternionRotateVector(view, node.rotation, {0, -1, 0});
    EXPECT_NEAR(view.y, 1.0f, 1e-5f);
}

TEST_F(CameraManagerView, GoneTargetsAndRecordsLeaveNothingBehind) {
    auto target = std::make_unique<Target>(Vec3{5, 0, 0});
    CameraSettings a = FixedView({0, -10, 0}, {0, 0, 1});
    a.target1 = target.get();
    a.target2 = target.get();
    CameraSettings copy = a; // a copy is a record of its own
    auto b = std::make_unique<CameraSettings>(FixedView({0, 0, 0}, {0, 1, 0}));
    a.link = b.get();
    manager.SetCamera(&a, -1, 1.0f, -1, false);
    manager.SetCamera(b.get(), 500, 1.0f, -1, false);
    manager.Update();
    target.reset();
    EXPECT_EQ(a.target1, nullptr);
    EXPECT_EQ(a.target2, nullptr);
    EXPECT_EQ(copy.target1, nullptr);
    manager.Update();
    b.reset(); // the active record goes: its controller with it, and the link to it
    EXPECT_EQ(a.link, nullptr);
    EXPECT_EQ(manager.GetControllerCount(), 1u);
    EXPECT_EQ(manager.GetActiveCamera(), &a);
    manager.Update();
}
