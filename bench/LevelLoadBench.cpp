// Reading a generated level of 5,000 entities with 20 properties each, running its two loading
// passes in 30 ms slices (one a frame, as the loading states do) and deleting its objects, through
// the mapped resource stream, the stdio stream and (as the floor) a memory stream. Warm runs find
// the level's names still in the string pool; cold runs (cold:1) purge the pool first, as after
// the previous level's memory went. Reports entities per second, the frames each pass took and
// the share of the deletion.
#include "engine/core/FileStream.h"
#include "engine/core/MappedFileStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StringPool.h"
#include "fx/particles/ParticleEffectPool.h"
#include "tools/lib/LevelWriter.h"
#include "tools/lib/StreamWriter.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/LevelScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int Entities = 5000;
constexpr int PropertyCount = 20;
constexpr uint32_t SliceMs = 30;

// Twenty properties of the common kinds: numbers, enums, links, vectors, texts and labels.
std::vector<PropertyRecordDesc> Properties(LevelStringTable& strings, int entity) {
    std::vector<PropertyRecordDesc> properties;
    for (int p = 0; p < PropertyCount; ++p) {
        PropertyRecordDesc property;
        property.name = strings.Index("Property" + std::to_string(p));
        // True for p = 0, 4, 8, 12 and 16, so five of the twenty properties are kept.
        property.keep = p % 4 == 0;
        // With p = 4, 11 and 18 turned into type 3, that type comes up six times in twenty and
        // type 4 not at all.
        const int type = (p % 7 == 4) ? 3 : p % 7; // texts instead of embedded objects
        property.mask = PropertyTypeMask(type);
        // One value is filled in for every kind at once; the mask set above tells which type the
        // property has.
        PropertyValueDesc value;
        value.number = float(entity + p);
        value.first = entity * 31 + p;
        value.second = strings.Index(p % 2 ? "Walk" : "Idle");
        // For this type the number has to be an index into the string table. The plain formula
        // would give 154,974 for entity 4999 at p = 5, far more than the number of strings in the
        // level.
        if (type == 5) value.first = strings.Index("Left");
        value.text = "OnEnter(" + std::to_string(p) + ")";
        value.floats = {1.0f, 2.0f, 3.0f, float(p)};
        property.values = {value};
        properties.push_back(property);
    }
    return properties;
}

std::vector<uint8_t> GenerateLevel() {
    LevelDesc level;
    level.strings.Index("");
    level.types = {{1, level.strings.Index("deco"), 0}, {2, level.strings.Index("npc"), 0}};
    FolderRecordDesc root;
    root.name = level.strings.Index("Root");
    constexpr int Folders = 50;
    for (int f = 0; f < Folders; ++f) {
        FolderRecordDesc folder;
        folder.id = 100000 + f;
        // Deals the entities out in strides: folder 3 gets 3, 53, 103 and so on up to 4953, which
        // makes 100 per folder. Because the stride is even, all entities of one folder have the
        // same parity and so the same type below.
        for (int e = f; e < Entities; e += Folders) {
            FolderChildDesc child;
            child.typeId = 1 + e % 2;
            // Entity ids run from 1 to 5000 and folder ids start at 100000, so the two ranges stay
            // apart. Raising Entities to 100000 or more would make them meet.
            child.entity.id = e + 1;
            child.entity.name = level.strings.Index("Object" + std::to_string(e));
            child.entity.position[0] = float(e);
            child.entity.properties = Properties(level.strings, e);
            folder.children.push_back(std::move(child));
        }
        FolderChildDesc sub;
        sub.tag = 'f';
        // The folder is moved from here, so this must come after its children are filled in; the
        // next round starts with a new one.
        sub.folder = std::make_shared<FolderRecordDesc>(std::move(folder));
        root.children.push_back(std::move(sub));
    }
    RootRecordDesc record;
    record.sceneName = level.strings.Index("bench");
    record.folder = std::move(root);
    level.roots = {std::move(record)};
    StreamWriter out;
    WriteLevel(out, level);
    return out.Data();
}

// The generated level, once, in memory and in a temporary file.
struct LevelData {
    // Initialised before the constructor body runs, which then writes these same bytes to the
    // file. All three streams therefore deliver an identical level.
    std::vector<uint8_t> bytes = GenerateLevel();
    std::string path;
    LevelData() {
        // The process id in the name keeps two runs at the same time from overwriting or deleting
        // each other's file.
        path = (std::filesystem::temp_directory_path() /
                ("level_bench_" + std::to_string(getpid()) + ".bquarn"))
                   .string();
        StreamWriter out;
        out.Bytes(bytes.data(), bytes.size());
        out.SaveFile(path);
    }
    ~LevelData() { std::remove(path.c_str()); }
};

LevelData& Data() {
    static LevelData data;
    return data;
}

template <class MakeStream>
void LoadLevel(benchmark::State& state, MakeStream makeStream) {
    // Makes the level before the timed loop; otherwise the first iteration would pay for
    // generating and writing it.
    Data();
    const bool cold = state.range(0) != 0;
    double initFrames = 0, finishFrames = 0, deleteSeconds = 0;
    for (auto _ : state) {
        // By now the scene of the iteration before is deleted, so its names can count as unused.
        // The purge itself runs with the timer stopped.
        if (cold) {
            state.PauseTiming();
            StringPool::Get().PurgeUnused();
            state.ResumeTiming();
        }
        std::unique_ptr<Stream> stream = makeStream();
        stream->Open();
        auto scene = std::make_unique<LevelScene>();
        if (!scene->Load(*stream)) {
            state.SkipWithError("the level did not load");
            break;
        }
        // The stream is closed before the passes start, so they work only from what Load put into
        // the scene.
        stream->Close();
        // The cursor carries the position from one slice to the next. Each call counts as one
        // frame, so a pass that is done in its first slice still counts 1.
        uint32_t cursor = 0;
        do ++initFrames;
        while (!scene->InitObjectsStep(cursor, SliceMs));
        // The second pass starts again from the beginning, and only once the first has reported
        // that it is done.
        cursor = 0;
        do ++finishFrames;
        while (!scene->FinishObjectsStep(cursor, SliceMs));
        benchmark::DoNotOptimize(scene->entities.GetCount());
        // A second clock inside the timed region: the deletion, including the scene's own
        // destructor, is reported separately but is also part of the iteration time.
        const auto deleteStart = std::chrono::steady_clock::now();
        scene->DeleteObjects();
        scene.reset();
        deleteSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - deleteStart).count();
    }
    const double n = double(state.iterations());
    // The library divides this total by the measured time: 10 iterations in 0.5 s give 50,000 /
    // 0.5 = 100,000 entities per second.
    state.counters["entities/s"] =
        benchmark::Counter(double(Entities) * n, benchmark::Counter::kIsRate);
    state.counters["init frames"] = initFrames / n;
    state.counters["finish frames"] = finishFrames / n;
    // Seconds summed over the run become milliseconds per iteration: 0.2 s over 10 iterations
    // gives 20 ms.
    state.counters["delete ms"] = deleteSeconds * 1e3 / n;
    state.counters["MB"] = double(Data().bytes.size()) / 1e6;
}

void LevelLoadMapped(benchmark::State& state) {
    // LoadLevel calls the lambda in every iteration, so creating and opening the stream is timed
    // too.
    LoadLevel(state,
              [] { return std::make_unique<MappedFileStream>(PooledString(Data().path.c_str())); });
}
BENCHMARK(LevelLoadMapped)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LevelLoadStdio(benchmark::State& state) {
    LoadLevel(state, [] {
        return std::make_unique<FileStream>(PooledString(Data().path.c_str()), FileStream::ModeRead,
                                            PooledString("level"));
    });
}
BENCHMARK(LevelLoadStdio)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LevelLoadMemory(benchmark::State& state) {
    LoadLevel(state, [] {
        // Taken by reference to the static data, so the vector is not copied at each iteration and
        // outlives the stream.
        const std::vector<uint8_t>& bytes = Data().bytes;
        return std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                              PooledString("level"));
    });
}
BENCHMARK(LevelLoadMemory)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
