// The player controller's logic step with the stick held by a touch, among 100 and 500 other
// characters (each registered as an aim target), on 40 ms steps.
#include "engine/core/Application.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/System.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "scene/animation/AnimationPlayer.h"
#include "tools/lib/StatesGameWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t StepMs = 40;
constexpr TouchRect PadZone{0.0f, 200.0f, 100.0f, 300.0f};

// Every override is empty: the benchmark needs an Application to hold the step time given by
// SetStepTime, and no event reaches any logic through it.
class BenchApplication : public Application {
public:
    void Init() override {}
    void Shutdown() override {}
    void Tick() override {}
    void Suspend() override {}
    void OnFocusGained() override {}
    void SaveOnStop() override {}
    void OnLowMemory(int, int) override {}
    void OnKeyDown(int) override {}
    void OnKeyUp(int) override {}
    void OnTouchMove(int, int, int) override {}
    void OnTouchDown(int, int, int) override {}
    void OnTouchUp(int, int, int) override {}
    void OnTouchCancel(int, int, int) override {}
};

// An actor with an animation player of its own. A request for a state animation restarts that
// player with 1000 whatever name is passed, so no animation has to be looked up.
class BenchActor : public Actor {
public:
    explicit BenchActor(Kind kind) : Actor(nullptr, kind) {}
    AnimationPlayer* GetAnimationPlayer() override { return &player; }
    void PlayStateAnimation(const PooledString&, bool, int32_t, bool) override {
        player.Restart(1000);
    }
    AnimationPlayer player;
};

// Builds the state data in memory: one machine with one state. PlayerControllerStep asks for
// machine 0 and the label "Idle", so a change here must be matched there.
std::vector<uint8_t> MachineBytes() {
    StatesGameWriter writer;
    StatesGameWriter::State idle;
    idle.name = "Idle";
    idle.groups.push_back({"idle_anim", 0, {}});
    writer.machines.push_back(StatesGameWriter::Machine{"bench", {}, {idle}});
    return writer.Build();
}

void PlayerControllerStep(benchmark::State& state) {
    BenchApplication app;
    System::SetApplication(&app, "PlayerControllerBench");
    app.SetStepTime(StepMs);
    const std::vector<uint8_t> bytes = MachineBytes();
    StateDataRegistry registry;
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    registry.LoadStream(stream);
    {
        // This inner block destroys the controller, the actors and the input objects before
        // DestroyAll runs and before the application pointer is cleared.
        InputState input;
        TouchManager touches;
        touches.AddKeyZone(PadZone, VirtualPad::PadZoneKey);
        std::vector<std::unique_ptr<BenchActor>> others;
        for (int64_t i = 0; i < state.range(0); ++i)
            others.push_back(std::make_unique<BenchActor>(Actor::Kind::Npc));
        BenchActor player(Actor::Kind::Player);
        player.InitStateMachine(registry.GetMachine(0));
        player.SetStateByLabel(PooledString("Idle"));
        player.SetHolstered(true);
        PlayerController controller(&player);
        // The touch lands inside PadZone, then moves 21 units along x. The Update between the two
        // lets the press be handled before the move. No release is pushed, so the stick stays held
        // for the whole loop.
        touches.PushTouchDown(0, 50, 250);
        touches.Update();
        touches.PushTouchMove(0, 71, 250);
        touches.Update();
        // Only the touches and the controller are stepped; the other characters are never updated,
        // so they add to the time only through what the controller does about them.
        for (auto _ : state) {
            touches.Update();
            controller.Update();
            benchmark::DoNotOptimize(controller.GetPadSpeed(true));
        }
    }
    ActorStateCollection::DestroyAll();
    // app is a local, so the system must let go of it before this function returns.
    System::SetApplication(nullptr, "");
}
BENCHMARK(PlayerControllerStep)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
