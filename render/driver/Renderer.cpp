/*
 * Keeps the list of render targets and the frame counter, and carries the targets through the loss
 * and return of their OpenGL objects. ReleaseGpuResources and RestoreGpuResources work as a pair
 * guarded by gpuReleased, so a repeated call does nothing. BeginFrame and EndFrame pair up
 * likewise through frameOpen. The free functions at the end pass calls on to the system's renderer
 * and cope with there being none.
 */
#include "render/driver/Renderer.h"

#include "engine/core/System.h"
#include "render/driver/DeviceProfile.h"
#include "render/driver/MatrixRecord.h"
#include "render/driver/RenderTargetBase.h"

bool PooledStringLess::operator()(const PooledString& a, const PooledString& b) const {
    // An ordering must never put a name before itself; equal names are settled here without
    // comparing their text.
    if (a == b) return false;
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
}

Renderer::Renderer() {
    userParamValues.emplace_back().SetType(ParamFloat);
}

Renderer::~Renderer() {
    // Runs before the members are destroyed, so renderTargets still exists if the target's
    // destructor comes back to unregister itself.
    delete defaultTarget;
}

void Renderer::ReleaseGpuResources() {
    if (gpuReleased) return;
    for (RenderTargetBase* target : renderTargets) target->ReleaseGpuObjects();
    gpuReleased = true;
}

void Renderer::RestoreGpuResources() {
    if (!gpuReleased) return;
    for (RenderTargetBase* target : renderTargets) {
        // Leaves out targets that Create never built or that Release has taken down, such as one
        // standing for the screen.
        if (!target->created) continue;
        // Copies: Create may assign the name and format it is given.
        const PooledString name = target->name;
        const std::string format = target->format;
        // Passes the size the target had, not the one first asked for: a side once filled in from
        // the viewport keeps that value even if the viewport has changed since.
        target->Create(name, format, {target->width, target->height});
    }
    gpuReleased = false;
}

bool Renderer::BeginFrame() {
    if (frameOpen) return false;
    frameOpen = true;
    return true;
}

bool Renderer::EndFrame() {
    if (!frameOpen) return false;
    frameOpen = false;
    // RenderTarget compares this number with that of its last clear, so advancing it lets each
    // target be cleared again.
    ++frameNumber;
    return true;
}

void Renderer::AddRenderTarget(RenderTargetBase* target) {
    renderTargets.push_back(target);
}

void Renderer::AdoptRenderTarget(RenderTargetBase* target) {
    if (!target) return;
    // RemoveRenderTarget takes a target out of renderTargets only; its entry in adoptedTargets
    // stays.
    adoptedTargets.emplace_back(target);
    AddRenderTarget(target);
}

void Renderer::RemoveRenderTarget(RenderTargetBase* target) {
    if (!target) return;
    for (size_t i = 0; i < renderTargets.size(); ++i) {
        if (renderTargets[i] == target) {
            renderTargets.erase(renderTargets.begin() + static_cast<std::ptrdiff_t>(i));
            // Only the first entry goes; a target added twice remains listed once.
            return;
        }
    }
}

void Renderer::SetActiveRenderTarget(RenderTargetBase* target) {
    // Only notes the choice, with null meaning the default target; nothing is bound here.
    activeTarget = target ? target : defaultTarget;
}

const MatrixRecord* Renderer::GetMatrixRecord(int /*index*/) {
    static const MatrixRecord identity;
    return &identity;
}

int32_t Renderer::GetDeviceProfileId() {
    // The leading :: picks the free function; without it the method would call itself endlessly.
    return ::GetDeviceProfileId();
}

// Of several targets with one name the earliest added wins. The index holds only until the list
// changes, as removal shifts the later entries down.
int Renderer::IndexOfRenderTarget(const PooledString& name) const {
    for (size_t i = 0; i < renderTargets.size(); ++i) {
        if (renderTargets[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

RenderTargetBase* Renderer::FindRenderTarget(const PooledString& name) const {
    const int index = IndexOfRenderTarget(name);
    return index >= 0 ? renderTargets[static_cast<size_t>(index)] : nullptr;
}

static Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

GeometryBuffer* RenderCreateGeometryBuffer(int positions, int normals, int colors, int texCoords,
                                           int indices) {
    Renderer* renderer = SystemRenderer();
    return renderer ? renderer->CreateGeometryBuffer(positions, normals, colors, texCoords, indices)
                    : nullptr;
}

bool RenderResolveParameter(ShaderSampler& record, const PooledString& name) {
    Renderer* renderer = SystemRenderer();
    return renderer && renderer->ResolveParameter(record, name);
}

void RenderReleaseGeometryBuffer(GeometryBuffer* buffer) {
    if (!buffer) return;
    if (Renderer* renderer = SystemRenderer()) renderer->ReleaseGeometryBuffer(buffer);
}
