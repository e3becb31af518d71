// A vertex shader with two "#include" lines expanded through the mounted folders, against
// stb_include's expansion of the same source from a folder path, in expansions per second.
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "render/effects/ExpandIncludes.h"

#include <benchmark/benchmark.h>

#define STB_INCLUDE_IMPLEMENTATION
#define STB_INCLUDE_LINE_NONE // no "#line" lines: the same text as ours
#include <stb_include.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Fixture writes this text to lighting.glsl. Both benchmarks treat it purely as text to insert; no
// shader is compiled here.
const char* const Lighting = R"(// Per-vertex lighting: one directional light and two point lights.
uniform vec3 u_lightDirection;
uniform vec4 u_lightColor;
uniform vec4 u_ambient;
uniform vec3 u_pointPositions[2];
uniform vec4 u_pointColors[2];
uniform float u_pointRanges[2];

vec4 PointLight(int i, vec3 position, vec3 normal) {
    vec3 toLight = u_pointPositions[i] - position;
    float distance = length(toLight);
    float fade = clamp(1.0 - distance / u_pointRanges[i], 0.0, 1.0);
    return u_pointColors[i] * max(dot(normal, toLight / distance), 0.0) * fade;
}

vec4 Lighting(vec3 position, vec3 normal) {
    vec4 light = u_ambient + u_lightColor * max(dot(normal, -u_lightDirection), 0.0);
    light += PointLight(0, position, normal);
    light += PointLight(1, position, normal);
    return light;
}
)";

const char* const Fog = R"(// Linear fog by view distance.
uniform vec2 u_fogRange;
varying float v_fog;

void SetFog(vec4 viewPosition) {
    v_fog = clamp((u_fogRange.y + viewPosition.z) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
}
)";

// The names in the two include lines must match the files Fixture writes, or neither expander can
// find them. The raw string opens with a line break, so the first include begins a line of its
// own.
const char* const Source = R"(
#include "lighting.glsl"
#include "fog.glsl"
uniform mat4 u_worldViewProj;
uniform mat4 u_worldView;
uniform mat4 u_world;
attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec2 a_uv;
varying vec2 v_uv;
varying vec4 v_light;

void main() {
    vec4 world = u_world * vec4(a_position.xyz, 1.0);
    v_light = Lighting(world.xyz, normalize(mat3(u_world) * a_normal));
    SetFog(u_worldView * vec4(a_position.xyz, 1.0));
    v_uv = a_uv;
    gl_Position = u_worldViewProj * vec4(a_position.xyz, 1.0);
}
)";

// Puts both include files in one folder and mounts it, so ExpandIncludes finds them through the
// file system while stb_include reads the very same files by folder path.
struct Fixture {
    BenchFolder folder;

    Fixture() {
        // The stream is a temporary, closed at the end of its statement, so the text is on disk
        // before anything reads it.
        std::ofstream(folder.path + "/lighting.glsl") << Lighting;
        std::ofstream(folder.path + "/fog.glsl") << Fog;
        FileSystem::GetInstance()->MountDirectory(PooledString(folder.path.c_str()),
                                                  PooledString("*"));
    }
};

// Built on the first call from either benchmark, so the folder is written and mounted once,
// whatever the order or filter of the run.
Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_ExpandIncludes(benchmark::State& state) {
    // Called only for its effect: the folder must be mounted before the first expansion.
    GetFixture();
    const std::string source = Source;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string expanded = ExpandIncludes(source);
        // Counts the expanded text rather than the source, as BM_StbInclude does, so both byte
        // rates measure output.
        bytes += expanded.size();
        benchmark::DoNotOptimize(expanded.data());
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpandIncludes);

void BM_StbInclude(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    // The library takes plain char pointers, so these are non-const strings whose data() is
    // writable. They are made once, outside the timing.
    std::string source = Source;
    std::string folder = fixture.folder.path;
    std::string name = "source.vsh";
    // The library's interface asks for an error buffer of 256 characters.
    char error[256] = {};
    size_t bytes = 0;
    for (auto _ : state) {
        char* expanded =
            stb_include_string(source.data(), nullptr, folder.data(), name.data(), error);
        // A null result means failure, with the reason in error. The loop has to stop here, since
        // strlen below needs a real string.
        if (!expanded) {
            state.SkipWithError(error);
            break;
        }
        bytes += strlen(expanded);
        benchmark::DoNotOptimize(expanded);
        // The library returns a malloc block that the caller must release, so freeing it is part
        // of the measured cost, just as destroying the string is in BM_ExpandIncludes.
        free(expanded);
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StbInclude);

} // namespace
