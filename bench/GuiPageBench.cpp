// Menu pages: filling a page's list with 100 buttons through AddButton, each addition laying the
// whole page out again, as menus do when they build their run-time content.
#include "engine/core/MemoryStream.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "tools/lib/LayoutWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int ButtonCount = 100;

void BM_AddButtons100(benchmark::State& state) {
    LayoutWriter writer;
    writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
    writer.Add(InterfaceLevel::ListRecord, 0, 0);
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("bench.level"));
    stream.Open();
    InterfaceLevel level;
    level.Parse(stream);
    TouchManager touches;
    InterfaceManager menus;
    for (auto _ : state) {
        GuiPage page;
        page.BuildFromLevel(&level);
        for (int i = 0; i < ButtonCount; ++i)
            benchmark::DoNotOptimize(page.AddButton(GuiPage::LastPanel, GuiButton::NoIcon,
                                                    GuiButton::NoIcon, GuiButton::NoIcon, 0, 0,
                                                    GuiButton::NoText, 3, -1, i, false));
    }
    state.SetLabel("100 buttons per iteration");
}
BENCHMARK(BM_AddButtons100)->Unit(benchmark::kMillisecond);

} // namespace
