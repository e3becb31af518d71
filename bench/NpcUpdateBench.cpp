// A crowd of 500 NPCs walking by root motion on a ground mesh of about 10,000 triangles: the time
// of one frame of their updates at 24, 30 and 60 frames per second with camera distances spread
// from the camera to half again the draw cut-off, beside the same crowd forced to a full update
// every frame, and beside the crowd with 30 of its NPCs riding as drivers on point paths, whose
// full updates the path forces. The counters give the update steps and the full steps per frame.
#include "bench/GridMeshWorld.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/RootMotionState.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/game/characters/ActorGroundWalker.h"
#include "tools/lib/CollisionWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int CrowdSize = 500;
constexpr uint32_t Cells = 71; // 2 x 71 x 71 = 10,082 triangles
constexpr float CellSize = 4.0f;
constexpr float CutOff = 100.0f;
// Camera distances run from 0 to this many cut-offs.
constexpr float FarthestRatio = 1.5f;
// Root motion per full step, and how often (in frames) the walkers turn back.
constexpr float StepLength = 0.1f;
constexpr int TurnEvery = 200;
// The drivers' path: a circle of this many points and radius around where they start.
constexpr int PathPoints = 24;
constexpr float PathRadius = 30.0f;

float Height(uint32_t c, uint32_t r) {
    return 3.0f * std::sin(float(c) * 0.21f) * std::cos(float(r) * 0.17f);
}

struct GroundMesh : GridMeshWorld {
    GroundMesh() : GridMeshWorld(Cells, CellSize, Height) {}
};

class CrowdNpc : public Npc {
public:
    CrowdNpc(const NPCDef* def, const Vec3& at, float ratio) {
        definition = def;
        EnsureTransform();
        SetModel(&model);
        model.rootMotion = std::make_unique<RootMotionState>();
        model.cullDistance = CutOff;
        model.cameraDistance = ratio * CutOff;
        ground_fixture::GiveGroundBodies(*this);
        ground_fixture::StandOnGround(*this, at);
        PlaceOnGround(at);
        ground_fixture::StandOnGround(*this, *GetPosition());
    }
    ~CrowdNpc() override {
        ground_fixture::RemoveGroundBodies(*this);
        SetModel(nullptr);
    }
    int32_t MoveGround(int32_t ms) override {
        ++fullSteps;
        return Npc::MoveGround(ms);
    }
    AnimatedModelInstance model{nullptr};
    static inline int64_t fullSteps = 0;
};

int32_t benchFrameRate = 60;

// The driver rides a horse of its own and drives a circle of points from where it stands.
void MakeDriver(CrowdNpc& npc, Vehicle& horse) {
    const Vec3 at = *npc.GetPosition();
    horse.SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    npc.ridden = &horse;
    npc.ai.Init(&npc);
    npc.path.clear();
    for (int i = 0; i < PathPoints; ++i) {
        const float a = 6.2831853f * float(i) / float(PathPoints);
        npc.path.push_back(
            {at.x + PathRadius * std::cos(a), at.y + PathRadius * std::sin(a), at.z});
    }
    npc.pathIndex = AICharacter::FirstSteeredPoint;
    npc.ai.SetState(NpcAiController::StateFollowPoints);
}

void BM_NpcCrowdFrame(benchmark::State& state) {
    benchFrameRate = int32_t(state.range(0));
    const bool forced = state.range(1) != 0;
    const int drivers = int(state.range(2));
    Npc::frameRate = [] { return benchFrameRate; };
    GroundMesh ground;
    NPCDef def;
    def.walkSpeedFactor = 1.0f;
    def.preferredMaxSpeed = 6.0f;
    VehicleDef horseDef;
    horseDef.vehicleType = 5; // a horse
    horseDef.minSpeed = 2.0f;
    horseDef.maxSpeed = 12.0f;
    horseDef.maxSpeedNoBoost = 0.8f;
    horseDef.staminaTime = 3000;
    std::vector<std::unique_ptr<Vehicle>> horses;
    std::vector<std::unique_ptr<CrowdNpc>> crowd;
    const float extent = float(Cells) * CellSize;
    for (int i = 0; i < CrowdSize; ++i) {
        const float u = std::fmod(float(i) * 0.618034f, 1.0f),
                    v = std::fmod(float(i) * 0.414214f, 1.0f);
        const Vec3 at{(u * 0.8f + 0.1f) * extent, (v * 0.8f + 0.1f) * extent, 10.0f};
        crowd.push_back(std::make_unique<CrowdNpc>(&def, at, FarthestRatio * float(i) / CrowdSize));
    }
    // Drivers spread over the camera distances like the rest.
    for (int d = 0; d < drivers; ++d) {
        Vehicle& horse = *horses.emplace_back(std::make_unique<Vehicle>());
        horse.LoadProperties(&horseDef);
        MakeDriver(*crowd[size_t(d * CrowdSize / drivers)], horse);
    }
    const uint32_t frameMs = uint32_t(1000 / benchFrameRate);
    int64_t frames = 0, steps = 0;
    CrowdNpc::fullSteps = 0;
    for (auto _ : state) {
        const float a = float((frames / TurnEvery) % 8) * 0.7853982f;
        Npc::npcUpdateStepCount = 0;
        for (auto& npc : crowd) {
            npc->model.rootMotion->delta = {StepLength * std::cos(a), StepLength * std::sin(a),
                                            0.0f};
            if (forced) npc->fullUpdateRequested = true;
            npc->Update(frameMs);
        }
        steps += Npc::npcUpdateStepCount;
        ++frames;
    }
    state.counters["steps/frame"] = double(steps) / double(frames);
    state.counters["full/frame"] = double(CrowdNpc::fullSteps) / double(frames);
    for (auto& npc : crowd) npc->ridden = nullptr;
    crowd.clear();
    horses.clear();
    Npc::frameRate = nullptr;
}

} // namespace

BENCHMARK(BM_NpcCrowdFrame)
    ->ArgNames({"fps", "forced", "drivers"})
    ->ArgsProduct({{24, 30, 60}, {0, 1}, {0}})
    ->ArgsProduct({{24, 30, 60}, {0}, {30}})
    ->Unit(benchmark::kMicrosecond);
