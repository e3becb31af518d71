// Loading a 1024 x 1024 DXT1 texture with its whole mip chain on Mesa: the texture's Load (map
// the file, check every level, upload) against bare glCompressedTexImage2D calls of the same
// bytes. Both end with glFinish; the rate is file bytes per second.
#include "engine/core/MemoryStream.h"
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"
#include "render/effects/Texture.h"
#include "tools/lib/DdsWriter.h"

#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t Side = 1024;
// The full chain from 1024 down to 1: 1024 is 2 to the power of 10, which makes 10 halvings and 11
// levels. It must change together with Side.
constexpr size_t Levels = 11;

// The surface is declared before the renderer, so it is created first and destroyed last, and the
// renderer never outlives it. A null renderer tells the benchmarks that there is no surface.
struct Upload {
    EglSurface surface{16, 16};
    std::unique_ptr<GLES2Renderer> renderer;
    std::vector<uint8_t> file;
};

Upload* Setup() {
    static std::unique_ptr<Upload> upload;
    if (upload) return upload.get();
    upload = std::make_unique<Upload>();
    if (!upload->surface.IsValid()) return upload.get();
    upload->renderer = std::make_unique<GLES2Renderer>();
    upload->renderer->Init();
    DdsTexture dds;
    dds.width = dds.height = Side;
    dds.levelColours.assign(Levels, Rgba8{255, 0, 0, 255});
    upload->file = BuildDds(dds);
    return upload.get();
}

void BM_TextureLoadDxt1Chain(benchmark::State& state) {
    Upload* upload = Setup();
    if (!upload->renderer) return state.SkipWithError("no GL surface");
    // Declared before the texture that reads from it, so it is destroyed after it.
    MemoryStream stream(upload->file.data(), uint32_t(upload->file.size()), PooledString("b.dds"));
    Texture texture;
    texture.SetStream(&stream);
    for (auto _ : state) {
        texture.Load();
        // GL may queue the upload and return early; glFinish waits until it is done, so the work
        // falls inside the timed loop.
        glFinish();
        // Without it the next Load would find the texture already loaded. Its time is included, as
        // the deletion is in the bare version.
        texture.Unload();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(upload->file.size()));
}
BENCHMARK(BM_TextureLoadDxt1Chain)->Unit(benchmark::kMillisecond);

void BM_BareCompressedUpload(benchmark::State& state) {
    Upload* upload = Setup();
    if (!upload->renderer) return state.SkipWithError("no GL surface");
    for (auto _ : state) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // The levels follow the header without gaps, largest first, so the pointer only has to
        // move on by the size of each level.
        const uint8_t* data = upload->file.data() + DdsHeaderBytes;
        uint32_t side = Side;
        for (size_t level = 0; level < Levels; ++level) {
            // DXT1 stores a 4 x 4 block in 8 bytes: the first level takes 256 * 256 * 8 = 524288
            // bytes, and the levels of side 4, 2 and 1 take one whole block of 8 bytes each.
            const uint32_t bytes = DdsLevelBytes(DxtFormat::Dxt1, side, side);
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
                                   GLsizei(side), GLsizei(side), 0, GLsizei(bytes), data);
            data += bytes;
            side = HalvedLevelSize(side);
        }
        glFinish();
        glDeleteTextures(1, &name);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Counts the header too, although it is not uploaded here, so that both rates rest on the same
    // number of bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(upload->file.size()));
}
BENCHMARK(BM_BareCompressedUpload)->Unit(benchmark::kMillisecond);

} // namespace
