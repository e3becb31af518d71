// A technique file read from its stream as the technique registry loads it.
#include "render/effects/Technique.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = FuzzStream(data, size, "fuzz.xml");
    Technique technique(PooledString("fuzz"));
    technique.SetStream(stream.get());
    technique.Load();
    technique.Unload();
    EndFuzzInput();
    return 0;
}
