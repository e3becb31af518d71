#include "app/android/EngineHooks.h"

#include "engine/core/System.h"
#include "render/driver/GLES2Renderer.h"
#include "scene/MeshData.h"

namespace {

Renderer* CreateGles2Renderer(int width, int height) {
    auto* renderer = new GLES2Renderer;
    renderer->Init();
    renderer->SetViewport({0, 0, width, height});
    return renderer;
}

void ReleaseShaderCompiler(Renderer* renderer) {
    renderer->ReleaseShaderCompiler();
}

void DestroyRenderer(Renderer* renderer) {
    delete renderer;
}

} // namespace

void InstallEngineHooks() {
    System::RendererHooks hooks;
    hooks.create = &CreateGles2Renderer;
    hooks.releaseShaderCompiler = &ReleaseShaderCompiler;
    hooks.destroy = &DestroyRenderer;
    System::SetRendererHooks(hooks);
    System::SetSharedDataShutdown(&ShutdownMeshData);
}
