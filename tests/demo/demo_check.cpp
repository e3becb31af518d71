// The demo's checks on what scripts/demo wrote into its output folder:
//   demo_check claims TABLE OUT_DIR RUN   every claim of the run named RUN in the claim table
//   demo_check digests FILE OUT_DIR       the frames' and audio's digests against FILE
//   demo_check bless FILE OUT_DIR         rewrites FILE with the digests of the run in OUT_DIR
// Each failing check names its claim, the table's line, the file and what was found. A claim
// marked pending is reported but does not fail. Exits 1 on a failure, 2 on a bad table or
// usage, and 77 (a skip for ctest) on a digest file that holds no digests yet.
#include "tests/demo/CheckEvaluator.h"
#include "tests/demo/ClaimTable.h"
#include "tests/demo/DemoDigests.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int Failed = 1;
constexpr int BadUsage = 2;
constexpr int Skipped = 77;

int CheckClaims(const std::string& table, const std::string& out, const std::string& name) {
    std::vector<DemoRun> runs;
    std::string error;
    if (!ReadClaimTable(table, runs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return BadUsage;
    }
    const DemoRun* run = nullptr;
    for (const DemoRun& r : runs)
        if (r.name == name) run = &r;
    if (!run) {
        std::fprintf(stderr, "%s names no run \"%s\"\n", table.c_str(), name.c_str());
        return BadUsage;
    }
    const std::string folder = out + "/" + run->folder;
    CheckEvaluator evaluator(folder);
    int failed = 0, pending = 0;
    for (const Claim& claim : run->claims) {
        int claimFailures = 0;
        for (const ClaimCheck& check : claim.checks) {
            const std::string failure = evaluator.Failure(check);
            if (failure.empty()) continue;
            ++claimFailures;
            std::printf("%s %s:%d: \"%s\": %s/%s %s: %s\n",
                        claim.pending.empty() ? "FAILED" : "PENDING", table.c_str(), check.line,
                        claim.text.c_str(), run->folder.c_str(), check.file.c_str(),
                        check.kind.c_str(), failure.c_str());
        }
        if (!claim.pending.empty()) {
            ++pending;
            if (claimFailures == 0)
                std::printf("HOLDS NOW %s:%d: \"%s\" (pending %s): drop its pending line\n",
                            table.c_str(), claim.line, claim.text.c_str(), claim.pending.c_str());
            else
                std::printf("  (pending %s)\n", claim.pending.c_str());
        } else if (claimFailures > 0) {
            ++failed;
        } else {
            std::printf("ok \"%s\"\n", claim.text.c_str());
        }
    }
    std::printf("%s: %zu claims in %s, %d failed, %d pending\n", run->name.c_str(),
                run->claims.size(), folder.c_str(), failed, pending);
    return failed > 0 ? Failed : 0;
}

int CheckDigests(const std::string& file, const std::string& out) {
    DigestList kept;
    std::string error;
    if (!ReadDigestFile(file, kept, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return BadUsage;
    }
    if (kept.empty()) {
        std::printf("%s holds no digests yet: run the demo and scripts/bless-demo\n", file.c_str());
        return Skipped;
    }
    const DigestList run = DigestsOfRun(out);
    const std::vector<std::string> changes = DigestChanges(kept, run);
    for (const std::string& change : changes) std::printf("%s\n", change.c_str());
    std::printf("%zu of %zu files differ from %s (scripts/bless-demo keeps a run's digests)\n",
                changes.size(), kept.size(), file.c_str());
    return changes.empty() ? 0 : Failed;
}

int Bless(const std::string& file, const std::string& out) {
    const DigestList run = DigestsOfRun(out);
    if (run.empty()) {
        std::fprintf(stderr, "%s holds no frames or audio of a demo run\n", out.c_str());
        return Failed;
    }
    std::string error;
    if (!WriteDigestFile(file, run, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return Failed;
    }
    std::printf("%zu digests of %s written to %s\n", run.size(), out.c_str(), file.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "claims" && argc == 5) return CheckClaims(argv[2], argv[3], argv[4]);
    if (mode == "digests" && argc == 4) return CheckDigests(argv[2], argv[3]);
    if (mode == "bless" && argc == 4) return Bless(argv[2], argv[3]);
    std::fprintf(stderr, "usage: demo_check claims TABLE OUT_DIR RUN | digests FILE OUT_DIR |"
                         " bless FILE OUT_DIR\n");
    return BadUsage;
}
