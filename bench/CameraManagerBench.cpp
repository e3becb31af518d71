// The camera manager's logic step with nine blending controllers, one of them a chase camera
// whose obstacle sweep runs among 1,000 boxes: ns per step and heap allocations per warm step.
// Beside it, the blend chain of nine views alone, with the engine's slerp and with GLM's.
#include "engine/core/Quat.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraCollisionMask.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "game/objects/camera/ChaseCameraController.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/support/TestApplication.h"
#include "world/CameraTarget.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// The replaced global new and delete below pair malloc with free; GCC cannot see that through
// inlined library code and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<size_t> heapAllocations{0};

} // namespace

// Counts every allocation of the process, to show what a warm step allocates.
void* operator new(size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int BoxCount = 1000;
constexpr size_t Views = CameraManager::MaxControllers;
constexpr int32_t EndlessBlendMs = 1 << 30;
constexpr uint32_t StepMs = 40;

struct Target : CameraTarget {
    explicit Target(const Vec3& at) { targetPosition = at; }
};

// The followed target walled in among a grid of boxes.
struct Scene {
    Scene() : target({50, 50, 0}) {
        System::SetApplication(&application, "CameraManagerBench");
        application.SetStepTime(StepMs);
        // Four walls 3 from the target on every side, then a grid of pillars.
        const Vec3 walls[4][2] = {{{50, 47, 1}, {8, 0.5f, 6}},
                                  {{50, 53, 1}, {8, 0.5f, 6}},
                                  {{47, 50, 1}, {0.5f, 8, 6}},
                                  {{53, 50, 1}, {0.5f, 8, 6}}};
        for (int i = 0; i < BoxCount; ++i) {
            const Vec3 at =
                i < 4 ? walls[i][0] : Vec3{float(i % 32) * 4.0f, float(i / 32) * 4.0f, 1.0f};
            const Vec3 size = i < 4 ? walls[i][1] : Vec3{1.5f, 1.5f, 3.0f};
            boxes.push_back(
                std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x1, at, Quat{}, size));
            collision.AddObject(boxes.back().get());
        }
        collision.RebuildTree();
        cameraCollisionMask = LevelCameraCollisionMask;
        for (size_t i = 0; i < Views; ++i) {
            CameraSettings& s = settings[i];
            s.cameraType =
                i == 0 ? CameraSettings::ChaseCamera
                       : int32_t(i % 2 ? CameraSettings::OrbitCamera : CameraSettings::FixedCamera);
            s.target1 = &target;
            s.fov = 0.8f + 0.05f * float(i);
            s.cameraOffset = {float(i), -6.0f, 2.0f};
            s.focusOffset = {0.0f, 0.0f, 1.5f};
            s.distance = 6.0f;
            s.height = 2.0f;
            s.interpolationSpeed = 0.5f;
        }
    }
    ~Scene() {
        cameraCollisionMask = 0;
        System::SetApplication(nullptr, "");
    }
    TestApplication application;
    CollisionWorld collision;
    std::vector<std::unique_ptr<CollisionBody>> boxes;
    Target target;
    std::array<CameraSettings, Views> settings;
};

void BM_CameraManagerUpdate(benchmark::State& state) {
    Scene scene;
    CameraManager manager(nullptr);
    for (CameraSettings& s : scene.settings) manager.SetCamera(&s, EndlessBlendMs, 1.0f, -1, false);
    for (int i = 0; i < 10; ++i) manager.Update(); // warm: the sweep's records exist
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        manager.Update();
        allocations += heapAllocations.load() - before;
        benchmark::DoNotOptimize(manager.angleZ);
    }
    state.counters["controllers"] = double(manager.GetControllerCount());
    // Below 1 when the chase camera's sweep meets the boxes.
    state.counters["chase_zoom"] =
        static_cast<ChaseCameraController*>(manager.GetController(0))->zoom;
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_CameraManagerUpdate);

// Nine views, each weighted by the progress of the one below.
struct ViewChain {
    ViewChain() {
        for (size_t i = 0; i < Views; ++i) {
            const float a = 0.3f * float(i);
            positions[i] = {float(i), 2.0f * float(i), 1.0f};
            rotations[i] = {0.0f, 0.0f, std::sin(a * 0.5f), std::cos(a * 0.5f)};
            fovs[i] = 0.8f + 0.05f * float(i);
            progress[i] = 0.1f + 0.08f * float(i);
        }
    }
    std::array<Vec3, Views> positions;
    std::array<Quat, Views> rotations;
    std::array<float, Views> fovs;
    std::array<float, Views> progress;
};

void BM_BlendChainEngine(benchmark::State& state) {
    const ViewChain chain;
    for (auto _ : state) {
        Vec3 p = chain.positions[0];
        Quat r = chain.rotations[0];
        float f = chain.fovs[0];
        for (size_t i = 1; i < Views; ++i) {
            const float t = chain.progress[i - 1];
            const Vec3& e = chain.positions[i];
            p = {p.x + t * (e.x - p.x), p.y + t * (e.y - p.y), p.z + t * (e.z - p.z)};
            QuaternionSlerp(r, r, chain.rotations[i], t);
            f += t * (chain.fovs[i] - f);
        }
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_BlendChainEngine);

void BM_BlendChainGlm(benchmark::State& state) {
    const ViewChain chain;
    std::array<glm::vec3, Views> positions;
    std::array<glm::quat, Views> rotations;
    for (size_t i = 0; i < Views; ++i) {
        const Vec3& v = chain.positions[i];
        const Quat& q = chain.rotations[i];
        positions[i] = {v.x, v.y, v.z};
        rotations[i] = glm::quat(q.w, q.x, q.y, q.z);
    }
    for (auto _ : state) {
        glm::vec3 p = positions[0];
        glm::quat r = rotations[0];
        float f = chain.fovs[0];
        for (size_t i = 1; i < Views; ++i) {
            const float t = chain.progress[i - 1];
            p = glm::mix(p, positions[i], t);
            r = glm::slerp(r, rotations[i], t);
            f += t * (chain.fovs[i] - f);
        }
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_BlendChainGlm);

} // namespace
