// The bone aim controller after each pose of 50 "bip" characters: looking at a point, aiming the
// weapon with the spine, and aiming while the upper-body aim layer plays, in nanoseconds per
// controller update (the pose evaluation itself is the animated instance benchmark's).
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/bones/BipCharacter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Crowd builds one shared model and two animations in memory, then gives each of its characters an
// Actor, a model instance and a controller with its own target. The constructor evaluates each
// pose once; the timed loop only moves the players' clocks and updates the controllers, so no
// EvaluatePose call is timed. The benchmark argument picks the mode and whether an aim layer runs.
// One flag, loaded, carries a failure in any setup step to the benchmark, which then skips its
// run.
constexpr int CharacterCount = 50;
constexpr int32_t FrameMs = 16;

// The values travel as benchmark arguments and are cast back in BM_BoneAimUpdate, so reordering
// them changes what work:0, work:1 and work:2 mean in the results.
enum Work { Look, Aim, AimWithLayer };

struct Crowd {
    explicit Crowd(Work work)
        : modelBytes(WriteModel(BipCharacterModel())),
          standBytes(WriteAnimation(BipStandAnimation())),
          aimBytes(WriteAnimation(BipAimAnimation())),
          modelStream(modelBytes.data(), uint32_t(modelBytes.size()), PooledString("bip.zor")),
          stand(standBytes), aim(aimBytes) {
        scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, true);
        model.SetStream(&modelStream);
        loaded = model.Load() == 0 && stand->Load() == 0 && aim->Load() == 0;
        // All the actors point at this one state, so it has to outlive them; the destructor clears
        // the owners while it still exists.
        attack.flags = ActorStateDef::Attack;
        for (int i = 0; loaded && i < CharacterCount; ++i) {
            owners.push_back(std::make_unique<Actor>(nullptr, Actor::Kind::Npc));
            Actor& owner = *owners.back();
            owner.animHasBarrelTrack = true;
            owner.currentState = &attack;
            instances.push_back(std::make_unique<AnimatedModelInstance>(&model));
            AnimatedModelInstance& instance = *instances.back();
            instance.deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
            auto controller = std::make_shared<BoneAimController>(&owner);
            instance.SetController(controller);
            loaded = instance.SetAnimation(&stand.animation, 0, true) == 1;
            instance.EvaluatePose(true);
            controller->SetMode(work == Look ? BoneAimController::ModeLook
                                             : BoneAimController::ModeAim);
            // Targets lie on a circle of radius 10 at height 2, 0.05 radians apart, so the
            // controllers turn by different angles. Character 0 gets (0, -10, 2) and character 49,
            // at 2.45 radians, about (6.4, 7.7, 2).
            const float angle = float(i) * 0.05f;
            controller->target = {10.0f * std::sin(angle), -10.0f * std::cos(angle), 2.0f};
            if (work == AimWithLayer) {
                controller->SetAimAnimation(&aim.animation, 0);
                controller->SetAimSpeed(1.0f);
                controller->StartAim(1.0f, true);
            }
            controllers.push_back(controller);
        }
    }
    // Each controller holds a plain pointer to its Actor, so controllers are detached and
    // instances destroyed before the owners. The model and animations are members and outlive this
    // body.
    ~Crowd() {
        for (auto& instance : instances) instance->SetController(nullptr);
        instances.clear();
        owners.clear();
        ShutdownMeshData();
        ModelManager::Destroy();
    }

    RenderScene scene;
    // Members are initialised in declaration order: the byte vectors must stay above the stream
    // and animations built from them.
    std::vector<uint8_t> modelBytes;
    std::vector<uint8_t> standBytes;
    std::vector<uint8_t> aimBytes;
    MemoryStream modelStream;
    ModelData model;
    LoadedAnimation stand;
    LoadedAnimation aim;
    ActorStateDef attack{nullptr, 0};
    std::vector<std::unique_ptr<Actor>> owners;
    std::vector<std::unique_ptr<AnimatedModelInstance>> instances;
    std::vector<std::shared_ptr<BoneAimController>> controllers;
    bool loaded = false;
};

void BM_BoneAimUpdate(benchmark::State& state) {
    Crowd crowd(Work(state.range(0)));
    // After a failed load the controllers may be empty, and back() in the loop would then be
    // undefined.
    if (!crowd.loaded) return state.SkipWithError("the model or animations did not load");
    int32_t elapsed = 0;
    for (auto _ : state) {
        // The aim layer's clock runs on: it plays within its 1000 ms and restarts after.
        elapsed += FrameMs;
        for (auto& instance : crowd.instances) instance->player->elapsedTime = elapsed;
        for (auto& controller : crowd.controllers) {
            // Only AimWithLayer sets an aim animation, so the other two works never restart a
            // layer.
            if (!controller->aimActive && controller->aimAnimation) controller->StartAim(1, true);
            controller->Update();
        }
        benchmark::DoNotOptimize(crowd.controllers.back()->yaw);
    }
    // Seconds per controller update, shown with an SI prefix ("n" for nanoseconds).
    state.counters["per_update"] =
        benchmark::Counter(double(state.iterations()) * CharacterCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoneAimUpdate)
    ->ArgName("work")
    ->Arg(Look)
    ->Arg(Aim)
    ->Arg(AimWithLayer)
    ->Unit(benchmark::kMicrosecond);

} // namespace
