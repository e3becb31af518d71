// The texture cache on Mesa: a hit among 2,000 cached names (looked up by interned identity)
// against a std::unordered_map keyed by the name strings, and the header-only registration of
// a new texture (open, read the container header, close), reported as files/s.
#include "app/android/EngineHooks.h"
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "host/native/EglSurface.h"
#include "render/effects/Texture.h"
#include "render/effects/TextureManager.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int CachedNames = 2000;
constexpr int HeaderFiles = 1000;

// names and texts hold the same file names at the same positions, once interned and once as plain
// strings. ready turns true at the very end of Setup, so false covers a failure at any step.
struct Cache {
    EglSurface surface{16, 16};
    BenchFolder folder;
    std::vector<PooledString> names;
    std::vector<std::string> texts;
    bool ready = false;
};

// Does its work on the first call and returns the same object afterwards, even when that call
// failed. It does not try again, so callers have to test ready before they touch the manager.
Cache* Setup() {
    static std::unique_ptr<Cache> cache;
    if (cache) return cache.get();
    cache = std::make_unique<Cache>();
    if (!cache->surface.IsValid() || cache->folder.path.empty()) return cache.get();
    DdsTexture dds;
    // The same bytes are saved under all names: the benchmarks are about names and headers, so the
    // pixels do not matter.
    const std::vector<uint8_t> bytes = BuildDds(dds);
    for (int i = 0; i < CachedNames; ++i) {
        char name[32];
        snprintf(name, sizeof name, "tex%04d.dds", i);
        SaveBytes(cache->folder.path + "/" + name, bytes);
        cache->names.emplace_back(name);
        cache->texts.emplace_back(name);
    }
    // Comes after the files are written, and the textures are requested after the mount, by bare
    // file name.
    FileSystem::GetInstance()->MountDirectory(PooledString(cache->folder.path.c_str()),
                                              PooledString("*"));
    System::SetApplication(nullptr, "TextureCacheBench");
    InstallEngineHooks();
    System::Init(false, 0);
    TextureManager* manager = TextureManager::GetInstance();
    manager->SetDeferredUpload(true);
    // The first request registers each name. It happens here so that the timed requests find their
    // texture in the cache.
    for (const PooledString& name : cache->names) manager->GetTexture(name);
    cache->ready = true;
    return cache.get();
}

void BM_TextureManagerHit(benchmark::State& state) {
    Cache* cache = Setup();
    if (!cache->ready) return state.SkipWithError("no GL surface or folder");
    TextureManager* manager = TextureManager::GetInstance();
    for (auto _ : state) {
        // One iteration goes through all 2,000 names, which is why the item count below multiplies
        // by CachedNames.
        for (const PooledString& name : cache->names)
            benchmark::DoNotOptimize(manager->GetTexture(name));
    }
    state.SetItemsProcessed(state.iterations() * CachedNames);
}
BENCHMARK(BM_TextureManagerHit);

void BM_StringKeyedMapHit(benchmark::State& state) {
    Cache* cache = Setup();
    if (!cache->ready) return state.SkipWithError("no GL surface or folder");
    std::unordered_map<std::string, TextureBase*> map;
    TextureManager* manager = TextureManager::GetInstance();
    // Pairs each string with the texture of the same index, so both maps lead to the same objects.
    // These requests are hits and lie outside the timed loop.
    for (size_t i = 0; i < cache->texts.size(); ++i)
        map.emplace(cache->texts[i], manager->GetTexture(cache->names[i]));
    for (auto _ : state) {
        // find has to hash the characters of the string and compare them with the stored key on
        // each call, which is the cost the interned names are measured against.
        for (const std::string& text : cache->texts) benchmark::DoNotOptimize(map.find(text));
    }
    state.SetItemsProcessed(state.iterations() * CachedNames);
}
BENCHMARK(BM_StringKeyedMapHit);

void BM_HeaderOnlySetStream(benchmark::State& state) {
    Cache* cache = Setup();
    if (!cache->ready) return state.SkipWithError("no GL surface or folder");
    FileSystem* files = FileSystem::GetInstance();
    for (auto _ : state) {
        // Takes the first 1,000 cached names, so HeaderFiles must not exceed CachedNames.
        for (int i = 0; i < HeaderFiles; ++i) {
            Stream* stream = files->Open(cache->names[size_t(i)]);
            // A new Texture outside the manager, so the header is read again even though the name
            // is already cached. It is destroyed at the end of the loop body, after its stream was
            // closed.
            Texture texture;
            benchmark::DoNotOptimize(texture.SetStream(stream));
            files->Close(stream);
        }
    }
    state.SetItemsProcessed(state.iterations() * HeaderFiles);
    // kIsRate divides the total by the elapsed time, giving the same figure as items per second
    // under a clearer name.
    state.counters["files/s"] =
        benchmark::Counter(double(state.iterations() * HeaderFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeaderOnlySetStream)->Unit(benchmark::kMillisecond);

} // namespace
