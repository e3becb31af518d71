// A character's save record as a level save holds it: the death flags, maximum health and
// health, then the deco's record and the entity's. The character stands alive in a machine with
// a death and a corpse state and a body in the collision world, so every flag combination can
// kill or revive it; the record may name an animation, which the cache remembers as missing.
// An AI character reads the same bytes as its own record: the AI byte, then the character's.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Actor.h"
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

class SavedCharacter : public Actor {
public:
    SavedCharacter() : Actor(nullptr, Kind::Npc) {}
};

// Loads the bytes into the character standing alive in the machine and the collision world.
void LoadAndStep(Actor& character, const StateDataRegistry& registry, CollisionWorld& world,
                 const uint8_t* data, size_t size) {
    AnimatedModelInstance model(nullptr);
    character.SetModel(&model);
    character.InitStateMachine(registry.GetMachine(0));
    character.capsuleBody =
        std::make_unique<CollisionBody>(0, 0x20000, Vec3{}, Quat{}, Vec3{0.4f, 0.4f, 0.9f});
    world.AddObject(character.capsuleBody.get());
    auto stream = FuzzStream(data, size, "save_a04");
    character.Load(*stream);
    character.Update(40);
    character.SetModel(nullptr);
}

std::vector<uint8_t> MachineBytes() {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> machine = MachineBytes();
    {
        StateDataRegistry registry;
        MemoryStream machineStream(machine.data(), uint32_t(machine.size()), PooledString());
        registry.LoadStream(machineStream);
        CollisionWorld world;
        SavedCharacter character;
        LoadAndStep(character, registry, world, data, size);
        AICharacter ai;
        LoadAndStep(ai, registry, world, data, size);
        ActorStateCollection::DestroyAll();
    }
    AnimationCache::Destroy();
    EndFuzzInput();
    return 0;
}
