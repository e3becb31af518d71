// Quaternion multiply, slerp and matrix composition: ours against GLM.
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr size_t kCount = 1024;

struct Inputs {
    std::vector<Quat> quats;
    std::vector<Matrix4> matrices;
    std::vector<glm::quat> glmQuats;
    std::vector<glm::mat4> glmMatrices;
};

const Inputs& GetInputs() {
    static const Inputs inputs = [] {
        Inputs in;
        for (size_t i = 0; i < kCount; i++) {
            const float f = static_cast<float>(i);
            Quat q;
            QuaternionFromEuler(q, std::sin(f) * 3, std::cos(f * 1.3f) * 3, std::sin(f * 0.7f) * 3);
            in.quats.push_back(q);
            in.glmQuats.push_back(glm::quat(q.w, q.x, q.y, q.z));
            Matrix4 m;
            for (int k = 0; k < 16; k++) m.m[k] = std::sin(f + static_cast<float>(k));
            in.matrices.push_back(m);
            glm::mat4 g;
            for (int k = 0; k < 16; k++) g[k / 4][k % 4] = m.m[k];
            in.glmMatrices.push_back(g);
        }
        return in;
    }();
    return inputs;
}

void OursQuaternionMultiply(benchmark::State& state) {
    const auto& q = GetInputs().quats;
    Quat out;
    size_t i = 0;
    for (auto _ : state) {
        QuaternionMultiply(out, q[i], q[(i + 1) % kCount]);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(OursQuaternionMultiply);

void GlmQuaternionMultiply(benchmark::State& state) {
    const auto& q = GetInputs().glmQuats;
    glm::quat out;
    size_t i = 0;
    for (auto _ : state) {
        out = q[i] * q[(i + 1) % kCount];
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(GlmQuaternionMultiply);

void OursQuaternionSlerp(benchmark::State& state) {
    const auto& q = GetInputs().quats;
    Quat out;
    size_t i = 0;
    for (auto _ : state) {
        QuaternionSlerp(out, q[i], q[(i + 1) % kCount], 0.3f);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(OursQuaternionSlerp);

void GlmQuaternionSlerp(benchmark::State& state) {
    const auto& q = GetInputs().glmQuats;
    glm::quat out;
    size_t i = 0;
    for (auto _ : state) {
        out = glm::slerp(q[i], q[(i + 1) % kCount], 0.3f);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(GlmQuaternionSlerp);

void OursMatrixCompose(benchmark::State& state) {
    const auto& m = GetInputs().matrices;
    Matrix4 out;
    size_t i = 0;
    for (auto _ : state) {
        MultiplyMatrix4(out, m[i], m[(i + 1) % kCount]);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(OursMatrixCompose);

void GlmMatrixCompose(benchmark::State& state) {
    const auto& m = GetInputs().glmMatrices;
    glm::mat4 out;
    size_t i = 0;
    for (auto _ : state) {
        out = m[i] * m[(i + 1) % kCount];
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(GlmMatrixCompose);

} // namespace
