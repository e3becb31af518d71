// The connector walk of a full upgrade grid, as the inventory draws it every frame on the
// upgrade tab: 16 row connectors and a requirement into each cell of the rows below the first.
#include "game/combat/WeaponDef.h"
#include "gui/menus/UpgradeConnector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void FullGridConnectorWalk(benchmark::State& state) {
    WeaponDef def;
    def.weaponType = 1;
    for (int32_t kind = 1; kind < 4; ++kind)
        for (int32_t level = 0; level < 5; ++level)
            def.upgradeRequirements[kind][level] = {(kind - 1) * 5 + level};
    std::vector<CellRect> cells;
    for (int32_t kind = 0; kind < 4; ++kind)
        for (int32_t level = 0; level < 5; ++level)
            cells.push_back({40 + level * 44, 30 + kind * 40, 30, 28});
    const int32_t levels[4] = {3, 1, 0, 2};
    std::vector<ConnectorPiece> pieces;
    for (auto _ : state) {
        pieces.clear();
        upgrade_connector::WalkGrid(def, levels, cells, 30, 28, 2, pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(FullGridConnectorWalk)->Unit(benchmark::kMicrosecond);

} // namespace
