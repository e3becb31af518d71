// A texture file as a texture reads it: the header, then the whole file with every level
// checked against its size and uploaded to Mesa on an offscreen surface, then bound.
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"
#include "render/effects/Texture.h"
#include "tests/fuzz/FuzzInput.h"

#include <memory>

namespace {

// One surface and renderer for the whole run; without a surface the run still covers the
// header and the level plan (no texture name is made).
struct Gl {
    Gl() {
        if (!surface.IsValid()) return;
        renderer = std::make_unique<GLES2Renderer>();
        renderer->Init();
    }
    EglSurface surface{4, 4};
    std::unique_ptr<GLES2Renderer> renderer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Gl* gl = new Gl(); // kept to the end of the process, as the context is
    (void)gl;
    auto stream = FuzzStream(data, size, "fuzz.tex");
    {
        Texture texture;
        texture.InitLod(int32_t(size % 4));
        if (texture.SetStream(stream.get())) texture.Load();
        texture.Bind(0);
    }
    EndFuzzInput();
    return 0;
}
