// The per-step election of the player's current interaction over 1,000 usable objects on a
// grid, the player walking among them: the hand-over, then every object's range test against
// the running nearest candidate. Reports the time and the heap allocations per step (none
// expected: no candidate list, no sorting).
#include "bench/HeapCounter.h"
#include "game/characters/Player.h"
#include "game/objects/InteractionComponent.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Side = 32;
constexpr int ComponentCount = 1000;
constexpr float Spacing = 3.0f;
constexpr int WalkSteps = 64;

// A placed object that can be used, as the usable level objects are.
class Spot : public WorldObject, public InteractionComponent {
public:
    explicit Spot(const Vec3& at) {
        SetTransform(at, Quat(), Vec3{1, 1, 1});
        Init(this, false);
    }
};

void ElectInteraction(benchmark::State& state) {
    World world;
    Player player;
    world.SetPlayer(&player);
    std::vector<std::unique_ptr<Spot>> spots;
    for (int i = 0; i < ComponentCount; ++i)
        spots.push_back(
            std::make_unique<Spot>(Vec3{float(i % Side) * Spacing, float(i / Side) * Spacing, 0}));
    // The player's walk along the grid's diagonal.
    std::vector<Vec3> walk;
    for (int s = 0; s < WalkSteps; ++s) {
        const float t = float(s) / float(WalkSteps) * float(Side) * Spacing;
        walk.push_back({t, t * 0.9f, 0.0f});
    }
    size_t step = 0;
    size_t elected = 0;
    const size_t heapBefore = heapAllocations.load();
    for (auto _ : state) {
        player.SetTransform(walk[step++ % walk.size()], Quat(), Vec3{1, 1, 1});
        InteractionComponent::HandOver(player);
        for (const auto& spot : spots) spot->InteractionComponent::Update();
        elected += player.currentInteraction != nullptr;
        benchmark::DoNotOptimize(player.currentInteraction);
    }
    state.counters["heap_per_step"] = benchmark::Counter(
        double(heapAllocations.load() - heapBefore), benchmark::Counter::kAvgIterations);
    state.counters["elected_share"] =
        benchmark::Counter(double(elected), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * ComponentCount);
    player.currentInteraction = player.previousInteraction = nullptr;
    world.SetPlayer(nullptr);
}
BENCHMARK(ElectInteraction)->Unit(benchmark::kMicrosecond);

} // namespace
