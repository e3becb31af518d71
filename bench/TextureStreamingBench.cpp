// The per-frame streaming step on Mesa with 200, 400 and 1,000 loaded textures in use, none of
// which changes level (the step walks all of them), in µs against its 1 ms budget; and the
// step's full sort of the candidates by view distance against std::partial_sort (the nearest
// 16) and std::nth_element of the same list.
#include "app/android/EngineHooks.h"
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "host/native/EglSurface.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Also the largest count a run may ask for, because LoadFirst and Candidates index the texture
// list by it.
constexpr int MaxTextures = 1000;
constexpr int NearestCount = 16;
constexpr float NearViewDist = 60.0f;

// The textures are plain pointers to objects the manager's cache owns. ready stays false unless
// all of them were found and prepared.
struct Scene {
    EglSurface surface{16, 16};
    BenchFolder folder;
    std::vector<TextureBase*> textures;
    bool ready = false;
};

Scene* Setup() {
    static std::unique_ptr<Scene> scene;
    if (scene) return scene.get();
    scene = std::make_unique<Scene>();
    if (!scene->surface.IsValid() || scene->folder.path.empty()) return scene.get();
    DdsTexture dds;
    // Three mip levels, one colour entry for each, so the textures have other levels the streaming
    // step could choose.
    dds.levelColours.assign(3, Rgba8{});
    const std::vector<uint8_t> bytes = BuildDds(dds);
    std::vector<PooledString> names;
    for (int i = 0; i < MaxTextures; ++i) {
        char name[32];
        snprintf(name, sizeof name, "stream%04d.dds", i);
        SaveBytes(scene->folder.path + "/" + name, bytes);
        names.emplace_back(name);
    }
    FileSystem::GetInstance()->MountDirectory(PooledString(scene->folder.path.c_str()),
                                              PooledString("*"));
    System::SetApplication(nullptr, "TextureStreamingBench");
    InstallEngineHooks();
    System::Init(false, 0);
    TextureManager* manager = TextureManager::GetInstance();
    // A fixed seed gives the same distances in each run, so the sorts always get the same input
    // order.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> distance(0.0f, NearViewDist);
    for (const PooledString& name : names) {
        TextureBase* texture = manager->GetTexture(name, 0);
        // One missing texture ends the setup with ready still false, so no benchmark runs on a
        // shorter list than it reports.
        if (!texture) return scene.get();
        // Nothing here draws with the textures, so use count, bind and view distance are set by
        // hand to make them look in use in this frame.
        texture->useCount = 1;
        texture->Bind(0); // this frame: no idle frames
        texture->minViewDist = distance(random);
        scene->textures.push_back(texture);
    }
    manager->streamingEnabled = true;
    scene->ready = true;
    return scene.get();
}

// The first count textures loaded, the others unloaded (no candidates).
void LoadFirst(Scene* scene, int count) {
    // Touches only textures in the wrong state. Going from 200 to 400 loads 200 more, and calling
    // it again with the same count does nothing, which matters because the library may run a
    // benchmark function several times per argument.
    for (int i = 0; i < MaxTextures; ++i) {
        TextureBase* texture = scene->textures[size_t(i)];
        if (i < count && !texture->IsLoaded()) texture->Load();
        if (i >= count && texture->IsLoaded()) texture->Unload();
    }
}

void BM_ReloadStep(benchmark::State& state) {
    Scene* scene = Setup();
    if (!scene->ready) return state.SkipWithError("no GL surface or folder");
    const int count = int(state.range(0));
    LoadFirst(scene, count);
    TextureManager* manager = TextureManager::GetInstance();
    // Loading was done above, so the loop times the step alone.
    for (auto _ : state) manager->ReloadStep(1, 1);
    // A level change would leave a task pending, and the time would then include more than the
    // walk over the textures. The result is thrown out instead of being reported.
    if (manager->PendingTaskCount() != 0) state.SkipWithError("a texture changed level");
    state.counters["textures"] = count;
}
BENCHMARK(BM_ReloadStep)->Arg(200)->Arg(400)->Arg(MaxTextures)->Unit(benchmark::kMicrosecond);

// Equal distances give false both ways, as the standard sorts require of a comparison. Taking the
// pointers by reference avoids copying them on each comparison.
bool Nearer(const std::shared_ptr<TextureBase>& a, const std::shared_ptr<TextureBase>& b) {
    return a->minViewDist < b->minViewDist;
}

// The step's candidate list: shared references in cache order.
std::vector<std::shared_ptr<TextureBase>> Candidates(Scene* scene, int count) {
    std::vector<std::shared_ptr<TextureBase>> list;
    // An alias of an empty shared_ptr has no control block, so copying and moving the entries
    // changes no reference count. The pointers stay valid only as long as the cache keeps the
    // textures.
    for (int i = 0; i < count; ++i) // non-owning: the cache owns them
        list.emplace_back(std::shared_ptr<TextureBase>{}, scene->textures[size_t(i)]);
    return list;
}

enum class Order { Sort, PartialSort, NthElement };

// The order is a template argument, so the choice is made at compile time and no branch for it
// runs inside the timed loop.
template <Order order>
void BM_CandidateOrder(benchmark::State& state) {
    Scene* scene = Setup();
    if (!scene->ready) return state.SkipWithError("no GL surface or folder");
    const std::vector<std::shared_ptr<TextureBase>> unsorted =
        Candidates(scene, int(state.range(0)));
    // Limits the count to the list's length, so that begin plus nearest cannot pass the end when
    // there are fewer than 16 candidates.
    const auto nearest = std::min<ptrdiff_t>(NearestCount, ptrdiff_t(unsorted.size()));
    std::vector<std::shared_ptr<TextureBase>> list;
    list.reserve(unsorted.size());
    for (auto _ : state) {
        // Each iteration starts from the unsorted list again; otherwise all but the first would
        // get input already put in order. The copy is timed in all three variants alike, and the
        // reserve above keeps it from allocating.
        list.assign(unsorted.begin(), unsorted.end());
        if constexpr (order == Order::Sort) {
            std::sort(list.begin(), list.end(), Nearer);
        } else if constexpr (order == Order::PartialSort) {
            // Leaves the 16 nearest at the front in ascending order and the rest in no particular
            // order.
            std::partial_sort(list.begin(), list.begin() + nearest, list.end(), Nearer);
        } else {
            // Puts the 16 nearest in front without ordering them, so the first entry need not be
            // the nearest of all. It does less than the other two and suits a caller that needs
            // just the set.
            std::nth_element(list.begin(), list.begin() + nearest, list.end(), Nearer);
        }
        benchmark::DoNotOptimize(list.front());
    }
}
BENCHMARK_TEMPLATE(BM_CandidateOrder, Order::Sort)
    ->Arg(200)
    ->Arg(400)
    ->Arg(MaxTextures)
    ->Unit(benchmark::kMicrosecond);
// The template argument becomes part of the reported name, as in
// BM_CandidateOrder<Order::PartialSort>/200.
BENCHMARK_TEMPLATE(BM_CandidateOrder, Order::PartialSort)
    ->Arg(200)
    ->Arg(400)
    ->Arg(MaxTextures)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CandidateOrder, Order::NthElement)
    ->Arg(200)
    ->Arg(400)
    ->Arg(MaxTextures)
    ->Unit(benchmark::kMicrosecond);

} // namespace
