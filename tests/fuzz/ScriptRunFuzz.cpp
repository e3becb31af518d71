// A level's script text run by the script host as the level's objects run theirs: as a chunk,
// then its function "main" (when it makes one) as a script thread over a few logic steps. No
// step may charge more than its budget and the hook interval that finds it spent (work that C
// code charges counts to just past the budget), and nothing may end the process or hang (the
// fuzzer's timeout).
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr int Steps = 4;

void CheckStep(ScriptBounds& bounds) {
    const uint64_t ceiling =
        uint64_t(bounds.GetLimits().instructionBudget) + ScriptBounds::HookInterval;
    if (bounds.GetExecuted() > ceiling) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        ScriptLimits limits;
        limits.instructionBudget = 200'000;
        limits.memoryLimit = size_t(16) << 20;
        LuaManager host(limits);
        RegisterScriptFunctions(host);
        host.BeginStep();
        host.LoadChunk(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", true);
        CheckStep(host.GetBounds());
        host.BeginStep();
        host.StartThread(host.GetFunctionRef("main"));
        CheckStep(host.GetBounds());
        for (int step = 0; step < Steps; ++step) {
            host.BeginStep();
            host.UpdateThreads();
            CheckStep(host.GetBounds());
        }
    }
    EndFuzzInput();
    return 0;
}
