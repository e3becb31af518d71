// The achievements browser: building its 76 cells from the cell layout on every entry, and one
// update in key mode, which builds the selected achievement's details again every step. Both
// report their heap allocations per iteration.
#include "bench/BenchFolder.h"
#include "bench/HeapCounter.h"
#include "game/quests/AchievementManager.h"
#include "gui/GuiList.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/MenuTable.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t StepMs = 40;

// Answers each query for the input mode with 1, so the updates measured here run in key mode.
class KeyModeServices : public MenuServices {
public:
    int32_t GetInputMode() const override { return 1; }
};

// A panel and the group that takes its texts, at element numbers n and n + 1.
void Details(LayoutWriter& writer) {
    const size_t panel = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
    writer.SetWord(panel, "width", 80);
    writer.SetWord(panel, "height", 80);
    writer.Add(InterfaceLevel::GroupRecord, 0, 0);
}

// Builds the browser's level. The order of the Add calls matters: a record's element number is its
// place in that order, as the trailing comments count, so inserting or dropping a record shifts
// all the later ones.
LayoutWriter BrowserLayout() {
    LayoutWriter writer;
    Details(writer); // 0, 1
    Details(writer); // 2, 3
    const size_t close = writer.Add(InterfaceLevel::ButtonRecord, 0, 0);
    writer.SetWord(close, "text", int16_t(AchievementsMenu::CloseText));
    Details(writer); // 5, 6
    // Occupies number 7, so that the next pair lands on 8 and 9.
    writer.Add(InterfaceLevel::SkippedRecord, 0, 0);
    Details(writer);                                                           // 8, 9
    Details(writer);                                                           // 10, 11
    writer.Add(InterfaceLevel::SpriteRecord, 0, 0);                            // 12
    const size_t holder = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0); // 13
    writer.SetWord(holder, "width", 960);
    writer.SetWord(holder, "height", 320);
    const size_t grid = writer.Add(InterfaceLevel::ListRecord, 0, 0);
    writer.SetWord(grid, "cellWidth", 80);
    writer.SetWord(grid, "cellHeight", 80);
    writer.SetWord(grid, "columns", int16_t(AchievementsMenu::Columns));
    writer.SetWord(grid, "rows", 2);
    for (int i = 0; i < 3; ++i) Details(writer); // 15 to 20
    return writer;
}

// Builds the level of one grid cell: a panel and its group at 0 and 1, a button at 2, two sprites
// at 3 and 4.
LayoutWriter CellLayout() {
    LayoutWriter writer;
    Details(writer);
    writer.Add(InterfaceLevel::ButtonRecord, 0, 0);
    writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
    writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
    return writer;
}

// Sets up a loaded browser for one benchmark: it writes a pack of layouts into its own folder,
// loads the menus from there and unlocks some achievements. The benchmarks check browser for null
// before using it.
struct BrowserBed {
    BrowserBed() {
        DataPackWriter pack;
        for (int32_t index = 0; index < InterfaceManager::LevelFileCount; ++index) {
            char name[64];
            // File names count from 1, so index 0 takes number 1. Each index gets a file; those
            // other than the browser and its cell hold a single skipped record.
            std::snprintf(name, sizeof name, InterfaceManager::LevelNameFormat, index + 1);
            LayoutWriter placeholder;
            placeholder.Add(InterfaceLevel::SkippedRecord, 0, 0);
            if (index == AchievementsMenu::LevelIndex)
                pack.Add(name, BrowserLayout().Build());
            else if (index == AchievementsMenu::CellLevelIndex)
                pack.Add(name, CellLayout().Build());
            else
                pack.Add(name, placeholder.Build());
        }
        pack.Save(folder.path + "/" + InterfaceManager::PackName);
        char previous[PATH_MAX];
        const bool back = getcwd(previous, sizeof previous) != nullptr;
        // The unlocks save the achievements file into the folder too.
        if (chdir(folder.path.c_str()) == 0) {
            menus.LoadLevels(BuildMenuTable);
            // Unlocks 0, 3, 6 and so on, and leaves the two after each one alone.
            for (int32_t n = 0; n < AchievementManager::Count; n += 3) achievements.Unlock(n);
            if (back && chdir(previous) != 0) std::perror("chdir");
        }
        MenuServices::Install(std::make_unique<KeyModeServices>());
        browser = menus.Find<AchievementsMenu>();
    }
    // This body runs before the members are destroyed, so the services are replaced while the
    // menus still exist.
    ~BrowserBed() { MenuServices::Install(nullptr); }

    // Members are destroyed in reverse order, so the menus go before the managers and the folder
    // goes last.
    BenchFolder folder;
    TouchManager touches;
    AchievementManager achievements;
    InterfaceManager menus;
    AchievementsMenu* browser = nullptr;
};

void BM_AchievementsEntry(benchmark::State& state) {
    BrowserBed bed;
    if (!bed.browser) {
        state.SkipWithError("no browser");
        return;
    }
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        bed.browser->SetState(Menu::Entering);
        allocations += heapAllocations.load() - before;
    }
    // The sum covers all iterations and kAvgIterations divides it by their number: 6000
    // allocations over 20 iterations are reported as 300.
    state.counters["allocations"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    const GuiList* grid = bed.browser->GetGrid();
    state.counters["cells"] = grid ? double(grid->GetDisplay().size()) : 0;
    state.SetLabel("76 cells built and the first details per iteration");
}
BENCHMARK(BM_AchievementsEntry)->Unit(benchmark::kMillisecond);

void BM_AchievementsKeyModeUpdate(benchmark::State& state) {
    BrowserBed bed;
    if (!bed.browser) {
        state.SkipWithError("no browser");
        return;
    }
    bed.browser->SetState(Menu::Entering);
    // Set after the entry, so that nothing the entry does to the selection can replace it. The
    // member is static, so the value outlives this bed.
    AchievementsMenu::keySelection = 7;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        bed.browser->Update(StepMs);
        allocations += heapAllocations.load() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetLabel("one key-mode step, its details built again");
}
BENCHMARK(BM_AchievementsKeyModeUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
