// A generated level of 5,000 objects loaded through the loading state, one step per frame as
// the game drives it: the frames it takes and the time of each against the 30 ms pass slices.
// Then one gameplay logic step and one frame over the loaded level, and one deferred save.
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_LoadLevel.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "bench/BenchFolder.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "platform/HostFolders.h"
#include "tools/lib/LevelWriter.h"
#include "tools/lib/StreamWriter.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int32_t EntityCount = 5000;
constexpr int32_t DecoType = 1;
constexpr int32_t FrameLimit = 100000;
constexpr const char* LevelPath = "levels/a04.bquarn";

// The level file in a fresh folder that is the working directory while the object lives.
class GeneratedLevel {
public:
    GeneratedLevel() {
        RegisterBuiltinObjectClasses();
        std::filesystem::create_directories(folder.path + "/levels");
        LevelDesc level;
        level.strings.Index("");
        level.types = {{DecoType, level.strings.Index("deco"), 0}};
        RootRecordDesc root;
        for (int32_t i = 0; i < EntityCount; ++i) {
            FolderChildDesc child;
            child.tag = 'e';
            child.typeId = DecoType;
            child.entity.id = 10 + i;
            child.entity.name = level.strings.Index("deco" + std::to_string(i));
            root.folder.children.push_back(child);
        }
        level.roots = {root};
        StreamWriter out;
        WriteLevel(out, level);
        std::ofstream(folder.path + "/" + LevelPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.Data().data()), out.Data().size());
        if (!getcwd(previous, sizeof previous) || chdir(folder.path.c_str()) != 0) previous[0] = 0;
    }
    ~GeneratedLevel() {
        GameStateStack::DestroyAll();
        GameStateStack::Reset();
        if (previous[0] && chdir(previous) != 0) previous[0] = 0;
    }

    // Frames until the gameplay runs; the longest frame in ms.
    static int32_t LoadToPlay(double& longestMs) {
        GameStateStack::ChangeState(new GS_LoadLevel(LevelPath));
        longestMs = 0;
        for (int32_t frames = 1; frames <= FrameLimit; ++frames) {
            const auto start = std::chrono::steady_clock::now();
            GameStateStack::Render();
            GameStateStack::Update();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (took.count() > longestMs) longestMs = took.count();
            if (GS_GamePlay::GetInstance()) return frames;
        }
        return FrameLimit;
    }

private:
    BenchFolder folder;
    char previous[4096] = {};
};

void LoadLevelThroughTheLoader(benchmark::State& state) {
    GeneratedLevel level;
    int32_t frames = 0;
    double longestMs = 0;
    for (auto _ : state) {
        frames = GeneratedLevel::LoadToPlay(longestMs);
        state.PauseTiming();
        GameStateStack::DestroyAll();
        GameStateStack::Reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["entities"] =
        World::GetInstance() ? double(World::GetInstance()->entities.GetCount()) : EntityCount;
}
BENCHMARK(LoadLevelThroughTheLoader)->Unit(benchmark::kMillisecond);

void GameplayStepAndFrame(benchmark::State& state) {
    GeneratedLevel level;
    double longestMs = 0;
    GeneratedLevel::LoadToPlay(longestMs);
    for (auto _ : state) {
        GameStateStack::Update();
        GameStateStack::Render();
    }
}
BENCHMARK(GameplayStepAndFrame)->Unit(benchmark::kMicrosecond);

// The deferred save of a logic step: the level's 5,000 entity states, the common progress and
// the quests, written through temporary files into the working folder.
void DeferredSaveProgress(benchmark::State& state) {
    GeneratedLevel level;
    BenchFolder saves;
    SetHostDataFolder(saves.path.c_str());
    Game game;
    double longestMs = 0;
    GeneratedLevel::LoadToPlay(longestMs);
    for (auto _ : state) game.SaveProgress(true);
    GameStateStack::DestroyAll();
    state.counters["level_save_bytes"] =
        double(std::filesystem::file_size(saves.path + "/" + Game::LevelSaveName("a04")));
    SetHostDataFolder(nullptr);
}
BENCHMARK(DeferredSaveProgress)->Unit(benchmark::kMillisecond);

} // namespace
