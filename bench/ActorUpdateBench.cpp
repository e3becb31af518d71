// One game logic step of 100 characters that stand still: each advances its animation and
// runs its update over a looping state with reload, weapon-animation and trigger tracks;
// movement is not part of the step.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimationPlayer.h"
#include "tools/lib/StatesGameWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int ActorCount = 100;
constexpr int32_t StepMs = 40;
constexpr int32_t AnimationMs = 1000;

// Needs no model: it owns its player, and a request for a state animation restarts that player
// with a fixed length of 1000 ms, whatever the animation's name.
class SteppedActor : public Actor {
public:
    SteppedActor() : Actor(nullptr, Kind::Npc) {}
    AnimationPlayer* GetAnimationPlayer() override { return &player; }
    void PlayStateAnimation(const PooledString&, bool, int32_t, bool loops) override {
        player.Restart(AnimationMs);
        player.looping = loops;
    }
    AnimationPlayer player;
};

// Builds a machine of one state. Its Loop track covers the whole animation, and three 20 ms tracks
// start inside it at 100, 250 and 500 ms.
std::vector<uint8_t> MachineBytes() {
    using W = StatesGameWriter;
    W::State idle;
    idle.name = "Idle";
    idle.params = {{"navigationActionList", 1}};
    const auto track = [](const char* name, int32_t start) {
        return W::Track{name, {{start, 20, 0, std::nullopt}}, 0};
    };
    idle.groups.push_back(
        {"idle",
         0,
         {W::Track{"Loop", {{0, AnimationMs, 0, std::nullopt}}, 0}, track("RELOAD_0", 500),
          track("WANIM_0", 250), track("TRIGGER_0", 100)}});
    // Leads Idle back to itself, so the machine offers no other state to go to.
    W::Transition again;
    again.event = -1;
    again.kind = 0;
    again.target = std::string("Idle");
    idle.transitions.push_back(again);
    W writer;
    writer.machines.push_back(W::Machine{"bench", {}, {idle}});
    return writer.Build();
}

void StepOfHundredActors(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MachineBytes();
    StateDataRegistry registry;
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    registry.LoadStream(stream);
    std::vector<std::unique_ptr<SteppedActor>> actors;
    for (int i = 0; i < ActorCount; ++i) {
        auto actor = std::make_unique<SteppedActor>();
        actor->InitStateMachine(registry.GetMachine(0));
        actor->SetState(0, true);
        // Set after SetState, since entering a state can restart the player. Steps of 40 in 1000
        // ms give 25 start times with four actors on each: actor 26 starts at 1040 % 1000 = 40.
        actor->player.time = (i * StepMs) % AnimationMs; // spread over the animation
        actors.push_back(std::move(actor));
    }
    for (auto _ : state) {
        for (const auto& actor : actors) {
            // The player moves first, so that Update works with the time of this step.
            actor->player.Advance(StepMs);
            actor->Update(uint32_t(StepMs));
        }
        benchmark::ClobberMemory();
    }
    // The actors go before the shared collections are destroyed; the registry, declared earlier,
    // outlives them.
    actors.clear();
    ActorStateCollection::DestroyAll();
}
BENCHMARK(StepOfHundredActors)->Unit(benchmark::kMicrosecond);

} // namespace
