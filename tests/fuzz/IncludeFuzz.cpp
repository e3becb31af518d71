// A shader source whose "#include" lines name a few mounted files: two that include each other
// and themselves, and the input itself as "input.glsl", so that its own directives nest.
#include "render/effects/ExpandIncludes.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* InputName = "input.glsl";
// Shader sources are short; a longer input only repeats the same reads of itself.
constexpr size_t MaxSourceBytes = 4096;

const TempDir& MountedFolder() {
    return MountedFuzzFolder({{"a.glsl", "#include \"b.glsl\"\nfloat a;\n#include \"a.glsl\"\n"},
                              {"b.glsl", "float b; #include \"a.glsl\""},
                              {InputName, ""}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), std::min(size, MaxSourceBytes));
    MountedFolder().Write(InputName, source);
    ExpandIncludes(source);
    EndFuzzInput();
    return 0;
}
