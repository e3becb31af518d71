// The quest block of save_quests for a level of 200 quest linkers, half of them with a quest
// and every one with two iterations: writing it, and reading it back (checked whole first).
#include "engine/core/MemoryStream.h"
#include "engine/core/PooledString.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds one level of linkers and quests, then times QuestLinker's static SaveAll and LoadAll on
// it. Both calls receive only a stream, so a LinkerLevel has to stay alive around the timed loop.
// Its constructor and destructor also reset the shared hooks, so two levels must not overlap.
constexpr int LinkerCount = 200;

struct LinkerLevel {
    LinkerLevel() {
        QuestStep::ResetLists();
        Quest::gameHooks = {};
        Quest::gameHooks.questSaving = [] { return true; };
        for (int i = 0; i < LinkerCount; ++i) {
            linkers.push_back(std::make_unique<QuestLinker>());
            QuestLinker& linker = *linkers.back();
            linker.iterations.resize(2);
            linker.cooldownEnds.assign(2, i);
            if (i % 2 == 0) continue;
            quests.push_back(std::make_unique<Quest>());
            Quest& quest = *quests.back();
            quest.numLevels = 3;
            // Stays within 0 to 2, below numLevels: linker 5 gets a quest at level 5 % 3 = 2.
            quest.level = i % 3;
            quest.linker = &linker;
            QuestLinker::LinkQuest(&linker, &quest);
        }
    }
    ~LinkerLevel() { Quest::gameHooks = {}; }

    // Declared before linkers, so the linkers are destroyed first, while the quests linked to them
    // still exist.
    std::vector<std::unique_ptr<Quest>> quests;
    std::vector<std::unique_ptr<QuestLinker>> linkers;
};

void BM_SaveAll(benchmark::State& state) {
    LinkerLevel level;
    for (auto _ : state) {
        MemoryStream stream;
        QuestLinker::SaveAll(stream);
        benchmark::DoNotOptimize(stream.GetBuffer().Size());
    }
    state.SetItemsProcessed(state.iterations() * LinkerCount);
}
BENCHMARK(BM_SaveAll);

void BM_LoadAll(benchmark::State& state) {
    LinkerLevel level;
    MemoryStream written;
    QuestLinker::SaveAll(written);
    const ByteBuffer& bytes = written.GetBuffer();
    for (auto _ : state) {
        // A new stream for each pass starts again at the first byte; the bytes stay owned by
        // written.
        MemoryStream stream(bytes.Data(), bytes.Size(), PooledString("save_quests"));
        benchmark::DoNotOptimize(QuestLinker::LoadAll(stream));
    }
    state.SetItemsProcessed(state.iterations() * LinkerCount);
}
BENCHMARK(BM_LoadAll);

} // namespace
