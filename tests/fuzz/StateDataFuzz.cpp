// "states_game": the state machines with their states, parameters, transitions and event
// tracks, and each of them found again by its name as the characters look them up; then the
// characters' state definitions built from each machine.
#include "engine/core/StateDataRegistry.h"
#include "engine/core/StateMachineData.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void LookUpState(const StateData& state) {
    for (const StateParam& param : state.parameters) state.GetParamFloat(*param.name, 0.0f);
    for (size_t group = 0; group < state.trackGroups.size(); ++group) {
        for (const StateEventTrack& track : state.trackGroups[group].tracks) {
            state.FindTrackEntry(static_cast<int>(group), *track.name);
            // A window inside and a window wrapping round the end.
            track.GetEventValue(0, 30, -1);
            track.GetEventLength(30, 0);
        }
    }
}

void BuildCollection(const StateMachineData* machine) {
    const ActorStateCollection* c = ActorStateCollection::GetOrCreate(machine);
    for (int i = 0; i < c->GetStateCount(); ++i) {
        const ActorStateDef* state = c->GetState(i);
        state->GetAnimationName(ActorStateDef::PlayerVariant);
        state->PickRandomTransition();
        c->FindVariant(i, 2, 10, 1, -1, 0, -1);
        c->PickRandomAlternative(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StateDataRegistry registry;
    auto stream = FuzzStream(data, size, "states_game");
    if (registry.LoadStream(*stream)) {
        for (int i = 0; i < registry.GetMachineCount(); ++i) {
            const StateMachineData* machine = registry.GetMachine(i);
            registry.FindMachine(*machine->name);
            for (const StateData& state : machine->states) {
                machine->FindState(*state.name);
                LookUpState(state);
            }
            BuildCollection(machine);
        }
    }
    ActorStateCollection::DestroyAll();
    EndFuzzInput();
    return 0;
}
