// The inventory menu's rebuild of a shelf of 200 items: the list sorted in shop order and 200
// cards built from the card layout. It runs at every tab switch and purchase; it reports its
// heap allocations per rebuild.
#include "bench/BenchFolder.h"
#include "bench/HeapCounter.h"
#include "bench/MenuBenchPack.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiList.h"
#include "gui/TouchManager.h"
#include "gui/menus/InventoryMenu.h"
#include "tools/lib/InventoryMenuLayout.h"
#include "tools/lib/ItemCardLayout.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

constexpr int32_t ShelfItems = 200;

struct ShopBed {
    ShopBed() {
        LoadMenusFromPack(folder.path,
                          {{InventoryMenu::LevelIndex, BuildInventoryMenuLayout()},
                           {InventoryMenu::CardLevelIndex, BuildItemCardLayout()}},
                          menus);
        // Prices and levels spread so that the sort has work at every rule.
        for (int32_t n = 0; n < ShelfItems; ++n) {
            ItemDef& item = items.emplace_back();
            item.itemType = n % 2 ? ItemDef::TypeConsumable : ItemDef::TypeAmmunition;
            item.shopOrder = n % 7;
            item.coinPrice = n % 3 ? (n * 37) % 500 : 0;
            item.cashPrice = n % 3 ? 0 : (n * 11) % 50;
            item.level = n % 5;
            item.icon = n % 40;
            inventory.AddEntry({&item, n % 4, 0, 0});
        }
        shop = menus.Find<InventoryMenu>();
        if (shop) shop->SetTab(InventoryMenu::ConsumablesTab);
    }

    BenchFolder folder;
    TouchManager touches;
    Inventory inventory;
    std::deque<ItemDef> items;
    InterfaceManager menus;
    InventoryMenu* shop = nullptr;
};

void BM_InventoryRebuild200(benchmark::State& state) {
    ShopBed bed;
    if (!bed.shop || !bed.shop->GetPage()) {
        state.SkipWithError("no inventory menu");
        return;
    }
    bed.shop->RebuildItemList();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        bed.shop->RebuildItemList();
        allocations += heapAllocations.load() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    const auto* list = dynamic_cast<const GuiList*>(bed.shop->GetElement(InventoryMenu::ItemList));
    state.counters["cards"] = list ? double(list->GetDisplay().size()) : 0;
    state.SetLabel("200 entries sorted and carded per iteration");
}
BENCHMARK(BM_InventoryRebuild200)->Unit(benchmark::kMillisecond);

} // namespace
