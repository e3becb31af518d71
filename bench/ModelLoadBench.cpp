// Loading a model file of about 8 MB (200 sub-meshes of 1,023 vertices each) through the mapped
// and the stdio file streams, beside a memcpy of the same bytes. Reported as the time per MB.
#include "bench/BenchFolder.h"
#include "engine/core/FileStream.h"
#include "engine/core/MappedFileStream.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"
#include "tools/lib/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one large model in memory, saves it to a temporary folder and times loading it repeatedly
// through two kinds of stream. LoadFrom holds the shared steps, and each benchmark passes it only
// a function that makes the stream. A memcpy of the same bytes gives a lower reference, and all
// three report through ReportMsPerMb, so their figures compare directly.
constexpr int SubMeshCount = 200;
constexpr double BytesPerMb = 1024.0 * 1024.0;

std::vector<uint8_t> BigModel() {
    ModelDescription model;
    model.nodes.push_back({});
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
    for (int i = 0; i < SubMeshCount; ++i) {
        // A grid of 30 by 32 cells has 31 * 33 = 1,023 vertices.
        mesh.subMeshes.push_back(MakeGridSubMesh(30, 32, 1.0f));
        // Only ten material and ten texture names exist, so each is shared by 20 sub-meshes.
        mesh.subMeshes.back().material = "material" + std::to_string(i % 10);
        mesh.subMeshes.back().textures = {"texture" + std::to_string(i % 10) + ".dds"};
    }
    ModelMeshGroupDescription group;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return WriteModel(model);
}

void ReportMsPerMb(benchmark::State& state, size_t bytes) {
    // The rate is MB per second, and kInvert turns it into seconds per MB. Ten loads of 8 MB in
    // 0.4 s give 80 / 0.4 = 200, inverted 0.005, printed as 5m, which reads as milliseconds.
    state.counters["time_per_MB"] = benchmark::Counter(
        double(state.iterations()) * double(bytes) / BytesPerMb,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

template <typename MakeStream>
void LoadFrom(benchmark::State& state, MakeStream make) {
    BenchFolder folder;
    const std::vector<uint8_t> bytes = BigModel();
    const std::string path = folder.path + "/big.zor";
    SaveBytes(path, bytes);
    for (auto _ : state) {
        // Making the stream is part of the timed work; writing the file is not.
        std::unique_ptr<Stream> stream = make(path);
        {
            // The inner scope destroys the model before the mesh data is dropped and while the
            // stream it was given still exists.
            ModelData model;
            model.SetStream(stream.get());
            benchmark::DoNotOptimize(model.Load());
        }
        // Runs inside the timed loop, so its cost counts towards each load.
        DestroyAllMeshData();
    }
    ReportMsPerMb(state, bytes.size());
    ShutdownMeshData();
    ModelManager::Destroy();
}

void BM_LoadMapped(benchmark::State& state) {
    LoadFrom(state, [](const std::string& path) {
        return std::make_unique<MappedFileStream>(PooledString(path.c_str()));
    });
}

void BM_LoadStdio(benchmark::State& state) {
    LoadFrom(state, [](const std::string& path) {
        return std::make_unique<FileStream>(PooledString(path.c_str()), 0, PooledString("big.zor"));
    });
}

void BM_MemcpyOfTheFile(benchmark::State& state) {
    const std::vector<uint8_t> bytes = BigModel();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be removed.
        benchmark::ClobberMemory();
    }
    ReportMsPerMb(state, bytes.size());
}

} // namespace

BENCHMARK(BM_LoadMapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStdio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfTheFile)->Unit(benchmark::kMillisecond);
