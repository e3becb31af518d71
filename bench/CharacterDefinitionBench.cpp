// Reading 100 NPC definitions from a generated level: every key of the character definition (the
// 33 surface effects, random state sounds, loot and weapons among them) and of the NPC's own
// tuning, once with the definitions' own models and materials and once through one shared NPC
// template with body parts.
#include "game/characters/NPCDef.h"
#include "tests/game/characters/BodyPartKeys.h"
#include "tests/game/characters/DefinitionKeySets.h"
#include "tests/game/combat/DefinitionLevel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace definition_level;

namespace {

// LevelBytes writes a complete level into memory, with the definitions and the few objects they
// all link to, and the benchmark loads it into a new World in each iteration. DefinitionKeys
// supplies the keys of one definition and is the only place where the two variants differ. Links
// are made by id, so the ids and type numbers here must agree between the keys and the objects
// added to the level.
constexpr int32_t Definitions = 100;
// The definitions take ids 1000 to 1099, clear of the shared objects at 10 to 15.
constexpr int32_t FirstDefinitionId = 1000, TemplateId = 10, EffectId = 11, SoundsId = 12,
                  MaterialId = 13, WeaponId = 14, ItemId = 15;
constexpr int NpcDefType = 7, TemplateType = 8, LootType = 9, MaterialType = 10, PlainType = 11;
const char* const Surfaces[] = {"Sand",  "Snow", "Water", "Rock",  "Metal", "Glass",
                                "Flesh", "Wood", "Ice",   "Grass", "Gravel"};

// The NPC's own tuning keys come first. Then a definition gets either a link to the template or a
// model name of its own with two links to the same material; all later keys are the same in both
// variants. Some values vary with i: ImpactMaterial runs from -1 to 14 and starts again, so i = 15
// gives 14 and i = 16 gives -1.
Keys DefinitionKeys(int32_t i, bool withTemplate) {
    Keys keys = character_level::NpcKeys(Keys());
    if (withTemplate) {
        keys.Link("Template", TemplateId);
    } else {
        keys.Text("Model", "npc" + std::to_string(i) + ".zor")
            .Int("UseMultiMaterials", 1)
            .Links("Materials", {MaterialId, MaterialId});
    }
    keys.Text("Shadow", "shadow.zor")
        .Link("ShadowMaterial", MaterialId)
        .Float("Mass", 1.5)
        .Raw("CollisionVolumeScale", "vector", "[[0.5, 0.5, 1]]")
        .Raw("State", "labels", "[[\"character\", \"Idle\"]]")
        .Float("Health", 100.0 + i)
        .Int("ImpactMaterial", i % 16 - 1)
        .Enums("nameTextID", {{0, "NAME_A"}, {0, "NAME_B"}})
        .Float("WalkSpeedMod", 1.0)
        .Float("RunSpeed", 5.0)
        .Float("TurnSpeed", 180.0)
        .Int("isInvulnerable", 0)
        .Link("randomStateSoundsDef", SoundsId)
        .Int("hideOnDie", 1)
        .Link("hideOnDieEffect", EffectId)
        .Int("replaceModelByEffect", 0)
        .Embedded("itemsLoot", LootType,
                  {Keys().Link("Item", ItemId).Float("Chance", 50.0),
                   Keys().Link("Item", ItemId).Float("Chance", 5.0)})
        .Links("Weapon", {WeaponId});
    // Three prefixes times eleven surfaces make the 33 effect keys, such as WalkEffectSand, all
    // linked to the one effect.
    for (const char* prefix : {"WalkEffect", "RunEffect", "LandEffect"})
        for (const char* surface : Surfaces) keys.Link(std::string(prefix) + surface, EffectId);
    return keys;
}

std::vector<uint8_t> LevelBytes(bool withTemplate) {
    DefinitionLevel level;
    level.AddType(NpcDefType, "NPCDef");
    level.AddType(TemplateType, "NPCTemplate");
    level.AddType(LootType, "ItemLoot");
    level.AddType(MaterialType, "material");
    level.AddType(PlainType, "SoundList");
    Keys family;
    family.Text("model", "family.zor").Int("UseMultiMaterials", 0).Link("Materials", MaterialId);
    for (int k = 1; k <= 4; ++k)
        family.Int("var" + std::to_string(k), 1).Int("Headvar" + std::to_string(k), 1);
    family.Int("enablePartDection", 1)
        .Embedded("BodyParts", PlainType,
                  {character_level::BodyPartKeys("Head_Dummy"),
                   character_level::BodyPartKeys("Spine_Dummy")});
    // The template is written even when no definition links to it, so the two levels differ only
    // in the definitions' keys.
    level.Add(TemplateType, TemplateId, "Family", family);
    level.Add(EffectType, EffectId, "Dust", Keys());
    Keys sound;
    sound.Text("soundEventLabel", "grunt")
        .Int("minTime", 500)
        .Int("maxTime", 1500)
        .Int("repeat", 1)
        .Int("triggerType", 3)
        .Int("StateType", 0)
        .Int("StateActionNavigation", 0)
        .Raw("State", "labels", "[[\"character\", \"Idle\"]]");
    level.Add(PlainType, SoundsId, "Sounds",
              Keys().Embedded("randomStateSounds", PlainType, {sound, sound, sound}));
    level.Add(MaterialType, MaterialId, "Skin", Keys());
    level.Add(WeaponType, WeaponId, "Rifle", Keys());
    level.Add(PlainType, ItemId, "Whisky", Keys());
    for (int32_t i = 0; i < Definitions; ++i)
        level.Add(NpcDefType, FirstDefinitionId + i, "Npc" + std::to_string(i),
                  DefinitionKeys(i, withTemplate));
    return level.Bytes();
}

void ReadNpcDefinitions(benchmark::State& state) {
    const bool withTemplate = state.range(0) != 0;
    const std::vector<uint8_t> bytes = LevelBytes(withTemplate); // written outside the timing
    // Registered before the first World loads, and outside the timing.
    RegisterBuiltinObjectClasses();
    for (auto _ : state) {
        // A new World each time keeps objects of the last iteration out of this one; making and
        // destroying it is part of the measured time.
        World world;
        // The stream is made anew as well, so that every load reads from the start of the same
        // bytes.
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()),
                            PooledString("levels/bench.bquarn"));
        world.Load(stream);
        world.InitAllObjects();
        benchmark::DoNotOptimize(world.entities.FindById(FirstDefinitionId));
    }
    // Counts definitions, not levels: an iteration of 5 ms is reported as 20,000 items per second.
    // The shared objects are loaded in that time too but are not counted.
    state.SetItemsProcessed(state.iterations() * Definitions);
    state.SetLabel(withTemplate ? "through a template" : "own model");
}
BENCHMARK(ReadNpcDefinitions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
