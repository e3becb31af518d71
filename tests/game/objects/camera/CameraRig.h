#pragma once
// What the controller tests drive a controller with: a logic step of 40 ms, one description, a
// target the test places, and a collision world whose obstacles stop the camera.
#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraCollisionMask.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"
#include "tests/support/TestApplication.h"
#include "world/CameraTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// A target the test moves, turns and scales; it may carry a model node named "Camera".
struct MovableTarget : CameraTarget {
    void Place(const Vec3& position, const Quat& rotation = {}) {
        targetPosition = position;
        targetRotation = rotation;
    }
    const Vec3& GetTargetScale() const override { return scale; }
    SceneNode* FindTargetNode(const PooledString& name) override {
        return name == PooledString("Camera") ? cameraNode : nullptr;
    }

    Vec3 scale{1.0f, 1.0f, 1.0f};
    SceneNode* cameraNode = nullptr;
};

class CameraRig : public ::testing::Test {
protected:
    static constexpr uint32_t StepMs = 40;
    static constexpr uint32_t WallFlags = 0x1;

    void SetUp() override {
        System::SetApplication(&application, "CameraRig");
        application.SetStepTime(StepMs);
        cameraCollisionMask = LevelCameraCollisionMask;
        world.RebuildTree();
        settings.interpolationSpeed = 1.0f; // no smoothing unless a test asks for it
        settings.target1 = &target;
    }
    void TearDown() override {
        cameraCollisionMask = 0;
        System::SetApplication(nullptr, "");
    }

    // A box of the given size centred at the given place, as a static obstacle.
    CollisionBody& AddWall(const Vec3& centre, const Vec3& size) {
        walls.push_back(std::make_unique<CollisionBody>(CollisionBody::KindBox, WallFlags, centre,
                                                        Quat{}, size));
        world.AddObject(walls.back().get());
        world.RebuildTree();
        return *walls.back();
    }

    void RemoveWalls() {
        for (auto& wall : walls) world.RemoveObject(wall.get());
        walls.clear();
        world.RebuildTree();
    }

    // ReadTargets and Update, as the manager runs them each step, then marks the view used.
    static void Step(CameraController& controller, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            controller.ReadTargets();
            controller.Update();
            controller.applied = true;
        }
    }

    TestApplication application;
    CollisionWorld world;
    std::vector<std::unique_ptr<CollisionBody>> walls;
    CameraSettings settings;
    MovableTarget target;
};

inline float Distance(const Vec3& a, const Vec3& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline Vec3 Turned(const Quat& q, const Vec3& v) {
    Vec3 out;
    QuaternionRotateVector(out, q, v);
    return out;
}

#define EXPECT_VEC3_NEAR(actual, expected, tolerance)                                              \
    do {                                                                                           \
        const Vec3 a_ = (actual), e_ = (expected);                                                 \
        EXPECT_NEAR(a_.x, e_.x, tolerance) << #actual;                                             \
        EXPECT_NEAR(a_.y, e_.y, tolerance) << #actual;                                             \
        EXPECT_NEAR(a_.z, e_.z, tolerance) << #actual;                                             \
    } while (0)
