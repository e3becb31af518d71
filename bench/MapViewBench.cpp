// The world map's frame with 100 markers: every draw rebuilds the marker list, and each new
// marker is separated from the close ones already placed (quadratic in the worst case, where
// all of them sit at one place), then the markers are drawn.
#include "game/objects/MapIcon.h"
#include "game/quests/Quest.h"
#include "gui/hud/GuiMapView.h"
#include "gui/hud/Minimap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int MarkerCount = 100;

// Frames of a full-screen view over whatever the quests and the minimap hold.
void DrawFrames(benchmark::State& state) {
    GuiMapView view;
    view.SetGeometry(0, 0, 480, 320);
    view.Init();
    for (auto _ : state) {
        view.Draw(0, 0);
        benchmark::DoNotOptimize(view.GetMarkers().data());
    }
    state.SetLabel(std::to_string(view.GetMarkers().size()) + " markers per frame");
}

// A running quest whose 100 spawned characters all stand at the origin.
void BM_MapViewFrame100QuestMarkers(benchmark::State& state) {
    Minimap minimap;
    Quest quest;
    quest.state = Quest::StateRunning;
    std::vector<std::unique_ptr<Entity>> spawned;
    for (int i = 0; i < MarkerCount; ++i) {
        spawned.push_back(std::make_unique<Entity>());
        quest.spawned.push_back(spawned.back().get());
    }
    DrawFrames(state);
}
BENCHMARK(BM_MapViewFrame100QuestMarkers)->Unit(benchmark::kMicrosecond);

// 100 map icons of the minimap, which push others but are never pushed.
void BM_MapViewFrame100MapIcons(benchmark::State& state) {
    Minimap minimap;
    // The World gives the type its index; without one no painter counts as a map icon.
    const int32_t previousIndex = MapIcon::typeIndex;
    MapIcon::typeIndex = 1;
    std::vector<std::unique_ptr<MapIcon>> icons;
    for (int i = 0; i < MarkerCount; ++i) {
        icons.push_back(std::make_unique<MapIcon>());
        minimap.icons[size_t(i)].painter = icons.back().get();
    }
    minimap.iconCount = MarkerCount;
    DrawFrames(state);
    MapIcon::typeIndex = previousIndex;
}
BENCHMARK(BM_MapViewFrame100MapIcons)->Unit(benchmark::kMicrosecond);

} // namespace
