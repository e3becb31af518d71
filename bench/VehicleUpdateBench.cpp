// One full logic step of a ridden horse on flat collision ground among other characters: the
// heading blend, the control and movement steps, the character update and the damage smoke of
// a horse at a third of its health.
#include "bench/MeshWorld.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tools/lib/StatesGameWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times Vehicle::Update as a whole, on a horse that has a model, a state machine and a flat ground
// under it. The machine is written to bytes in memory and read back through the registry, which
// must be loaded before the horse can take its machine from it. The horse then gets its
// definition, its machine and its first action, in that order. The argument sets how many other
// characters stand around it.
constexpr int32_t StepMs = 40;
constexpr int32_t HorseType = 5;

class BenchHorse : public Vehicle {
public:
    BenchHorse() {
        SetTransform({0.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetModel(&model);
        model.boundsMin = {-0.5f, -1.5f, 0.0f};
        model.boundsMax = {0.5f, 1.5f, 2.0f};
    }
    // The model is a member of this class, so it is destroyed before the Vehicle base. Detaching
    // it here keeps the base destructor from seeing a pointer to a dead model.
    ~BenchHorse() override { SetModel(nullptr); }
    AnimatedModelInstance model{nullptr};
};

class Bystander : public Actor {
public:
    explicit Bystander(const Vec3& at) : Actor(nullptr, Kind::Npc) {
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    }
};

// Writes one machine of 42 states, S1 to S42, each labelled with its number and holding one group
// such as S1_anim.
std::vector<uint8_t> MachineBytes() {
    using W = StatesGameWriter;
    W writer;
    W::Machine machine{"horse", {}, {}};
    for (int32_t action = 1; action <= 42; ++action) {
        W::State s;
        s.name = std::to_string(action);
        s.name.insert(s.name.begin(), 'S');
        s.params = {{"StateLabel", action}};
        s.groups.push_back(W::Group{s.name + "_anim", 0, {}});
        machine.states.push_back(s);
    }
    writer.machines.push_back(machine);
    return writer.Build();
}

CollisionWriter Ground() {
    CollisionWriter w;
    // Ten cells of 10 units from -50 cover -50 to 50 on both axes, which holds even the 200
    // characters.
    w.AddGrid({-50.0f, -50.0f, 0.0f}, 10, 10, 10.0f, 0x1, [](uint32_t, uint32_t) { return 0.0f; });
    return w;
}

void HorseStepAmongCharacters(benchmark::State& state) {
    MeshWorld ground(Ground(), "ground");
    const std::vector<uint8_t> bytes = MachineBytes();
    StateDataRegistry registry;
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    registry.LoadStream(stream);

    ParticleEffectPool smoke;
    VehicleDef def;
    def.vehicleType = HorseType;
    def.minSpeed = 2.0f;
    def.maxSpeed = 12.0f;
    def.maxSpeedNoBoost = 0.8f;
    def.dirInterpolation = 0.2f;
    def.maxDirInterpolation = 0.6f;
    def.staminaTime = 3000;
    def.maxHealth = 90.0f;
    def.damageEmitter50 = &smoke;

    std::vector<std::unique_ptr<Bystander>> others;
    // Rows of ten, 3 units apart, starting at (-15, -15). With 20 characters the rows end at y =
    // -12; with 200 they reach y = 42, and character 55 stands at (0, 0), where the horse starts.
    for (int i = 0; i < int(state.range(0)); ++i)
        others.push_back(std::make_unique<Bystander>(
            Vec3{float(i % 10) * 3.0f - 15.0f, float(i / 10) * 3.0f - 15.0f, 0.0f}));
    auto horse = std::make_unique<BenchHorse>();
    horse->LoadProperties(&def);
    horse->InitStateMachine(registry.GetMachine(0));
    horse->PlayAction(1);
    // Set after LoadProperties, so that nothing written while loading can replace the damaged
    // health of 30 out of 90.
    horse->health = 30.0f;
    horse->maxHealth = 90.0f;
    for (auto _ : state) {
        // A unit vector (0.36 + 0.64 = 1), written again with the throttle so that each step gets
        // the same input whatever Update does to them.
        horse->targetDirection = {0.6f, -0.8f, 0.0f};
        horse->throttle = 1.0f;
        horse->Update(uint32_t(StepMs));
        benchmark::ClobberMemory();
    }
    // The horse goes while its definition, smoke pool, registry and ground still exist. The state
    // collections are dropped only once no character is left.
    horse.reset();
    others.clear();
    ActorStateCollection::DestroyAll();
}
BENCHMARK(HorseStepAmongCharacters)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
