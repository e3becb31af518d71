// An ambient map image as the map loads it from a mounted folder, then looked up across and
// beyond its range.
#include "engine/core/FileSystem.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"
#include "world/AmbientMapTexture.h"

#include <string>

namespace {

constexpr const char* InputName = "input.tga";
constexpr int LookupSteps = 5;

const TempDir& MountedFolder() {
    return MountedFuzzFolder({{InputName, ""}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MountedFolder().Write(InputName, std::string(reinterpret_cast<const char*>(data), size));
    FileSystem::GetInstance()->RescanAll();
    {
        AmbientMapTexture map;
        map.Load(PooledString(InputName), {0.0f, 0.0f}, {1.0f, 1.0f});
        // Steps from -0.25 to 1.25 reach both edges and both sides beyond them.
        for (int i = 0; i < LookupSteps; ++i) {
            for (int j = 0; j < LookupSteps; ++j) {
                const float step = 1.5f / (LookupSteps - 1);
                map.GetColorAt(Vec3{-0.25f + i * step, -0.25f + j * step, 0.0f});
            }
        }
    }
    EndFuzzInput();
    return 0;
}
