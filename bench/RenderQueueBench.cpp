// A frame of 500 or 2,000 render items through the render queue on Mesa, each item with its own
// world matrix and one of four material colours, with one pass or with a second, blended one:
// the CPU time of Submit and FlushQueue, the GL calls per draw and the share of uniform uploads
// the slots' cached values skip. The baseline draws the same items by setting everything for
// every draw. And the derived-matrix cache and the per-entry uniform upload against GLM's
// inverse and multiply.
#include "app/android/EngineHooks.h"
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "host/native/EglSurface.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Material.h"
#include "render/driver/RenderItem.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"

#include "bench/PeerRatio.h"
#include "bench/TwoCores.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares the renderer's queue with plain GL calls for the same items, and its matrix and uniform
// steps on their own. World sets up the surface, techniques, renderer and triangle once, and the
// benchmarks that draw build a Frame of materials, transforms and items on top. GL state is shared
// across the whole run, so code that goes around the renderer's normal frame ends by resetting
// GpuStateCache. main pairs the queue runs with their baselines by name.
constexpr int Side = 64;
constexpr int UniformsPerPass = 2; // the matrix and the colour

// The state text is placed inside the render state block, after culling and the depth test are
// turned off, so no triangle is dropped for its facing or depth. Passes made here differ only in
// that text; their shaders and uniform names are the same, which BM_SetEverythingFrame relies on.
std::string Pass(const char* state) {
    return std::string(R"(<pass name="p">
      <uniforms><var name="u_wvp" val="matrix.worldViewProj"/><var name="u_color" val="material.color"/></uniforms>
      <attributes><var name="a_position" val="mesh.positions"/></attributes>
      <renderstate><culling val="false"/><depthTest val="false"/>)") +
           state + R"(</renderstate>
      <shader><vshader>attribute vec4 a_position; uniform mat4 u_wvp;
        void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
      <fshader>precision mediump float; uniform vec4 u_color; void main() { gl_FragColor = u_color; }</fshader>
      </shader></pass>)";
}

const float Triangle[12] = {-0.1f, -0.1f, 0, 1, 0.1f, -0.1f, 0, 1, 0, 0.1f, 0, 1};
// Packed with alpha in the top byte, then red, green and blue: 0xFFFF0000 is opaque red.
const uint32_t Colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// The System with its renderer over a folder holding the two techniques; kept for the run, as
// the context is.
struct World {
    // An early return leaves renderer null, which the benchmarks test before using anything else
    // here.
    World() {
        if (!surface.IsValid()) return;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the folder is mounted.
        std::ofstream(folder.path + "/one.xml")
            << "<technique name='One'>" << Pass("") << "</technique>";
        std::ofstream(folder.path + "/two.xml")
            << "<technique name='Two'>" << Pass("")
            << Pass(R"(<blending val="true" src="srcAlpha" dst="invSrcAlpha"/>)") << "</technique>";
        FileSystem::GetInstance()->MountDirectory(PooledString(folder.path.c_str()),
                                                  PooledString("*"));
        System::SetApplication(nullptr, "RenderQueueBench");
        InstallEngineHooks();
        System::Init(false, 0);
        renderer = dynamic_cast<GLES2Renderer*>(System::GetInstance()->GetRenderer());
        if (!renderer) return;
        renderer->SetViewport({0, 0, Side, Side});
        triangle = renderer->CreateGeometryBuffer(1, 0, 0, 0, 0);
        triangle->attributeMask = GeometryBuffer::Positions;
        triangle->vertexCount = triangle->drawCount = 3;
        triangle->SetPositions(Triangle);
        triangle->Build();
    }
    // Declared first, so the surface is made before the other members and before the constructor
    // body checks it.
    EglSurface surface{Side, Side};
    BenchFolder folder;
    GLES2Renderer* renderer = nullptr;
    GeometryBuffer* triangle = nullptr;
};

World& TheWorld() {
    // Never deleted, so no renderer or surface teardown runs at exit. A failed World is kept too:
    // later callers see the same null renderer and skip.
    static World* world = new World();
    return *world;
}

struct Frame {
    Frame(World& world, int count, const char* technique) {
        for (int i = 0; i < 4; ++i) {
            materials[i].SetTechniqueByName(PooledString(technique));
            materials[i].color = Colours[i];
        }
        // Sized in full before the loop, because items are given the addresses of elements and a
        // growing vector would move them.
        transforms.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            // Offsets of -0.4 to 0.4 in x and -0.3 to 0.3 in y: item 20 gets 3 * 0.05 - 0.4 =
            // -0.25 and 7 * 0.05 - 0.3 = 0.05.
            transforms[size_t(i)].m[12] = float(i % 17) * 0.05f - 0.4f;
            transforms[size_t(i)].m[13] = float(i % 13) * 0.05f - 0.3f;
            auto item = std::make_unique<RenderItem>();
            item->SetMaterial(&materials[i % 4]);
            item->SetGeometry(world.triangle);
            item->SetTransform(&transforms[size_t(i)]);
            item->SetPosition({0, 0, -float(i % 50)});
            items.push_back(std::move(item));
        }
    }
    // Declared before the items, and so destroyed after them, as are the transforms; the items
    // point at both.
    Material materials[4];
    std::vector<Matrix4> transforms;
    std::vector<std::unique_ptr<RenderItem>> items;
};

void BM_QueueFrame(benchmark::State& state) {
    if (!HasTwoCores(state, "Mesa's rasteriser")) return;
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    const int count = int(state.range(0));
    const int passes = int(state.range(1));
    Frame frame(world, count, passes == 1 ? "one" : "two");
    GLES2Renderer& renderer = *world.renderer;
    uint64_t draws = 0, calls = 0, uniformCalls = 0;
    for (auto _ : state) {
        renderer.BeginFrame();
        // Reset after BeginFrame and read before EndFrame, so the call counts cover Submit and
        // FlushQueue alone, though the timed loop includes all four.
        GLApi::ResetCounts();
        for (auto& item : frame.items) renderer.Submit(item.get());
        renderer.FlushQueue();
        calls += GLApi::TotalCount();
        // The passes have just one matrix and one vec4 uniform, so these two entry points account
        // for their uploads.
        uniformCalls += GLApi::Count(GLApi::kUniformMatrix4fv) + GLApi::Count(GLApi::kUniform4fv);
        draws += renderer.GetDrawCallCount();
        renderer.EndFrame();
    }
    // Waits for outstanding GL work, so it doesn't run on into the next benchmark's time.
    glFinish();
    state.counters["gl_calls_per_draw"] = double(calls) / double(draws);
    // With 500 draws there could be 1,000 uploads; if 504 were sent, 1 - 504 / 1000 = 0.496 were
    // skipped.
    state.counters["uploads_skipped"] =
        1.0 - double(uniformCalls) / double(draws * UniformsPerPass);
}
// Item count, then passes: 2,000 items with two passes are 4,000 draws a frame.
BENCHMARK(BM_QueueFrame)->Args({500, 1})->Args({2000, 1})->Args({500, 2})->Args({2000, 2});

// The same items with everything set for every draw: program, both uniforms, blend state,
// attribute and draw, in submission order.
void BM_SetEverythingFrame(benchmark::State& state) {
    if (!HasTwoCores(state, "Mesa's rasteriser")) return;
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    const int count = int(state.range(0));
    const int passes = int(state.range(1));
    Frame frame(world, count, passes == 1 ? "one" : "two");
    // The four materials were given the same technique name, so the first one's programs serve all
    // items.
    Technique* technique = frame.materials[0].GetTechnique();
    std::vector<GLuint> programs;
    for (uint32_t p = 0; p < technique->GetPassCount(); ++p)
        programs.push_back(technique->GetPass(p)->Program()->BaseProgram()->program);
    // Looked up in the first program and used for the second as well, which rests on both passes
    // having the same shader text.
    const GLint wvp = glGetUniformLocation(programs[0], "u_wvp");
    const GLint colour = glGetUniformLocation(programs[0], "u_color");
    uint64_t draws = 0, calls = 0;
    for (auto _ : state) {
        GLApi::ResetCounts();
        for (auto& item : frame.items) {
            for (size_t p = 0; p < programs.size(); ++p) {
                GLApi::UseProgram(programs[p]);
                // Sends the item's own transform as it is, so the baseline spends no time on
                // matrix products.
                GLApi::UniformMatrix4fv(wvp, 1, GL_FALSE, item->GetTransform()->m);
                const uint32_t c = item->GetMaterial()->color;
                // Unpacks to red, green, blue, alpha: 0xFF0000FF becomes 0, 0, 1, 1. The alpha
                // shift needs no mask, as only eight bits remain.
                const float rgba[4] = {float((c >> 16) & 255) / 255, float((c >> 8) & 255) / 255,
                                       float(c & 255) / 255, float(c >> 24) / 255};
                GLApi::Uniform4fv(colour, 1, rgba);
                // Blending is turned off again for each item because the previous item's second
                // pass left it on.
                if (p == 0) {
                    GLApi::Disable(GL_BLEND);
                } else {
                    GLApi::Enable(GL_BLEND);
                    GLApi::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                                             GL_ONE_MINUS_SRC_ALPHA);
                }
                // With no buffer bound, the pointer below is read as the address of Triangle and
                // not as an offset into a buffer.
                GLApi::BindBuffer(GL_ARRAY_BUFFER, 0);
                GLApi::EnableVertexAttribArray(0);
                GLApi::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, Triangle);
                GLApi::DrawArrays(GL_TRIANGLES, 0, 3);
                GLApi::DisableVertexAttribArray(0);
                ++draws;
            }
        }
        calls += GLApi::TotalCount();
    }
    glFinish();
    // The loop called GL directly, so what the cache recorded as applied no longer matches the
    // context.
    GpuStateCache::ResetApplied();
    // Counting each GLApi call once, a first pass takes 9 and a blended one 10: 9 per draw with
    // one pass, 9.5 with two.
    state.counters["gl_calls_per_draw"] = double(calls) / double(draws);
}
BENCHMARK(BM_SetEverythingFrame)->Args({500, 1})->Args({2000, 1})->Args({500, 2})->Args({2000, 2});

void BM_DerivedWorldViewProj(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    GLES2Renderer& renderer = *world.renderer;
    Matrix4 view, world0;
    view.m[14] = -5.0f;
    renderer.SetMatrix(1, &view);
    float x = 0.0f;
    for (auto _ : state) {
        // A new world matrix each time, so the result can't be one kept from the iteration before.
        world0.m[12] = x += 0.001f;
        renderer.SetMatrix(0, &world0);
        benchmark::DoNotOptimize(renderer.GetMatrix(19).matrix.m[0]); // inverse of the product
    }
}
BENCHMARK(BM_DerivedWorldViewProj);

void BM_GlmWorldViewProjInverse(benchmark::State& state) {
    glm::mat4 view(1.0f), proj(1.0f), world0(1.0f);
    view[3][2] = -5.0f;
    float x = 0.0f;
    for (auto _ : state) {
        // GLM indexes by column, so [3][0] is the element m[12] of Matrix4, and [3][2] above is
        // m[14].
        world0[3][0] = x += 0.001f;
        const glm::mat4 product = proj * view * world0;
        benchmark::DoNotOptimize(glm::inverse(product)[0][0]);
    }
}
BENCHMARK(BM_GlmWorldViewProjInverse);

void BM_UploadUniformsPerEntry(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.renderer) return state.SkipWithError("no renderer on an EGL surface");
    Frame frame(world, 2, "one");
    GLES2Renderer& renderer = *world.renderer;
    RenderItem& item = *frame.items[0];
    CompiledProgram* program =
        frame.materials[0].GetTechnique()->GetPass(0)->Program()->BaseProgram();
    // GL sets uniforms on the program in use, so this one has to be current before the loop.
    GpuStateCache::UseProgram(program->program);
    Matrix4 moving;
    float x = 0.0f;
    for (auto _ : state) {
        // The matrix changes each iteration while the material's colour stays the same, so one
        // uniform has a new value and the other doesn't.
        moving.m[12] = x += 0.001f;
        renderer.SetMatrix(0, &moving);
        renderer.UploadUniforms(&item, 0, program);
    }
    GpuStateCache::ResetApplied();
}
BENCHMARK(BM_UploadUniformsPerEntry);

} // namespace

int main(int argc, char** argv) {
    std::vector<PeerPair> pairs;
    // These have to match the names Google Benchmark builds from the Args lists, such as
    // BM_QueueFrame/500/1; a size changed there must be changed here too.
    for (const char* args : {"500/1", "2000/1", "500/2", "2000/2"})
        pairs.push_back(
            {std::string("BM_QueueFrame/") + args, std::string("BM_SetEverythingFrame/") + args});
    return RunWithPeerRatios(argc, argv, std::move(pairs));
}
