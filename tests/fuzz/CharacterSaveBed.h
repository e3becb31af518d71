#pragma once
// The bed of the character save records' fuzz targets: the character stands alive in a machine
// with a death and a corpse state, with a model and a body in the collision world, so every
// record can kill or revive it; it loads the input as a level save's record, then runs a frame.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/fuzz/FuzzInput.h"
#include "tools/lib/StatesGameWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace character_save_bed {

inline std::vector<uint8_t> MachineBytes() {
    using W = StatesGameWriter;
    W writer;
    W::Machine machine{"character", {}, {}};
    for (const char* name : {"Idle", "Death", "Corpse"}) {
        W::State s;
        s.name = name;
        s.groups.push_back({std::string(name) + "_anim", 0, {}});
        machine.states.push_back(s);
    }
    machine.states[1].params = {{"StateType", 4}, {"uncontrolledTypeList", 6}};
    writer.machines.push_back(machine);
    return writer.Build();
}

// Loads the input into a fresh Character; beforeFrame may prepare the frame after the load.
template <class Character>
void LoadAndRun(const uint8_t* data, size_t size, void (*beforeFrame)(Character&) = nullptr) {
    static const std::vector<uint8_t> machine = MachineBytes();
    {
        StateDataRegistry registry;
        MemoryStream machineStream(machine.data(), uint32_t(machine.size()), PooledString());
        registry.LoadStream(machineStream);
        CollisionWorld world;
        AnimatedModelInstance model(nullptr);
        Character character;
        character.SetModel(&model);
        character.InitStateMachine(registry.GetMachine(0));
        character.capsuleBody =
            std::make_unique<CollisionBody>(0, 0x20000, Vec3{}, Quat{}, Vec3{0.4f, 0.4f, 0.9f});
        world.AddObject(character.capsuleBody.get());
        auto stream = FuzzStream(data, size, "save_a04");
        character.Load(*stream);
        if (beforeFrame) beforeFrame(character);
        character.Update(40);
        character.SetModel(nullptr);
        ActorStateCollection::DestroyAll();
    }
    AnimationCache::Destroy();
    EndFuzzInput();
}

} // namespace character_save_bed
