// Reading 100 weapon definitions with their 100 projectile definitions from a generated level,
// and the key lookups of those definitions: the entities' case-insensitive scans of their
// property lists against a std::unordered_map of pooled names built per definition.
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "world/EntityProperty.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace definition_level;

namespace {

// Builds one level as bytes, once per process, and has each benchmark load its own World from
// them. The first benchmark times the loading itself. The other two load before their timed loops
// and then look up the same keys in the same 200 definitions, so that their times can be compared
// directly.
constexpr int32_t Definitions = 100;
// Weapons take ids 1000 to 1099 and projectiles 2000 to 2099. The ranges would meet if Definitions
// went above 1000.
constexpr int32_t FirstWeaponId = 1000, FirstProjectileId = 2000;

struct GeneratedLevel {
    GeneratedLevel() {
        for (int32_t i = 0; i < Definitions; ++i) {
            // Each weapon is given the id of the projectile with the same index: weapon 1007 gets
            // 2007.
            Keys weapon = FirearmKeys(FirstProjectileId + i);
            weapon.Int("primaryFireRate", 200 + i).Int("ClipSize", 6);
            Keys projectile = ProjectileKeys(10.0 + i);
            // Each turn overwrites both name lists, so the last definition's keys stand for all of
            // its kind in the lookups.
            weaponKeys = weapon.Names();
            projectileKeys = projectile.Names();
            level.Add(WeaponType, FirstWeaponId + i, "Weapon" + std::to_string(i), weapon);
            level.Add(ProjectileType, FirstProjectileId + i, "Projectile" + std::to_string(i),
                      projectile);
        }
        bytes = level.Bytes();
    }
    DefinitionLevel level;
    std::vector<uint8_t> bytes;
    std::vector<std::string> weaponKeys;
    std::vector<std::string> projectileKeys;
};

// The static is built on the first call and never changes afterwards, so the lookups can keep
// pointers to its key lists.
const GeneratedLevel& Generated() {
    static const GeneratedLevel generated;
    return generated;
}

// The object classes are registered before the stream is read, and objects are initialised only
// once the whole level is loaded, when a weapon and its projectile are both present whatever their
// order in the stream.
void LoadWorld(World& world) {
    const GeneratedLevel& generated = Generated();
    RegisterBuiltinObjectClasses();
    MemoryStream stream(generated.bytes.data(), uint32_t(generated.bytes.size()),
                        PooledString("levels/bench.bquarn"));
    world.Load(stream);
    world.InitAllObjects();
}

void ReadWeaponDefinitions(benchmark::State& state) {
    for (auto _ : state) {
        // The world lives for one iteration, so the time includes its destruction as well as the
        // load.
        World world;
        LoadWorld(world);
        benchmark::DoNotOptimize(world.entities.FindById(FirstWeaponId));
    }
    // An item is one weapon together with its projectile: 100 items per iteration for 200
    // definitions read.
    state.SetItemsProcessed(state.iterations() * Definitions);
}
BENCHMARK(ReadWeaponDefinitions)->Unit(benchmark::kMillisecond);

// Every key of every definition once, through the entity's own property search (the loaders'
// way: the key's text is pooled, then the list is scanned ignoring case).
void LookUpKeysByScan(benchmark::State& state) {
    World world;
    LoadWorld(world);
    const GeneratedLevel& generated = Generated();
    std::vector<std::pair<const Entity*, const std::vector<std::string>*>> definitions;
    for (int32_t i = 0; i < Definitions; ++i) {
        definitions.emplace_back(world.entities.FindById(FirstWeaponId + i), &generated.weaponKeys);
        definitions.emplace_back(world.entities.FindById(FirstProjectileId + i),
                                 &generated.projectileKeys);
    }
    for (auto _ : state) {
        for (const auto& [object, keys] : definitions) {
            // The pooled string is made inside the timed loop here and in the map benchmark alike,
            // so the difference between the two comes from the search.
            for (const std::string& key : *keys)
                benchmark::DoNotOptimize(object->FindProperty(PooledString(key.c_str())));
        }
    }
    // An item here is every key of one weapon and its projectile, not a single lookup.
    state.SetItemsProcessed(state.iterations() * Definitions);
}
BENCHMARK(LookUpKeysByScan)->Unit(benchmark::kMillisecond);

// The same lookups in a map of pooled names per definition, built once outside the timing.
void LookUpKeysInUnorderedMap(benchmark::State& state) {
    World world;
    LoadWorld(world);
    const GeneratedLevel& generated = Generated();
    using PropertyMap = std::unordered_map<PooledString, const EntityProperty*, PooledStringHash>;
    std::vector<std::pair<PropertyMap, const std::vector<std::string>*>> definitions;
    for (int32_t i = 0; i < Definitions; ++i) {
        // Adds two maps per turn: for i = 7, those of entities 1007 and 2007, each paired with the
        // key list of its kind.
        for (const auto& [id, keys] :
             {std::pair{FirstWeaponId + i, &generated.weaponKeys},
              std::pair{FirstProjectileId + i, &generated.projectileKeys}}) {
            PropertyMap map;
            const Entity* object = world.entities.FindById(uint32_t(id));
            // The map points into the entity's own property list, so the world must stay loaded
            // and unchanged while the maps are in use. If a name occurs twice, emplace keeps the
            // first property.
            for (const EntityProperty& property : *object->GetProperties())
                map.emplace(*property.GetName(), &property);
            definitions.emplace_back(std::move(map), keys);
        }
    }
    for (auto _ : state) {
        for (const auto& [map, keys] : definitions) {
            for (const std::string& key : *keys) {
                auto found = map.find(PooledString(key.c_str()));
                // A missing key gives null, as the end iterator must not be dereferenced.
                benchmark::DoNotOptimize(found == map.end() ? nullptr : found->second);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Definitions);
}
BENCHMARK(LookUpKeysInUnorderedMap)->Unit(benchmark::kMillisecond);

} // namespace
