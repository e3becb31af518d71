// Posing animated model instances of a 60-bone skeleton from a 2-second animation (a key every
// 40 ms, 6-byte rotations): one instance in forward play and at random times, in microseconds
// per pose with its node matrices and bounds; and 200 instances stepped and posed as one
// frame, in microseconds per frame.
#include "engine/core/MemoryStream.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "tools/lib/AnimationWriter.h"
#include "tools/lib/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int BoneCount = 60;
constexpr uint32_t LengthMs = 2000;
constexpr uint32_t KeyStepMs = 40;
constexpr int32_t FrameMs = 16;
constexpr int InstanceCount = 200;

std::string BoneName(int b) {
    return "Bip01_Bone" + std::to_string(b);
}

// Node 0 and a tree of bones below it, each bone the child of the one at half its index.
ModelDescription Skeleton() {
    ModelDescription model;
    ModelNodeDescription root;
    root.name = "root";
    root.parent = -1;
    model.nodes.push_back(root);
    for (int b = 0; b < BoneCount; ++b) {
        ModelNodeDescription node;
        node.name = BoneName(b);
        node.parent = int16_t(b == 0 ? 0 : 1 + (b - 1) / 2);
        node.position = {0.0f, 0.0f, 0.1f};
        model.nodes.push_back(node);
    }
    return model;
}

AnimationDescription Motion() {
    AnimationDescription d;
    for (int b = 0; b < BoneCount; ++b) {
        AnimationNodeDescription node;
        node.name = BoneName(b);
        for (uint32_t ms = 0; ms <= LengthMs; ms += KeyStepMs) {
            const float angle = float(ms + uint32_t(b) * 7) * 0.001f;
            node.position.times.push_back(AnimationKeyTime(ms));
            node.position.values.push_back(Vec3{0.01f * angle, 0.0f, 0.1f});
            node.rotation.times.push_back(AnimationKeyTime(ms));
            node.rotation.values.push_back(Quat{0.0f, std::sin(angle), 0.0f, std::cos(angle)});
        }
        d.nodes.push_back(node);
    }
    return d;
}

// The model and the animation, both read from their written files, and count instances
// playing the animation as characters do (posed by their owner).
struct Scene {
    explicit Scene(int count)
        : modelBytes(WriteModel(Skeleton())), animationBytes(WriteAnimation(Motion())),
          modelStream(modelBytes.data(), uint32_t(modelBytes.size()), PooledString("bip.zor")),
          animationStream(animationBytes.data(), uint32_t(animationBytes.size()),
                          PooledString("bip.anim")) {
        model.SetStream(&modelStream);
        loaded = model.Load() == 0;
        animation.SetStream(&animationStream);
        loaded = loaded && animation.Load() == 0;
        for (int i = 0; loaded && i < count; ++i) {
            instances.push_back(std::make_unique<AnimatedModelInstance>(&model));
            AnimatedModelInstance& instance = *instances.back();
            instance.deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
            loaded = instance.SetAnimation(&animation, 0, true) == 1;
            instance.SetTime(int32_t(uint32_t(i) * 97 % LengthMs));
            instance.EvaluatePose(true);
        }
    }
    ~Scene() {
        instances.clear();
        ShutdownMeshData();
        ModelManager::Destroy();
    }

    std::vector<uint8_t> modelBytes;
    std::vector<uint8_t> animationBytes;
    MemoryStream modelStream;
    MemoryStream animationStream;
    ModelData model;
    Animation animation;
    std::vector<std::unique_ptr<AnimatedModelInstance>> instances;
    bool loaded = false;
};

void BM_InstancePoseForwardPlay(benchmark::State& state) {
    Scene scene(1);
    if (!scene.loaded) return state.SkipWithError("the model or animation did not load");
    AnimatedModelInstance& instance = *scene.instances[0];
    for (auto _ : state) {
        instance.AdvanceTime(FrameMs);
        instance.EvaluatePose(false);
        benchmark::DoNotOptimize(instance.GetNode(BoneCount)->worldMatrix.m);
    }
}
BENCHMARK(BM_InstancePoseForwardPlay)->Unit(benchmark::kMicrosecond);

void BM_InstancePoseRandomSeek(benchmark::State& state) {
    Scene scene(1);
    if (!scene.loaded) return state.SkipWithError("the model or animation did not load");
    AnimatedModelInstance& instance = *scene.instances[0];
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> time(0, int32_t(LengthMs));
    for (auto _ : state) {
        instance.SetTime(time(random));
        instance.EvaluatePose(true);
        benchmark::DoNotOptimize(instance.GetNode(BoneCount)->worldMatrix.m);
    }
}
BENCHMARK(BM_InstancePoseRandomSeek)->Unit(benchmark::kMicrosecond);

// One logic step of 200 characters: each steps its player and poses itself.
void BM_InstancesAdvanceAndEvaluate(benchmark::State& state) {
    Scene scene(InstanceCount);
    if (!scene.loaded) return state.SkipWithError("the model or animation did not load");
    for (auto _ : state) {
        for (auto& instance : scene.instances) {
            instance->AdvanceTime(FrameMs);
            instance->EvaluatePose(false);
        }
        benchmark::ClobberMemory();
    }
    state.counters["instances"] = InstanceCount;
}
BENCHMARK(BM_InstancesAdvanceAndEvaluate)->Unit(benchmark::kMicrosecond);

} // namespace
