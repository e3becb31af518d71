// The script globals of a level save ("levelScript") read into a fresh script host. Whatever a
// blob gives, the globals the host then saves must read back whole.
#include "engine/core/MemoryStream.h"
#include "game/script/LuaManager.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        LuaManager host;
        host.RunChunk("kept = 'text' number = 4 function f() end", "fuzz");
        auto stream = FuzzStream(data, size, "save_a04");
        host.LoadGlobals(*stream);
        MemoryStream saved;
        host.SaveGlobals(saved);
        MemoryStream again(saved.SpanBytes(), saved.SpanSize(), PooledString("saved"));
        if (!host.LoadGlobals(again)) std::abort();
    }
    EndFuzzInput();
    return 0;
}
