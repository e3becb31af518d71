// Taking 100 of 500 NPCs out of play with the full purge: each despawn makes every other
// character of the world forget the one leaving (its target, threat and threat list), so the
// cost grows with the crowd. Every NPC of the crowd remembers two of the leaving ones.
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int CrowdSize = 500;
constexpr int Leaving = 100;

struct Crowd {
    Crowd() {
        RandomSeed(5);
        for (int i = 0; i < CrowdSize; ++i) {
            auto& npc = *npcs.emplace_back(std::make_unique<Npc>());
            npc.definition = &definition;
            npc.SetTransform({float(i % 25) * 2.0f, float(i / 25) * 2.0f, 0.0f}, Quat{},
                             Vec3{1.0f, 1.0f, 1.0f});
            npc.SetEnabled(true);
            world.characters.push_back(&npc);
        }
        for (int i = 0; i < CrowdSize; ++i) {
            Npc& npc = *npcs[size_t(i)];
            Npc* a = npcs[size_t(RandomInt(0, Leaving))].get();
            Npc* b = npcs[size_t(RandomInt(0, Leaving))].get();
            npc.target = a;
            npc.threat = b;
            npc.AddThreat(a, 5.0f);
            npc.AddThreat(b, 3.0f);
        }
    }
    ~Crowd() { world.characters.clear(); }
    World world;
    NPCDef definition;
    std::vector<std::unique_ptr<Npc>> npcs;
};

void BM_DespawnHundredOfFiveHundred(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>();
        state.ResumeTiming();
        for (int i = 0; i < Leaving; ++i) crowd->npcs[size_t(i)]->Despawn();
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Leaving);
}
BENCHMARK(BM_DespawnHundredOfFiveHundred)->Unit(benchmark::kMicrosecond);

} // namespace
