// A level's look per logic step and per frame: the fog blend over 64 zones, the tint of 256 tint
// lights at the player, and the lens flare drawn on Mesa's llvmpipe.
#include "bench/BenchSystem.h"
#include "game/objects/FogManager.h"
#include "game/objects/LensFlare.h"
#include "game/objects/PointLight.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FogZones = 64;
constexpr int TintLights = 256;

// Zones 10 units apart on a line with near 30 and far 60: the camera between them blends a few.
void BM_FogUpdate(benchmark::State& state) {
    std::vector<FogZone> zones(FogZones);
    FogManager& fog = *FogManager::GetInstance();
    for (int i = 0; i < FogZones; ++i) {
        FogZone& zone = zones[size_t(i)];
        zone.position = {float(i) * 10.0f, 0.0f, 0.0f};
        zone.facing = {1.0f, 0.0f, 0.0f};
        for (int s = 0; s < FogZone::SlotCount; ++s) {
            zone.SetDistances(s, 30.0f, 60.0f);
            zone.colour[s] = 0xFF000000u | uint32_t(i * 4);
            zone.hasBack[s] = i % 2;
        }
        zone.cutoff = 60.0f;
        fog.AddZone(&zone);
    }
    fog.SetActiveZone(&zones[0]);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 640.0f ? 0.0f : x + 0.5f;
        fog.Update({x, 5.0f, 0.0f}, {0.6f, 0.8f, 0.0f});
        benchmark::DoNotOptimize(zones[1].weightColour);
    }
    FogManager::DestroyInstance();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_FogUpdate);

// Lights on a 16 x 16 grid 10 units apart with radius 12: the player is in reach of a few.
void BM_TintAtPlayer(benchmark::State& state) {
    std::vector<std::unique_ptr<PointLight>> lights;
    PointLight::ClearLists();
    for (int i = 0; i < TintLights; ++i) {
        auto light = std::make_unique<PointLight>();
        light->SetTransform({float(i % 16) * 10.0f, float(i / 16) * 10.0f, 0.0f}, Quat{},
                            {1.0f, 1.0f, 1.0f});
        for (int s = 0; s < 2; ++s) {
            light->enabledAt[s] = true;
            light->radius[s] = 12.0f;
            light->radiusSq[s] = 144.0f;
            light->lightColor[s] = {1.0f, 0.5f + float(i % 5) * 0.1f, 0.25f};
        }
        PointLight::tintLights.push_back(light.get());
        lights.push_back(std::move(light));
    }
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 150.0f ? 0.0f : x + 0.25f;
        benchmark::DoNotOptimize(PointLight::ComputeLightAt({x, x * 0.5f, 0.0f}));
    }
    PointLight::ClearLists();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TintAtPlayer);

constexpr int Side = 256;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ElementModel() {
    return WriteModel(MakeSingleMeshModel(MakeGridSubMesh(1, 1, 0.2f), "flare"));
}

// The game's shaders, a flare texture and seven element quads in the mounted folder.
BenchGlSystem& TheGlSystem() {
    static auto* system = [] {
        auto* made = new BenchGlSystem("LevelLookBench", Side);
        if (!made->renderer) return made;
        DdsTexture texture;
        texture.levelColours = {Rgba8{40, 80, 120, 255}};
        WriteFile(made->folder.path + "/fx_lensflare.tga", BuildDds(texture));
        for (int i = 1; i <= LensFlare::ElementCount; ++i)
            WriteFile(made->folder.path + "/fx_lensflare_element_" + std::to_string(i) + ".zor",
                      ElementModel());
        FileSystem::GetInstance()->RescanAll();
        return made;
    }();
    return *system;
}

// One frame of the flare looking into a visible sun, finished each time.
void BM_LensFlareFrameOnMesa(benchmark::State& state) {
    BenchGlSystem& gl = TheGlSystem();
    if (!gl.renderer) return state.SkipWithError("no renderer on an EGL surface");
    struct GameScene : RenderScene {
        GameScene() { SetWorldAxes({0, -1, 0}, {0, 0, 1}, true); }
    } scene;
    CameraNode camera(Vec3{}, Quat{-0.38268343f, 0.0f, 0.0f, 0.92387953f});
    scene.SetCamera(&camera);
    camera.Update();
    CameraManager cameras(&camera);
    LensFlare flare;
    flare.look.shown = true;
    flare.look.overridePosition = true;
    const Vec3 f = camera.GetWorldForward();
    flare.look.position = {f.x * 64.0f, f.y * 64.0f, f.z * 64.0f};
    for (auto _ : state) {
        gl.renderer->BeginFrame();
        glClear(GL_COLOR_BUFFER_BIT);
        flare.Render();
        gl.renderer->EndFrame();
        glFinish();
    }
    state.counters["fade"] = flare.GetFade();
}
BENCHMARK(BM_LensFlareFrameOnMesa)->Unit(benchmark::kMicrosecond);

} // namespace
