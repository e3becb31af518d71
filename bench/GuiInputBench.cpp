// The GUI's input path: parsing a 64 KB layout (against copying its bytes), one logic step of a
// list holding 100 buttons, and the touch manager's update with ten pointers and a full queue.
#include "engine/core/MemoryStream.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/InputState.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "tools/lib/LayoutWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t LayoutBytes = 64 * 1024;

// Adds 64 records a round until the built layout reaches at least 65,536 bytes, so the result may
// run over by part of a round. The record type cycles through 0 to 9: in round 3 it starts at 3
// and is back at 0 when k = 7.
std::vector<uint8_t> LargeLayout() {
    LayoutWriter writer;
    for (int16_t i = 0; writer.Build().size() < LayoutBytes; ++i) {
        for (int k = 0; k < 64; ++k) writer.Add(static_cast<int16_t>((i + k) % 10), i, k);
    }
    return writer.Build();
}

// The stream and level are made anew in each iteration, so their setup and teardown count as part
// of the parse.
void BM_ParseLayout64K(benchmark::State& state) {
    const std::vector<uint8_t> bytes = LargeLayout();
    for (auto _ : state) {
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("bench.level"));
        stream.Open();
        InterfaceLevel level;
        benchmark::DoNotOptimize(level.Parse(stream));
        benchmark::DoNotOptimize(level.GetRecordCount());
    }
    // An item is a 16-bit word, hence half the bytes: 65,536 bytes would count as 32,768 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bytes.size() / 2));
    state.SetLabel("words");
}
BENCHMARK(BM_ParseLayout64K);

// Gives the parse a baseline: the same bytes and the same item count, copied into a buffer
// allocated before timing.
void BM_CopyLayout64K(benchmark::State& state) {
    const std::vector<uint8_t> bytes = LargeLayout();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bytes.size() / 2));
    state.SetLabel("words");
}
BENCHMARK(BM_CopyLayout64K);

void BM_ListOf100ButtonsStep(benchmark::State& state) {
    TouchManager touches;
    InterfaceManager menus;
    GuiList list;
    list.SetCellLayout(40, 20, 5, 4);
    list.SetRect({0, 0, 240, 120});
    for (int i = 0; i < 100; ++i) {
        auto* button = new GuiButton();
        button->Setup(-1, -1, -1, 0, 0, nullptr, 3, -1, i, false);
        list.AddChild(button);
    }
    // The point (30, 30) lies inside the list's rectangle. The touch is handled before timing and
    // never lifted, so each measured step runs with a pointer down.
    touches.PushTouchDown(1, 30, 30);
    touches.Update();
    for (auto _ : state) {
        list.Update(40, 0, 0);
        // Clears the events after each step so that they cannot pile up over the iterations.
        menus.ClearEvents();
    }
}
BENCHMARK(BM_ListOf100ButtonsStep)->Unit(benchmark::kMicrosecond);

void BM_TouchUpdateTenPointersFullQueue(benchmark::State& state) {
    InputState input;
    TouchManager touches;
    touches.AddKeyZone({0, 0, 100, 100}, 8);
    for (auto _ : state) {
        state.PauseTiming();
        // Refilling empties the manager first, untimed, so each measured Update meets the same
        // queue and no pointer state from the last round.
        touches.Reset();
        for (int i = 0; i < int(TouchManager::MaxQueuedEvents); ++i) {
            const int pointer = i % 10;
            // Ten downs, ten moves and ten ups follow each other, one per pointer, then the
            // pattern repeats. For i = 17 the kind is 1 and pointer 7 moves to (22, 17).
            const int kind = (i / 10) % 3;
            if (kind == 0)
                touches.PushTouchDown(pointer, i % 480, i % 320);
            else if (kind == 1)
                touches.PushTouchMove(pointer, (i + 5) % 480, i % 320);
            else
                touches.PushTouchUp(pointer, i % 480, i % 320);
        }
        state.ResumeTiming();
        touches.Update();
    }
}
BENCHMARK(BM_TouchUpdateTenPointersFullQueue)->Unit(benchmark::kMicrosecond);

} // namespace
