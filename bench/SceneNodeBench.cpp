// Refreshing the world matrices of 1,000 scene nodes in chains of four: clean chains (one stamp
// comparison per node) and dirty ones (every root moved, so every node recombines), beside the
// same affine products in GLM.
#include "scene/graph/SceneNode.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr size_t NodeCount = 1000;
constexpr size_t Levels = 4;

// Chains of Levels nodes, each parented to the one before it.
struct Forest {
    Forest() : nodes(NodeCount) {
        for (size_t i = 0; i < NodeCount; i++) {
            const float f = static_cast<float>(i);
            Quat q;
            QuaternionFromEuler(q, std::sin(f), std::cos(f), 0.5f * f);
            nodes[i].SetTransform(Vec3{f, 1, 2}, q, Vec3{1, 1, 1});
            if (i % Levels != 0) nodes[i].parent = &nodes[i - 1];
        }
        RefreshAll();
    }
    void RefreshAll() {
        for (SceneNode& node : nodes) node.RefreshWorldMatrix();
    }
    std::vector<SceneNode> nodes;
};

void ReportPerNode(benchmark::State& state) {
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(NodeCount) / 1e9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NodeRefreshClean(benchmark::State& state) {
    Forest forest;
    for (auto _ : state) {
        forest.RefreshAll();
        benchmark::DoNotOptimize(forest.nodes.back().worldMatrix.m[12]);
    }
    ReportPerNode(state);
}
BENCHMARK(BM_NodeRefreshClean);

void BM_NodeRefreshDirty(benchmark::State& state) {
    Forest forest;
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        for (size_t i = 0; i < NodeCount; i += Levels) forest.nodes[i].SetPosition(Vec3{x, 0, 0});
        forest.RefreshAll();
        benchmark::DoNotOptimize(forest.nodes.back().worldMatrix.m[12]);
    }
    ReportPerNode(state);
}
BENCHMARK(BM_NodeRefreshDirty);

// The dirty case's products alone, as GLM's 4x4 products over the same chains.
void BM_GlmChainProducts(benchmark::State& state) {
    std::vector<glm::mat4> local(NodeCount), world(NodeCount);
    for (size_t i = 0; i < NodeCount; i++) {
        const float f = static_cast<float>(i);
        const glm::quat q(glm::vec3(std::sin(f), std::cos(f), 0.5f * f));
        local[i] = glm::mat4_cast(q);
        local[i][3] = glm::vec4(f, 1, 2, 1);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        for (size_t i = 0; i < NodeCount; i++) {
            if (i % Levels == 0) {
                local[i][3].x = x;
                world[i] = local[i];
            } else {
                world[i] = world[i - 1] * local[i];
            }
        }
        benchmark::DoNotOptimize(world.back()[3].x);
    }
    ReportPerNode(state);
}
BENCHMARK(BM_GlmChainProducts);

} // namespace
