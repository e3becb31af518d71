// The material cache with 1,000 cached materials of one technique (one pass: a float, a vec3,
// two samplers): the id of a material equal to a cached one (items/s), and the id of a new
// material, which makes a cached copy each time.
#include "app/android/EngineHooks.h"
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "host/native/EglSurface.h"
#include "render/driver/Material.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int CachedMaterials = 1000;

const char* const TechniqueText = R"(<technique name="Cached"><pass name="p">
  <uniforms><var name="u_scale" type="float" val="1"/><var name="u_tint" type="vec3" val="1 1 1"/></uniforms>
  <samplers><var name="s_base"/><var name="s_detail"/></samplers>
  <shader>
    <vshader>attribute vec4 a_position; uniform float u_scale; void main() { gl_Position = a_position * u_scale; }</vshader>
    <fshader>precision mediump float; uniform vec3 u_tint; uniform sampler2D s_base; uniform sampler2D s_detail;
      void main() { gl_FragColor = vec4(u_tint, 1.0) * texture2D(s_base, vec2(0.5)) * texture2D(s_detail, vec2(0.5)); }</fshader>
  </shader></pass></technique>)";

struct Scene {
    EglSurface surface{16, 16};
    BenchFolder folder;
    Technique* technique = nullptr;
    std::vector<std::unique_ptr<Material>> materials;
};

// Materials that differ in colour and in their float value, all cached.
Scene* Setup() {
    static std::unique_ptr<Scene> scene;
    if (scene) return scene.get();
    scene = std::make_unique<Scene>();
    if (!scene->surface.IsValid() || scene->folder.path.empty()) return scene.get();
    std::ofstream(scene->folder.path + "/cached.xml") << TechniqueText;
    FileSystem::GetInstance()->MountDirectory(PooledString(scene->folder.path.c_str()),
                                              PooledString("*"));
    System::SetApplication(nullptr, "MaterialCacheBench");
    InstallEngineHooks();
    System::Init(false, 0);
    scene->technique = TechniqueRegistry::GetInstance()->Load(PooledString("cached.xml"));
    if (!scene->technique) return scene.get();
    for (int i = 0; i < CachedMaterials; ++i) {
        auto material = std::make_unique<Material>();
        material->BindTechnique(scene->technique);
        material->color = 0xFF000000u | uint32_t(i % 256);
        material->passValues[0][0].SetRawFloat(float(i / 256));
        material->passValues[0][1].SetVec3(0.5f, 0.25f, float(i) * 1e-3f);
        material->GetCacheId();
        scene->materials.push_back(std::move(material));
    }
    return scene.get();
}

// Every cached material in turn: each finds the copy it equals.
void BM_CacheIdOfCachedMaterials(benchmark::State& state) {
    Scene* scene = Setup();
    if (scene->materials.empty()) return state.SkipWithError("no GL surface, folder or technique");
    for (auto _ : state) {
        for (const auto& material : scene->materials)
            benchmark::DoNotOptimize(material->GetCacheId());
    }
    state.SetItemsProcessed(state.iterations() * CachedMaterials);
}
BENCHMARK(BM_CacheIdOfCachedMaterials);

void BM_CacheIdOfANewMaterial(benchmark::State& state) {
    Scene* scene = Setup();
    if (scene->materials.empty()) return state.SkipWithError("no GL surface, folder or technique");
    Material probe;
    probe.BindTechnique(scene->technique);
    uint32_t colour = 0x01000000u;
    for (auto _ : state) {
        probe.color = colour++; // never cached before
        benchmark::DoNotOptimize(probe.GetCacheId());
    }
}
// A fixed count keeps the growing cache small.
BENCHMARK(BM_CacheIdOfANewMaterial)->Iterations(20000);

} // namespace
