// A material file read from its stream: the root, its version and the technique element. No
// file system is mounted, so the technique name never resolves and the material stays unbound.
#include "render/driver/Material.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = FuzzStream(data, size, "fuzz.material");
    {
        Material material;
        material.ReadXml(stream.get());
    }
    EndFuzzInput();
    return 0;
}
