// Culling 5,000 bounding spheres against the camera's frustum with the box refinement on; a
// quarter of them straddle a plane, so the box test runs for those.
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/Renderable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr size_t SphereCount = 5000;
constexpr float Radius = 1.0f;

class Sphere : public Renderable {
public:
    bool Update() override { return true; }
    void Render() override {}
    void PostRender() override {}
};

void BM_CullSpheres(benchmark::State& state) {
    RenderScene scene;
    CameraNode camera; // at the origin looking down -z, 45 degrees, 4:3
    camera.Update();
    scene.SetCamera(&camera);
    std::vector<Sphere> spheres(SphereCount);
    // The left plane's x at depth d: d x tan(fov / 2) x aspect.
    const float slope = std::tan(camera.fieldOfView / 2) * camera.aspectRatio;
    for (size_t i = 0; i < SphereCount; i++) {
        Sphere& s = spheres[i];
        const float depth = 10.0f + static_cast<float>(i % 100);
        const float edge = depth * slope;
        // Every fourth sphere sits on the left plane; the others well inside or outside.
        const float x =
            i % 4 == 0 ? -edge : (i % 4 == 1 ? 0.0f : (i % 4 == 2 ? 0.5f * edge : 3 * edge));
        s.sphereCentre = {x, 0.0f, -depth};
        s.sphereRadius = Radius;
        s.boundsMin = {x - 0.7f, -0.7f, -depth - 0.7f};
        s.boundsMax = {x + 0.7f, 0.7f, -depth + 0.7f};
        s.boxCull = 1;
    }
    size_t culled = 0;
    for (auto _ : state) {
        for (Sphere& s : spheres) culled += scene.Cull(s) ? 1 : 0;
        benchmark::DoNotOptimize(culled);
    }
    state.counters["per_ms"] = benchmark::Counter(static_cast<double>(SphereCount) / 1e3,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CullSpheres);

} // namespace
