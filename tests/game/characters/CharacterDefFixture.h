#pragma once
// Character definitions, NPC templates and what they link written as JSON level descriptions,
// loaded through a World, with template models written by the model writer and served from a
// counting file source, and the character machine of the state data writer.
#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/TemplateModel.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/CountingFileSource.h"
#include "tools/lib/StatesGameWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace character_level {

using namespace definition_level;

constexpr int NpcDefType = 7, TemplateType = 8, LootType = 9, PlayerDefType = 10,
              VehicleDefType = 11, LodType = 12, MaterialType = 13, PartType = 14, PlainType = 15;

// The names of the nodes whose meshes the instance still has, in node order.
inline std::vector<std::string> NodesWithMeshes(const ModelInstance& model) {
    std::vector<std::string> names;
    const std::vector<std::string> all = TemplateNodeNames();
    for (uint32_t n = 0; n < model.GetNodeCount(); ++n)
        for (uint32_t g = 0; g < model.GetMeshGroupCount(); ++g)
            if (const MeshLodInstance* group = model.GetMeshGroup(g);
                group && group->node == model.GetNode(n) && n < all.size())
                names.push_back(all[n]);
    return names;
}

// Every key of a definition without a template, all present with plain values.
inline Keys PlainDefinitionKeys() {
    Keys keys;
    return keys.Text("Model", "hero.zor")
        .Int("UseMultiMaterials", 0)
        .Link("Materials", 0)
        .Text("Shadow", "None")
        .Link("ShadowMaterial", 0)
        .Float("Mass", 2.0)
        .Raw("CollisionVolumeScale", "vector", "[[0.5, 1, 1]]")
        .Raw("State", "labels", "[[\"character\", \"Walk\"]]")
        .Float("Health", 80.0)
        .Int("ImpactMaterial", 2)
        .Text("nameTextID", "NAME_A");
}

// A level of definitions with the types of this folder, read by a World of the fixture; the
// character machine ("Idle", "Walk", "Death") is loaded, models are served by the file source.
class CharacterDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [id, name] :
             std::vector<std::pair<int, const char*>>{{NpcDefType, "NPCDef"},
                                                      {TemplateType, "NPCTemplate"},
                                                      {LootType, "ItemLoot"},
                                                      {PlayerDefType, "PlayerDef"},
                                                      {VehicleDefType, "VehicleDef"},
                                                      {LodType, "LodCutoff"},
                                                      {MaterialType, "material"},
                                                      {PartType, "BodyPart"},
                                                      {PlainType, "SoundList"}})
            level.AddType(id, name);
        StatesGameWriter writer;
        StatesGameWriter::Machine machine{"character", {}, {}};
        for (const char* name : {"Idle", "Walk", "Death"}) {
            StatesGameWriter::State s;
            s.name = name;
            s.groups.push_back({std::string(name) + "_anim", 0, {}});
            machine.states.push_back(s);
        }
        writer.machines.push_back(machine);
        machineBytes = writer.Build();
        MemoryStream stream(machineBytes.data(), uint32_t(machineBytes.size()), PooledString());
        ASSERT_TRUE(registry.LoadStream(stream));
        files = CountingFileSource::Install();
        files->Add("hero.zor", TemplateModel());
        files->Add("family.zor", TemplateModel());
    }
    void TearDown() override {
        characters.clear();
        world.reset();
        ActorStateCollection::DestroyAll();
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
    }
    bool Load() {
        world = std::make_unique<World>();
        return level.LoadInto(*world);
    }
    template <class T>
    T* Get(int32_t id) {
        return Find<T>(*world, id);
    }
    // A character of the test, destroyed before the world.
    template <class T>
    T& Make() {
        characters.push_back(std::make_unique<T>());
        return static_cast<T&>(*characters.back());
    }

    DefinitionLevel level;
    StateDataRegistry registry;
    std::vector<uint8_t> machineBytes;
    std::shared_ptr<CountingFileSource> files;
    std::unique_ptr<World> world;
    std::vector<std::unique_ptr<Entity>> characters;
};

} // namespace character_level
