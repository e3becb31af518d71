// The achievements file written by the item adds a loot roll notifies, one write per winner,
// with 1, 5 and 10 winners (the winners' adds reach the achievements once the inventory reports
// them); and the write of one unlock. Counters: file writes per roll.
#include "bench/BenchFolder.h"
#include "game/quests/AchievementManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Winners whose names no item record lists, so that every roll costs the writes alone.
void NotifiedAddsOfARoll(benchmark::State& state) {
    BenchFolder folder;
    AchievementManager achievements;
    achievements.Load(folder.path);
    const int64_t winners = state.range(0);
    const int32_t before = achievements.GetSaveCount();
    for (auto _ : state)
        for (int64_t i = 0; i < winners; ++i) achievements.OnItemAddedByName("ITEM_Ammo_Rifle");
    state.counters["writes_per_roll"] =
        double(achievements.GetSaveCount() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * winners);
}
BENCHMARK(NotifiedAddsOfARoll)->Arg(1)->Arg(5)->Arg(10);

void UnlockWrite(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh folder state: the file of the last iteration would hold the unlock already.
        std::filesystem::remove(std::filesystem::path(folder.path) / AchievementManager::FileName);
        auto achievements = std::make_unique<AchievementManager>();
        achievements->Load(folder.path);
        state.ResumeTiming();
        achievements->Unlock(40);
        state.PauseTiming();
        achievements.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(UnlockWrite);

} // namespace
