// The lock puzzle menu reading its 80 move files when its page is created: a pack of 80 sets of
// 20 puzzles of 12 blocks each, read from the file into the menu's table, in milliseconds.
#include "bench/BenchFolder.h"
#include "gui/PuzzleSet.h"
#include "gui/menus/LockPuzzleMenu.h"
#include "tools/lib/PuzzleSetWriter.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<PuzzleBlockValues> TwelveBlocks() {
    std::vector<PuzzleBlockValues> blocks;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 6; column += 2)
            blocks.push_back({column, row, 2, true, row == 2 && column == 0});
    return blocks;
}

void BM_LockPuzzleLoadMoveFiles(benchmark::State& state) {
    BenchFolder folder;
    const std::string pack = folder.path + "/" + PuzzleData::PackName;
    if (!BuildPuzzlePack(FillPuzzleSets({TwelveBlocks()})).Save(pack)) {
        state.SkipWithError("cannot write the pack");
        return;
    }
    size_t blocks = 0;
    for (auto _ : state) {
        LockPuzzleMenu menu;
        menu.packName = pack;
        menu.LoadMoveFiles();
        blocks += menu.GetTable()[79].puzzles[19].blocks.size();
        benchmark::DoNotOptimize(blocks);
    }
    if (blocks == 0) state.SkipWithError("the pack did not load");
}
BENCHMARK(BM_LockPuzzleLoadMoveFiles)->Unit(benchmark::kMillisecond);

} // namespace
