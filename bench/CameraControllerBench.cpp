// One logic step of each camera kind, and of a chase camera whose obstacle sweep runs among
// 1,000 boxes (with its heap allocations once warm).
#include "bench/HeapCounter.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraCollisionMask.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraControllerFactory.h"
#include "game/objects/camera/CameraSettings.h"
#include "game/objects/camera/ChaseCameraController.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/support/TestApplication.h"
#include "world/CameraTarget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A target walks through a fixed grid of boxes while one camera controller follows it, and each
// benchmark times that single step. Course owns everything the step touches and also sets two
// globals, the System's application and the camera collision mask, which its destructor clears
// again. Step moves the target first, then lets the controller read it and update. Both benchmarks
// take one step before timing, so the controller's first step is not measured.
struct MovingTarget : CameraTarget {
    void MoveTo(const Vec3& p) { targetPosition = p; }
};

// A target walking through a 10 x 10 x 10 grid of unit boxes, 4 apart, with a camera on it.
struct Course {
    explicit Course(int32_t cameraType) {
        System::SetApplication(&application, "CameraControllerBench");
        application.SetStepTime(40);
        cameraCollisionMask = LevelCameraCollisionMask;
        // The index splits into column, row and layer digits: box 237 has column 7, row 3 and
        // layer 2, so its centre is (28, 12, 8).
        for (int i = 0; i < 1000; ++i) {
            const Vec3 centre{float(i % 10) * 4.0f, float(i / 10 % 10) * 4.0f,
                              float(i / 100) * 4.0f};
            boxes.push_back(std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x1, centre,
                                                            Quat{}, Vec3{1, 1, 1}));
            world.AddObject(boxes.back().get());
        }
        world.RebuildTree();
        settings.cameraType = cameraType;
        // The settings point at the target and the controller is made from the settings, so both
        // are declared before the controller and destroyed after it.
        settings.target1 = &target;
        settings.cameraOffset = {0, -5, 0};
        settings.focusOffset = {0, 0, 1.5f};
        settings.distance = 5.0f;
        settings.height = 1.0f;
        settings.interpolationSpeed = 0.5f;
        controller = CreateCameraController(&settings);
    }
    ~Course() {
        cameraCollisionMask = 0;
        System::SetApplication(nullptr, "");
    }

    void Step() {
        // Between the rows of boxes, so that the eye meets some of them.
        position.x += 0.05f;
        // The last column is centred at 36, so a walk takes about 720 steps of 0.05 before the
        // target jumps back to the start.
        if (position.x > 36.0f) position.x = 0.0f;
        target.MoveTo(position);
        controller->ReadTargets();
        controller->Update();
        controller->applied = true;
    }

    TestApplication application;
    CollisionWorld world;
    std::vector<std::unique_ptr<CollisionBody>> boxes;
    MovingTarget target;
    Vec3 position{0.0f, 2.0f, 14.0f};
    CameraSettings settings;
    std::unique_ptr<CameraController> controller;
};

// Sums the change in the heap counter around each Step and divides by the iterations: 5
// allocations in 10 steps show as 0.5.
void BM_CameraKindStep(benchmark::State& state) {
    Course course(static_cast<int32_t>(state.range(0)));
    course.Step();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        course.Step();
        allocations += heapAllocations.load() - before;
        benchmark::DoNotOptimize(course.controller->eye);
    }
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_CameraKindStep)->DenseRange(0, 5)->ArgName("cameraType");

void BM_ChaseStepWithoutSweep(benchmark::State& state) {
    Course course(2);
    // The cast is unchecked and relies on camera type 2 being the chase camera. The gap between
    // this time and that of BM_CameraKindStep with cameraType 2 is the cost of the sweep.
    static_cast<ChaseCameraController&>(*course.controller).collisionEnabled = false;
    course.Step();
    for (auto _ : state) {
        course.Step();
        benchmark::DoNotOptimize(course.controller->eye);
    }
}
BENCHMARK(BM_ChaseStepWithoutSweep);

} // namespace
