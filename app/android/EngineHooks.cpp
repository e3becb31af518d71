/*
 * Gives System the functions that make and destroy the GLES2 renderer, serve its threads and shut
 * down the mesh data, keeping EglWorkerContext informed of the renderer's context.
 */
#include "app/android/EngineHooks.h"

#include "engine/core/System.h"
#include "platform/EglWorkerContext.h"
#include "render/driver/GLES2Renderer.h"
#include "scene/models/MeshData.h"

namespace {

// The new renderer belongs to the caller, which ends it through DestroyRenderer.
Renderer* CreateGles2Renderer(int width, int height) {
    auto* renderer = new GLES2Renderer;
    renderer->Init();
    renderer->SetViewport({0, 0, width, height});
    // The worker's texture reloads share objects with this context.
    EglWorkerContext::NoteRendererContext();
    return renderer;
}

void ReleaseShaderCompiler(Renderer* renderer) {
    renderer->ReleaseShaderCompiler();
}

void DestroyRenderer(Renderer* renderer) {
    // The worker drops its note of the context before the renderer that goes with it is deleted.
    EglWorkerContext::ForgetRendererContext();
    delete renderer;
}

} // namespace

void InstallEngineHooks() {
    System::RendererHooks hooks;
    hooks.create = &CreateGles2Renderer;
    hooks.releaseShaderCompiler = &ReleaseShaderCompiler;
    hooks.destroy = &DestroyRenderer;
    System::SetRendererHooks(hooks);
    System::SetThreadHooks(&EglWorkerContext::ThreadContext, &EglWorkerContext::Attach);
    System::SetSharedDataShutdown(&ShutdownMeshData);
}
