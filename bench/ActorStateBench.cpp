// Switching a character's state: resolving the request among the state's variants and
// entering it (ranges, weapon bookkeeping), in a machine of 32 states with 4 variants each.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimationPlayer.h"
#include "tools/lib/StatesGameWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int StateCount = 32;
constexpr int VariantsPerAction = 4;

// An actor whose animation player stands in for the model's.
class BenchActor : public Actor {
public:
    BenchActor() : Actor(nullptr, Kind::Npc) {}
    AnimationPlayer* GetAnimationPlayer() override { return &player; }
    void PlayStateAnimation(const PooledString&, bool, int32_t, bool loops) override {
        player.Restart(1000);
        player.looping = loops;
    }
    AnimationPlayer player;
};

std::vector<uint8_t> MachineBytes() {
    StatesGameWriter writer;
    StatesGameWriter::Machine machine{"bench", {}, {}};
    for (int i = 0; i < StateCount; ++i) {
        StatesGameWriter::State s;
        s.name = "State" + std::to_string(i);
        s.params = {{"navigationActionList", 2 + i / VariantsPerAction},
                    {"weaponType", 6 + i % VariantsPerAction},
                    {"StateLabel", i}};
        StatesGameWriter::Track range{"Range", {{0, 500, 0, std::nullopt}}, 0};
        StatesGameWriter::Track loop{"Loop", {{100, 300, 0, std::nullopt}}, 0};
        s.groups.push_back({"anim" + std::to_string(i), 0, {range, loop}});
        machine.states.push_back(s);
    }
    writer.machines.push_back(machine);
    return writer.Build();
}

// The machine loaded as the game loads it, and an actor on it.
struct BenchMachine {
    BenchMachine() : bytes(MachineBytes()) {
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        registry.LoadStream(stream);
        actor.InitStateMachine(registry.GetMachine(0));
    }
    ~BenchMachine() { ActorStateCollection::DestroyAll(); }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
    BenchActor actor;
};

void SetStateSwitching(benchmark::State& state) {
    BenchMachine bench;
    bench.actor.hasWeapon = true;
    bench.actor.weaponType = 9; // the last variant of each action: a full variant search
    int32_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.actor.SetState(next, true));
        next = (next + VariantsPerAction) % StateCount;
    }
}
BENCHMARK(SetStateSwitching);

void SetStateSameState(benchmark::State& state) {
    BenchMachine bench;
    bench.actor.SetState(0, true);
    for (auto _ : state) benchmark::DoNotOptimize(bench.actor.SetState(0, true));
}
BENCHMARK(SetStateSameState);

} // namespace
