// The inventory's per-step and per-kill work: 50 pick-ups lying in the world, each with its
// materials applied again and its distance to the player tested every logic step, and a loot
// roll of 1, 5 or 10 winners tried and then given.
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "fx/effects/ModelInstancePool.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "render/driver/Material.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MaterialSource.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"
#include "tools/lib/StreamWriter.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t StepMs = 40;

class PlainMaterial : public MaterialSource {
public:
    const Material& GetMaterial() const override { return material; }
    const std::vector<PooledString>& GetPassTextureNames(uint32_t) const override { return names; }
    Material material;
    std::vector<PooledString> names;
};

// The player stand-in, far from every pick-up, so that none is collected.
class Bystander : public Entity {
public:
    Bystander() { EnsureTransform().position = Vec3{500.0f, 0.0f, 0.0f}; }
};

void BM_UpdatePickups(benchmark::State& state) {
    BenchFolder folder;
    SaveBytes(folder.path + "/coin.zor",
              WriteModel(MakeSingleMeshModel(MakeGridSubMesh(2, 2, 0.25f), "coin")));
    FileSystem::GetInstance()->MountDirectory(PooledString(folder.path.c_str()), PooledString("*"));
    {
        RenderScene scene;
        World world;
        Bystander player;
        world.SetPlayer(&player);
        PlainMaterial material;
        ItemDef item;
        item.itemType = ItemDef::TypeWeapon;
        item.autopick = true;
        item.modelName = PooledString("coin.zor");
        item.materials = {&material};
        Inventory inventory;
        inventory.RegisterItem(&item);
        for (int32_t slot = 0; slot < Inventory::PickupSlotCount; ++slot)
            inventory.SpawnPickup(&item, Vec3{float(slot), 0.0f, 0.0f});
        if (inventory.GetPickupCount() != Inventory::PickupSlotCount)
            state.SkipWithError("the pick-up models were not made");
        for (auto _ : state) {
            inventory.UpdatePickups(StepMs);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * Inventory::PickupSlotCount);
        inventory.ClearPickups();
        world.SetPlayer(nullptr);
        ModelInstancePool::DestroyInstance();
    }
    FileSystem::DestroyInstance();
}
BENCHMARK(BM_UpdatePickups)->Unit(benchmark::kMicrosecond);

// Winners that always win: half stackable ammunition, half counted weapons, each roll tried
// against the stacks and then given; the given units are removed again outside the timing.
void BM_RollLoot(benchmark::State& state) {
    const int winners = int(state.range(0));
    Inventory inventory;
    inventory.SetCapacity(64);
    std::vector<std::unique_ptr<ItemDef>> items;
    std::vector<std::unique_ptr<ItemLoot>> entries;
    std::vector<const ItemLoot*> loot;
    for (int i = 0; i < winners; ++i) {
        auto& item = items.emplace_back(std::make_unique<ItemDef>());
        item->itemType = i % 2 ? ItemDef::TypeWeapon : ItemDef::TypeAmmunition;
        item->stackSize = 20;
        item->amount = 30;
        inventory.RegisterItem(item.get());
        auto& entry = entries.emplace_back(std::make_unique<ItemLoot>());
        entry->item = item.get();
        entry->chance = 100.0f;
        loot.push_back(entry.get());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(inventory.RollLoot(loot, true, false, true, false));
        state.PauseTiming();
        for (auto& item : items) inventory.RemoveItem(item.get(), item->amount);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * winners);
}
BENCHMARK(BM_RollLoot)->Arg(1)->Arg(5)->Arg(10);

} // namespace
