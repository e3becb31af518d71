// A technique file read from its stream as the technique registry loads it, for the GLES2
// renderer on an offscreen surface: render-target declarations, passes with their inputs,
// render states and shaders, whose flavour programs are compiled and linked by Mesa. Declared
// targets are described only (no GL objects), so that inputs cannot pile up framebuffers.
#include "engine/core/System.h"
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/RenderTargetBase.h"
#include "render/effects/Technique.h"
#include "tests/fuzz/FuzzInput.h"

#include <memory>

namespace {

class DescribedTarget : public RenderTargetBase {
public:
    void Create(const PooledString&, const std::string&, const TargetSize&) override {}
    void ReleaseGpuObjects() override {}
    bool BindAndClear(bool) override { return false; }
};

class FuzzRenderer : public GLES2Renderer {
public:
    RenderTargetBase* CreateRenderTarget() override { return new DescribedTarget(); }
};

// The surface and a System with the renderer, kept to the end of the process as the context is.
struct Gl {
    Gl() {
        if (!surface.IsValid()) return;
        System::RendererHooks hooks;
        hooks.create = [](int width, int height) -> Renderer* {
            auto* renderer = new FuzzRenderer();
            renderer->Init();
            renderer->SetViewport({0, 0, width, height});
            return renderer;
        };
        hooks.destroy = [](Renderer* renderer) { delete renderer; };
        System::SetRendererHooks(hooks);
        System::SetApplication(nullptr, "TechniqueFuzz");
        System::Init(false, 0);
    }
    EglSurface surface{4, 4};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Gl* gl = new Gl();
    (void)gl;
    auto stream = FuzzStream(data, size, "fuzz.xml");
    {
        Technique technique(PooledString("fuzz"));
        technique.SetStream(stream.get());
        technique.Load();
        technique.Unload();
    }
    EndFuzzInput();
    return 0;
}
