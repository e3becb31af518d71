// The demo level's frame on Mesa: Game::Render over the first level in play, started as the
// demo starts it (from the game data folder, through the continue state and the loader). The
// CPU time is the calling thread's, the renderer's; the counters give the GL calls and draws
// of one frame.
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "bench/TwoCores.h"
#include "engine/core/System.h"
#include "render/driver/GLApi.h"
#include "render/driver/Renderer.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/GlTestBed.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <unistd.h>

namespace {

constexpr int Width = 800;
constexpr int Height = 480;
constexpr int MaxLoadFrames = 1000;
// Steps of play before the frames are measured: the camera and the HUD settle.
constexpr int SettleSteps = 10;

void BM_DemoLevelFrame(benchmark::State& state) {
    if (!HasTwoCores(state, "Mesa's rasteriser")) return;
    char previous[PATH_MAX] = {};
    if (!getcwd(previous, sizeof previous) || chdir(TARNWICK_GAMEDATA_DIR) != 0)
        return state.SkipWithError("no game data folder; build the gamedata target");
    {
        GlTestBed gl{Width, Height};
        if (!gl.IsValid()) {
            state.SkipWithError("no EGL surface");
        } else {
            GameTestBed bed;
            Game& game = bed.Start(true);
            auto step = [&] {
                bed.clock.AdvanceMs(Game::NominalStepMs);
                game.Tick();
            };
            GameStateStack::ChangeState(new GS_Continue());
            for (int frames = 0; frames < MaxLoadFrames && !GS_GamePlay::GetInstance(); ++frames)
                step();
            if (!GS_GamePlay::GetInstance()) {
                state.SkipWithError("the demo level never came into play");
            } else {
                for (int i = 0; i < SettleSteps; ++i) step();
                uint64_t calls = 0, frames = 0, draws = 0;
                for (auto _ : state) {
                    GLApi::ResetCounts();
                    game.Render();
                    calls += GLApi::TotalCount();
                    draws += System::GetInstance()->GetRenderer()->GetDrawCallCount();
                    ++frames;
                }
                state.counters["gl_calls_per_frame"] = double(calls) / double(frames);
                state.counters["draws_per_frame"] = double(draws) / double(frames);
            }
            GameStateStack::DestroyAll();
            bed.Stop();
        }
    }
    if (chdir(previous) != 0) state.SkipWithError("cannot go back to the working folder");
}
BENCHMARK(BM_DemoLevelFrame)->Unit(benchmark::kMillisecond);

} // namespace
