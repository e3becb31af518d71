// The scatter batch of one 200 by 200 area (400 cells) on Mesa's llvmpipe: the per-frame rebuild
// against the prop density and the vertex budget (256 as on devices, and 1,024), with the heap
// allocations of a warm frame (none expected); the whole frame with the upload and the one draw
// call; the same number of vertex transforms through glm as a reference; the placement of one
// area against the 30 ms loading slice; and the bake of one prop kind's levels.
#include "bench/HeapCounter.h"
#include "tests/game/ai/population/ScatterFixture.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <vector>

using namespace scatter_test;

namespace {

constexpr float HalfSide = 100.0f;
constexpr int32_t ItemId = 50;

ScatterBatch* MakeArea(ScatterLevel& level, float density, int32_t id = 100) {
    ItemSettings s;
    s.materials = ScatterLevel::MaterialId;
    s.scaleMin = 0.5f;
    s.scaleMax = 1.5f;
    if (!level.level->scene.entities.FindById(uint32_t(ItemId))) level.Item(ItemId, s);
    ProcArea* area = level.Area(id, -HalfSide, -HalfSide, HalfSide, HalfSide, 1, density,
                                {level.Entry(ItemId, 100)});
    area->FinishInit();
    return area->GetBatch();
}

size_t InstanceCount(const ScatterBatch& batch) {
    size_t n = 0;
    const ScatterGrid& grid = batch.GetGrid();
    for (int32_t row = 0; row < grid.Rows(); ++row)
        for (int32_t column = 0; column < grid.Columns(); ++column)
            if (const ScatterCell* cell = grid.GetCell(column, row)) n += cell->instances.size();
    return n;
}

// Arguments: area density (percent), vertex budget.
void BM_ScatterRebuild(benchmark::State& state) {
    ScatterLevel level;
    if (!level.IsValid()) return state.SkipWithError("no GLES2 context");
    ScatterBatch* batch = MakeArea(level, float(state.range(0)));
    ScatterBatch::vertexBudget = int32_t(state.range(1));
    level.camera.Update();
    const Vec3 eye{3, 4, 2};
    batch->Rebuild(eye, level.camera); // warm: the arrays reach their size
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations.load();
        batch->Rebuild(eye, level.camera);
        allocations += heapAllocations.load() - before;
        benchmark::DoNotOptimize(batch->GetPositions().data());
    }
    state.counters["instances"] = double(InstanceCount(*batch));
    state.counters["vertices"] = double(batch->GetPositions().size() / 4);
    state.counters["us_per_rebuild"] =
        benchmark::Counter(double(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ScatterRebuild)->ArgsProduct({{100, 400}, {256, 1024}});

// The render scene's frame: prepare (a rebuild at the area's view distance), upload, one draw.
void BM_ScatterFrame(benchmark::State& state) {
    ScatterLevel level;
    if (!level.IsValid()) return state.SkipWithError("no GLES2 context");
    MakeArea(level, 400);
    ScatterBatch::vertexBudget = int32_t(state.range(0));
    level.bed.renderer->SetViewport({0, 0, 32, 32});
    for (auto _ : state) {
        level.bed.renderer->BeginFrame();
        level.scene.Render();
        level.bed.renderer->EndFrame();
        glFinish();
    }
}
BENCHMARK(BM_ScatterFrame)->Arg(256)->Arg(1024);

// glm's matrix times vector over as many vertices as a full budget, one matrix per 8 vertices.
void BM_GlmVertexTransform(benchmark::State& state) {
    const size_t vertices = size_t(state.range(0));
    std::vector<glm::vec4> in(vertices, glm::vec4(0.5f, 0.0f, 1.0f, 1.0f)), out(vertices);
    std::vector<glm::mat4> matrices(vertices / 8 + 1, glm::mat4(1.0f));
    for (size_t i = 0; i < matrices.size(); ++i) matrices[i][3] = glm::vec4(float(i), 1, 0, 1);
    for (auto _ : state) {
        for (size_t i = 0; i < vertices; ++i) out[i] = matrices[i / 8] * in[i];
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ns_per_vertex"] =
        benchmark::Counter(double(vertices) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlmVertexTransform)->Arg(256)->Arg(1024);

// One area's placement (ground probes on the floor) against the 30 ms slice of level loading.
void BM_ScatterPopulate(benchmark::State& state) {
    ScatterLevel level;
    if (!level.IsValid()) return state.SkipWithError("no GLES2 context");
    ScatterBatch* batch = MakeArea(level, float(state.range(0)));
    std::vector<Vec3> outline{{-HalfSide, -HalfSide, 0},
                              {HalfSide, -HalfSide, 0},
                              {HalfSide, HalfSide, 0},
                              {-HalfSide, HalfSide, 0}};
    size_t placed = 0;
    for (auto _ : state) {
        batch->Generate(&outline);
        placed += InstanceCount(*batch);
    }
    state.counters["instances"] = double(InstanceCount(*batch));
    state.counters["placed_per_s"] =
        benchmark::Counter(double(placed), benchmark::Counter::kIsRate);
    state.counters["ms_per_area"] =
        benchmark::Counter(double(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScatterPopulate)->Arg(100)->Arg(400);

void BM_ProcItemBakeLods(benchmark::State& state) {
    ScatterLevel level;
    if (!level.IsValid()) return state.SkipWithError("no GLES2 context");
    ItemSettings s;
    s.materials = ScatterLevel::MaterialId;
    ProcItem* item = level.Item(ItemId, s);
    for (auto _ : state) {
        item->BakeLods();
        benchmark::DoNotOptimize(item->GetLevel(1).positions.data());
    }
}
BENCHMARK(BM_ProcItemBakeLods);

} // namespace
