// An NPC's save record as a level save holds it: the interaction and auto-aim bytes, the record
// of what it rides (flags, the mount's placement, its name), then the character's record. The
// NPC stands in a machine with a death state and a body in the collision world, so the record
// can kill or revive it; then it runs a frame.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/ai/Npc.h"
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

namespace {

std::vector<uint8_t> MachineBytes() {
    using W = StatesGameWriter;
    W writer;
    W::Machine machine{"npc", {}, {}};
    for (const char* name : {"Idle", "Death"}) {
        W::State s;
        s.name = name;
        s.groups.push_back({std::string(name) + "_anim", 0, {}});
        machine.states.push_back(s);
    }
    machine.states[1].params = {{"StateType", 4}, {"uncontrolledTypeList", 6}};
    writer.machines.push_back(machine);
    return writer.Build();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> machine = MachineBytes();
    {
        StateDataRegistry registry;
        MemoryStream machineStream(machine.data(), uint32_t(machine.size()), PooledString());
        registry.LoadStream(machineStream);
        CollisionWorld world;
        AnimatedModelInstance model(nullptr);
        Npc npc;
        npc.SetModel(&model);
        npc.InitStateMachine(registry.GetMachine(0));
        npc.capsuleBody =
            std::make_unique<CollisionBody>(0, 0x20000, Vec3{}, Quat{}, Vec3{0.4f, 0.4f, 0.9f});
        world.AddObject(npc.capsuleBody.get());
        auto stream = FuzzStream(data, size, "save_a04");
        npc.Load(*stream);
        npc.fullUpdateRequested = true;
        npc.Update(40);
        npc.SetModel(nullptr);
        ActorStateCollection::DestroyAll();
    }
    AnimationCache::Destroy();
    EndFuzzInput();
    return 0;
}
