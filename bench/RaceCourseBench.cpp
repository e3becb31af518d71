// Building a race's course at load: 20 circuit points over a road network of 1,024
// intersections (a 32 x 32 grid, each linked to its four neighbours), walked hop by hop with the
// network's next-link search and cleared of repeated points.
#include "game/ai/paths/PathNode.h"
#include "game/objects/RaceDef.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

constexpr int Side = 32;
constexpr int CircuitPoints = 20;
constexpr float Spacing = 10.0f;

struct RoadGrid {
    RoadGrid() {
        for (int r = 0; r < Side; ++r)
            for (int c = 0; c < Side; ++c) {
                std::vector<int32_t> ids;
                if (c > 0) ids.push_back(Id(c - 1, r));
                if (c + 1 < Side) ids.push_back(Id(c + 1, r));
                if (r > 0) ids.push_back(Id(c, r - 1));
                if (r + 1 < Side) ids.push_back(Id(c, r + 1));
                level.Add(RoadType, Id(c, r), ids, float(c) * Spacing, float(r) * Spacing);
            }
        level.Build();
        // A loop around the grid with points a few blocks apart.
        for (int i = 0; i < CircuitPoints; ++i) {
            const int side = i / 5, step = (i % 5) * 6;
            const int c = side == 0 ? step : side == 1 ? Side - 2 : side == 2 ? Side - 2 - step : 1;
            const int r = side == 0 ? 1 : side == 1 ? step : side == 2 ? Side - 2 : Side - 2 - step;
            race.circuitPoints.push_back(level.Node(Id(c, r)));
        }
    }
    static int32_t Id(int c, int r) { return 1 + r * Side + c; }

    PathLevel level;
    RaceDef race;
};

void BM_BuildCourse(benchmark::State& state) {
    RoadGrid grid;
    for (auto _ : state) {
        grid.race.BuildCourse();
        benchmark::DoNotOptimize(grid.race.path.data());
    }
    state.counters["coursePoints"] = double(grid.race.path.size());
}
BENCHMARK(BM_BuildCourse)->Unit(benchmark::kMillisecond);

} // namespace
