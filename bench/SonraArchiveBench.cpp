// Mounting a 2,000-entry audio archive from its appended index against scanning its headers.
#include "audio/SonraArchive.h"
#include "audio/SonraFileSystem.h"
#include "bench/BenchFolder.h"
#include "tools/lib/SonraArchiveWriter.h"
#include "tools/lib/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr int ArchiveEntryCount = 2000;

// The folder is declared first because members are initialised in declaration order and both paths
// are built from its path.
struct Fixture {
    BenchFolder folder;
    std::string scanned;
    std::string indexed;

    Fixture() : scanned(folder.path + "/scanned.zip"), indexed(folder.path + "/indexed.zip") {
        SonraArchiveWriter writer;
        // Entry 41, for example, is sfx/level1/sound41.wav with 2041 bytes of 'p'; sizes run from
        // 2000 to 3999 bytes.
        for (int i = 0; i < ArchiveEntryCount; ++i)
            writer.Add("sfx/level" + std::to_string(i % 40) + "/sound" + std::to_string(i) + ".wav",
                       std::string(2000 + i % 3000, char('a' + i % 26)));
        // Both archives come from the same writer and entries, so they differ only by the flag
        // given to Build.
        SaveBytes(scanned, writer.Build(false));
        SaveBytes(indexed, writer.Build(true));
    }
};

// Built on the first call, which happens before the timed loop starts, and then shared by both
// benchmarks.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void Mount(benchmark::State& state, const std::string& path) {
    SonraFileSystemStdio fileSystem;
    for (auto _ : state) {
        // The archive is also destroyed within the iteration, so its teardown counts towards the
        // time.
        SonraArchive archive(fileSystem, path.c_str(), true, false);
        benchmark::DoNotOptimize(archive.GetEntries().size());
    }
    state.SetItemsProcessed(state.iterations() * ArchiveEntryCount);
}

void BM_ArchiveMountFromIndex(benchmark::State& state) {
    Mount(state, Data().indexed);
}

void BM_ArchiveMountByHeaderScan(benchmark::State& state) {
    Mount(state, Data().scanned);
}
} // namespace

BENCHMARK(BM_ArchiveMountFromIndex);
BENCHMARK(BM_ArchiveMountByHeaderScan);
