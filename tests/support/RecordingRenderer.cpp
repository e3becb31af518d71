/*
 * Keeps matrices and lights for tests to read, and puts the recording renderer into the System
 * through its renderer hooks. The hooks are set before System::Init and cleared only after
 * Shutdown, so DestroyRecording is still installed while the System goes down.
 */
#include "tests/support/RecordingRenderer.h"

#include "engine/core/System.h"

namespace {

Renderer* CreateRecording(int width, int height) {
    auto* renderer = new RecordingRenderer;
    renderer->viewport = {0, 0, width, height};
    return renderer;
}

void DestroyRecording(Renderer* renderer) {
    delete renderer;
}

} // namespace

// Null is recorded as identity, with a default Matrix4 stored. The version rises on each accepted
// call, even when the matrix is unchanged.
void RecordingRenderer::SetMatrix(int kind, const Matrix4* matrix) {
    if (kind < 0 || kind >= MatrixKinds) return;
    MatrixRecord& record = matrices[static_cast<size_t>(kind)];
    record.matrix = matrix ? *matrix : Matrix4{};
    record.identity = matrix == nullptr;
    ++record.version;
}

const MatrixRecord* RecordingRenderer::GetMatrixRecord(int kind) {
    if (kind < 0 || kind >= MatrixKinds) return Renderer::GetMatrixRecord(kind);
    return &matrices[static_cast<size_t>(kind)];
}

bool RecordingRenderer::AddLight(const LightDescription& light) {
    // With the default limit of 8, a ninth light is refused until ResetLights.
    if (static_cast<int>(lights.size()) >= maxLights) return false;
    lights.push_back(light);
    return true;
}

RecordingSystem::RecordingSystem() {
    System::SetRendererHooks({CreateRecording, nullptr, DestroyRecording});
    System::SetApplication(nullptr, "RecordingSystem");
    System::Init(false, 0);
    // The unchecked cast relies on CreateRecording having made the renderer.
    renderer = static_cast<RecordingRenderer*>(System::GetInstance()->GetRenderer());
}

RecordingSystem::~RecordingSystem() {
    System::Shutdown();
    System::SetRendererHooks({});
}
