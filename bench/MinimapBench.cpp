// The minimap's step with 10, 100 and 300 characters in view, the sixteen line passes of its
// two routes, and its approximate root and bearing against the library's.
#include "engine/core/FastAtan2.h"
#include "engine/core/FastSqrt.h"
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "gui/hud/Minimap.h"
#include "gui/hud/MinimapScreenClass.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Measures the minimap at two levels: whole updates and route line building on a Minimap set up by
// hand, and the two approximate maths functions on plain numbers. The maths benchmarks come in
// pairs, fast and library, that sweep the same list from Inputs. One iteration there is a whole
// sweep, so the time shown is for about a thousand calls, not one.
constexpr size_t InputCount = 1024;

struct PlayerActor : Actor {
    PlayerActor() : Actor(nullptr, Kind::Player) {}
};

// Values between -500 and 500, starting at 0. Neighbours come in all four combinations of signs,
// so the bearings cover every quadrant.
std::vector<float> Inputs() {
    std::vector<float> values(InputCount);
    for (size_t i = 0; i < InputCount; ++i) values[i] = std::sin(float(i)) * 500.0f;
    return values;
}

void MinimapUpdate(benchmark::State& state) {
    World world;
    PlayerActor player;
    world.SetPlayer(&player);
    std::vector<std::unique_ptr<Npc>> npcs;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& npc = *npcs.emplace_back(std::make_unique<Npc>());
        // Rows of 20, spaced 7 units apart, around a corner at the origin: i = 45 stands at x = 5
        // * 7 = 35, y = 2 * 7 = 14. The division i / 20 must stay an integer one to give the row.
        npc.SetTransform({float(i % 20) * 7.0f, float(i / 20) * 7.0f, 0.0f}, {}, {1, 1, 1});
        npc.SetupAimTarget(&npc);
        npc.dead = true; // every one shows an icon
    }
    Minimap minimap;
    for (auto _ : state) {
        minimap.Update(40);
        benchmark::DoNotOptimize(minimap.iconCount);
    }
    state.counters["icons"] = double(minimap.iconCount);
    // The player is declared after the world and so is destroyed before it; clearing the pointer
    // keeps the world from holding a dead player.
    world.SetPlayer(nullptr);
}
BENCHMARK(MinimapUpdate)->Arg(10)->Arg(100)->Arg(300);

// Eight passes per route, each a line list of the route's 64 points.
void MinimapRoutePasses(benchmark::State& state) {
    Minimap minimap;
    minimap.width = minimap.height = 100;
    minimap.centreX = 400;
    minimap.centreY = 80;
    minimap.minArea = 60.0f;
    minimap.SetScreen(&MinimapScreenClass::Of(1280, 752), 2.0f);
    MapRoute route;
    for (int i = 0; i < 64; ++i) {
        route.points.push_back({float(i) * 3.0f, float(i % 5), 0.0f});
        // Kept in step with points: one polar entry per point, at the same index.
        route.polar.push_back(Minimap::PolarOf(route.points.back(), {}));
    }
    std::vector<float> vertices;
    int64_t passes = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 16; ++pass) {
            // The last two arguments run through (0,0), (1,0), (0,1), (1,1) and repeat, so 16
            // passes use each combination four times.
            minimap.BuildRouteLines(vertices, route, route.points.back(), {}, 0.3f, float(pass % 2),
                                    float(pass / 2 % 2));
            benchmark::DoNotOptimize(vertices.data());
            ++passes;
        }
    }
    state.counters["passes"] = benchmark::Counter(double(passes), benchmark::Counter::kIsRate);
    // Four floats make one vertex; this is the count left by the last pass, not a total.
    state.counters["vertices"] = double(vertices.size() / 4);
}
BENCHMARK(MinimapRoutePasses);

void RootFast(benchmark::State& state) {
    const std::vector<float> in = Inputs();
    // Squaring keeps the argument from being negative, with a largest value near 250,000.
    for (auto _ : state)
        for (float v : in) benchmark::DoNotOptimize(FastSqrt(v * v));
}
BENCHMARK(RootFast);

void RootLibrary(benchmark::State& state) {
    const std::vector<float> in = Inputs();
    for (auto _ : state)
        for (float v : in) benchmark::DoNotOptimize(sqrtf(v * v));
}
BENCHMARK(RootLibrary);

void BearingFast(benchmark::State& state) {
    const std::vector<float> in = Inputs();
    // Stops one short of the end because each value is paired with the next, giving 1,023 bearings
    // per sweep.
    for (auto _ : state)
        for (size_t i = 0; i + 1 < in.size(); ++i)
            benchmark::DoNotOptimize(FastAtan2(in[i], in[i + 1]));
}
BENCHMARK(BearingFast);

void BearingLibrary(benchmark::State& state) {
    const std::vector<float> in = Inputs();
    for (auto _ : state)
        for (size_t i = 0; i + 1 < in.size(); ++i)
            benchmark::DoNotOptimize(atan2f(in[i], in[i + 1]));
}
BENCHMARK(BearingLibrary);

} // namespace
