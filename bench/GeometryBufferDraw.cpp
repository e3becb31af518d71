// Building and drawing a 10,000-triangle geometry buffer on Mesa: positions and texture
// coordinates interleaved in one static vertex buffer, 16-bit indices in an index buffer.
// Drawing waits for glFinish, so the rate is what Mesa rasterises, reported as triangles/s.
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderParameters.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

static const int Columns = 100;
static const int Rows = 50; // 100 x 50 quads: 10,000 triangles, 5,151 vertices

// Positions take four floats per vertex and uv two, both in the same vertex order; indices take
// three entries per triangle.
struct Grid {
    std::vector<float> positions;
    std::vector<float> uv;
    std::vector<uint16_t> indices;
};

// Fills the static grid on the first call; later calls see that indices is not empty and return
// the same data, so the pointers taken from it stay valid.
static const Grid& MakeGrid() {
    static Grid grid;
    if (!grid.indices.empty()) return grid;
    // Both loops include their upper bound because a row of 100 quads has 101 vertices: 101 x 51
    // gives 5,151.
    for (int y = 0; y <= Rows; ++y) {
        for (int x = 0; x <= Columns; ++x) {
            const float u = float(x) / Columns, v = float(y) / Rows;
            // Stretches 0..1 to the clip range -1..1 with w at 1, so the shader needs no matrix
            // and the grid fills the viewport: u = 0.25 lands at x = -0.5.
            grid.positions.insert(grid.positions.end(), {u * 2 - 1, v * 2 - 1, 0, 1});
            grid.uv.insert(grid.uv.end(), {u, v});
        }
    }
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            // Vertices lie row by row, 101 to a row. The quad at x = 2, y = 1 has i = 103 and up =
            // 204, giving triangles 103, 104, 205 and 103, 205, 204. The largest index, 5,150,
            // fits in 16 bits.
            const uint16_t i = static_cast<uint16_t>(y * (Columns + 1) + x);
            const uint16_t up = static_cast<uint16_t>(i + Columns + 1);
            grid.indices.insert(grid.indices.end(),
                                {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(up + 1), i,
                                 static_cast<uint16_t>(up + 1), up});
        }
    }
    return grid;
}

// Members are destroyed in reverse order, so the surface, declared first, outlives the renderer
// and the program. Keep it first.
struct Scene {
    EglSurface surface{256, 256};
    std::unique_ptr<GLES2Renderer> renderer;
    ShaderParameters pass;
    CompiledProgram program;
};

// Both benchmarks share one scene, made by whichever runs first. With no valid surface the
// renderer stays null, the run is marked as skipped and nullptr comes back, so callers must return
// at once. The failed scene is kept, so later calls report the same error without trying again.
static Scene* Setup(benchmark::State& state) {
    static std::unique_ptr<Scene> scene;
    if (!scene) {
        scene = std::make_unique<Scene>();
        if (scene->surface.IsValid()) {
            scene->renderer = std::make_unique<GLES2Renderer>();
            scene->renderer->Init();
            scene->renderer->SetViewport({0, 0, 256, 256});
            // These names must match the attributes in the vertex source below; the last value
            // picks the stream that BuildGrid fills.
            scene->pass.AddAttribute(PooledString("a_position"), {false, 0, AttribPositions});
            scene->pass.AddAttribute(PooledString("a_uv"), {false, 0, AttribUv0});
            scene->program.Build(*scene->renderer,
                                 "attribute vec4 a_position; attribute vec2 a_uv;\n"
                                 "varying vec2 v_uv;\n"
                                 "void main() { v_uv = a_uv; gl_Position = a_position; }\n",
                                 "precision mediump float; varying vec2 v_uv;\n"
                                 "void main() { gl_FragColor = vec4(v_uv, 0.0, 1.0); }\n",
                                 {&scene->pass});
        }
    }
    if (!scene->surface.IsValid()) {
        state.SkipWithError(scene->surface.Error().c_str());
        return nullptr;
    }
    return scene.get();
}

// The caller owns the returned buffer and deletes it.
static GeometryBuffer* BuildGrid(GLES2Renderer& renderer) {
    const Grid& grid = MakeGrid();
    GeometryBuffer* g = renderer.CreateGeometryBuffer(0, 0, 0, 0, 0);
    g->attributeMask = GeometryBuffer::Positions | GeometryBuffer::TexCoords0;
    // Four floats make a vertex, so 20,604 floats give 5,151. drawCount counts indices, not
    // triangles: 30,000 for 10,000 triangles.
    g->vertexCount = static_cast<uint32_t>(grid.positions.size() / 4);
    g->drawCount = static_cast<uint32_t>(grid.indices.size());
    g->SetPositions(grid.positions.data());
    g->SetTexCoords(0, grid.uv.data());
    g->SetIndices(grid.indices.data());
    g->Build();
    return g;
}

static void BuildGeometry(benchmark::State& state) {
    Scene* scene = Setup(state);
    if (!scene) return;
    for (auto _ : state) {
        GeometryBuffer* g = BuildGrid(*scene->renderer);
        delete g;
    }
    // Lets the driver finish the uploads still queued before the benchmark ends; this wait is
    // outside the timed loop.
    glFinish();
    // The library multiplies this per-iteration figure by the iterations and divides by the time,
    // which gives triangles per second.
    state.counters["triangles"] =
        benchmark::Counter(Columns * Rows * 2.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BuildGeometry);

static void DrawGeometry(benchmark::State& state) {
    Scene* scene = Setup(state);
    if (!scene) return;
    GeometryBuffer* g = BuildGrid(*scene->renderer);
    RenderState block;
    // With culling off, the winding of the triangles cannot remove any of them from the
    // measurement.
    block.SetFlag(RenderState::Culling, false);
    std::vector<int> enabled;
    for (auto _ : state) {
        GpuStateCache::UseProgram(scene->program.program);
        block.Apply();
        GpuStateCache::Flush();
        // BindAttributes reports the locations it enables here. Clearing keeps the vector's
        // storage while dropping the previous frame's entries, so the loop after the draw disables
        // just this frame's arrays.
        enabled.clear();
        g->BindAttributes(scene->pass, enabled, scene->program);
        g->Draw();
        for (int location : enabled) glDisableVertexAttribArray(static_cast<GLuint>(location));
        glFinish();
    }
    delete g;
    state.counters["triangles"] =
        benchmark::Counter(Columns * Rows * 2.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DrawGeometry);
