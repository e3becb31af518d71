// Sampling a 60-bone pose (position and 6-byte rotation of every bone) from a 2-second
// animation with a key every 40 ms: in forward play with a cursor, and at random times.
// Reported in microseconds per pose.
#include "engine/core/MemoryStream.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCursor.h"
#include "tools/lib/AnimationWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int BoneCount = 60;
constexpr uint32_t LengthMs = 2000;
constexpr uint32_t KeyStepMs = 40;
constexpr uint32_t FrameMs = 16;

std::vector<uint8_t> PoseFile() {
    AnimationDescription d;
    for (int b = 0; b < BoneCount; ++b) {
        AnimationNodeDescription node;
        node.name = "bone" + std::to_string(b);
        for (uint32_t ms = 0; ms <= LengthMs; ms += KeyStepMs) {
            const float angle = float(ms + b) * 0.001f;
            node.position.times.push_back(AnimationKeyTime(ms));
            node.position.values.push_back(Vec3{angle, 0.0f, float(b)});
            node.rotation.times.push_back(AnimationKeyTime(ms));
            node.rotation.values.push_back(Quat{0.0f, std::sin(angle), 0.0f, std::cos(angle)});
        }
        d.nodes.push_back(node);
    }
    return WriteAnimation(d);
}

struct PoseFixture {
    PoseFixture() : stream(bytes.data(), uint32_t(bytes.size()), PooledString("pose.anim")) {
        animation.SetStream(&stream);
        animation.Load();
    }
    void Pose(uint32_t ms) {
        for (int32_t b = 0; b < BoneCount; ++b) {
            animation.SamplePositionRotation(positions[b], rotations[b], b, ms);
        }
    }
    std::vector<uint8_t> bytes = PoseFile();
    MemoryStream stream;
    Animation animation;
    Vec3 positions[BoneCount];
    Quat rotations[BoneCount];
};

// One cursor per bone, as an animated instance keeps one per bound node.
void BM_PoseForwardPlay(benchmark::State& state) {
    PoseFixture f;
    std::vector<AnimationCursor> cursors(BoneCount);
    uint32_t ms = 0;
    for (auto _ : state) {
        for (int32_t b = 0; b < BoneCount; ++b) {
            f.animation.activeCursor = &cursors[size_t(b)];
            f.animation.SamplePositionRotation(f.positions[b], f.rotations[b], b, ms);
        }
        benchmark::DoNotOptimize(f.rotations);
        ms = (ms + FrameMs) % LengthMs;
    }
}
BENCHMARK(BM_PoseForwardPlay)->Unit(benchmark::kMicrosecond);

void BM_PoseRandomSeek(benchmark::State& state) {
    PoseFixture f;
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> time(0, LengthMs);
    for (auto _ : state) {
        f.Pose(time(random));
        benchmark::DoNotOptimize(f.rotations);
    }
}
BENCHMARK(BM_PoseRandomSeek)->Unit(benchmark::kMicrosecond);

} // namespace
