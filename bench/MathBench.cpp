// Quaternion multiply, slerp and matrix composition: ours against GLM.
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace {

// Times quaternion multiplication, quaternion slerp and 4x4 matrix multiplication, each with the
// engine's function and with GLM's. One set of 1,024 inputs is built on first use and kept in both
// libraries' types; EachPair steps through it and keeps the compiler from dropping the results. An
// iteration is one operation plus the cost of stepping the index, which is the same on both sides.
constexpr size_t InputCount = 1024;

// Parallel lists: one index holds the same numbers in our type and in GLM's, so the order must
// stay equal in each pair of lists.
struct Inputs {
    std::vector<Quat> quats;
    std::vector<Matrix4> matrices;
    std::vector<glm::quat> glmQuats;
    std::vector<glm::mat4> glmMatrices;
};

const Inputs& GetInputs() {
    // Built once, at the first call. The benchmarks make that call while passing arguments to
    // EachPair, before its timed loop starts, so the building is not measured.
    static const Inputs inputs = [] {
        Inputs in;
        for (size_t i = 0; i < InputCount; i++) {
            const float f = static_cast<float>(i);
            Quat q;
            QuaternionFromEuler(q, std::sin(f) * 3, std::cos(f * 1.3f) * 3, std::sin(f * 0.7f) * 3);
            in.quats.push_back(q);
            // GLM's constructor takes w first by default, unlike the x, y, z, w order in which the
            // parts are usually listed.
            in.glmQuats.push_back(glm::quat(q.w, q.x, q.y, q.z));
            Matrix4 m;
            for (int k = 0; k < 16; k++) m.m[k] = std::sin(f + static_cast<float>(k));
            in.matrices.push_back(m);
            glm::mat4 g;
            // glm::mat4 is indexed by column first, so each run of four elements fills one column:
            // k = 6 goes to column 1, row 2.
            for (int k = 0; k < 16; k++) g[k / 4][k % 4] = m.m[k];
            in.glmMatrices.push_back(g);
        }
        return in;
    }();
    return inputs;
}

// Runs op on each neighbouring pair of inputs in turn, out = op(a, b), so that both sides of a
// comparison walk the same data in the same order.
template <typename Out, typename In, typename Op>
void EachPair(benchmark::State& state, const std::vector<In>& in, Op op) {
    Out out;
    size_t i = 0;
    for (auto _ : state) {
        // The last input is paired with the first: at i = 1023 the second index is 1024 % 1024 =
        // 0. This relies on the list holding InputCount elements.
        op(out, in[i], in[(i + 1) % InputCount]);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % InputCount;
    }
}

void OursQuaternionMultiply(benchmark::State& state) {
    EachPair<Quat>(state, GetInputs().quats,
                   [](Quat& out, const Quat& a, const Quat& b) { QuaternionMultiply(out, a, b); });
}
BENCHMARK(OursQuaternionMultiply);

void GlmQuaternionMultiply(benchmark::State& state) {
    EachPair<glm::quat>(
        state, GetInputs().glmQuats,
        [](glm::quat& out, const glm::quat& a, const glm::quat& b) { out = a * b; });
}
BENCHMARK(GlmQuaternionMultiply);

void OursQuaternionSlerp(benchmark::State& state) {
    EachPair<Quat>(state, GetInputs().quats, [](Quat& out, const Quat& a, const Quat& b) {
        QuaternionSlerp(out, a, b, 0.3f);
    });
}
BENCHMARK(OursQuaternionSlerp);

void GlmQuaternionSlerp(benchmark::State& state) {
    EachPair<glm::quat>(state, GetInputs().glmQuats,
                        [](glm::quat& out, const glm::quat& a, const glm::quat& b) {
                            out = glm::slerp(a, b, 0.3f);
                        });
}
BENCHMARK(GlmQuaternionSlerp);

void OursMatrixCompose(benchmark::State& state) {
    EachPair<Matrix4>(
        state, GetInputs().matrices,
        [](Matrix4& out, const Matrix4& a, const Matrix4& b) { MultiplyMatrix4(out, a, b); });
}
BENCHMARK(OursMatrixCompose);

void GlmMatrixCompose(benchmark::State& state) {
    EachPair<glm::mat4>(
        state, GetInputs().glmMatrices,
        [](glm::mat4& out, const glm::mat4& a, const glm::mat4& b) { out = a * b; });
}
BENCHMARK(GlmMatrixCompose);

} // namespace
