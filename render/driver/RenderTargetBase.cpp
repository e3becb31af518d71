#include "render/driver/RenderTargetBase.h"

#include "engine/core/System.h"
#include "render/driver/Renderer.h"

RenderTargetBase::RenderTargetBase() = default;

RenderTargetBase::~RenderTargetBase() {
    if (System* system = System::GetInstance()) {
        if (Renderer* renderer = system->GetRenderer()) renderer->RemoveRenderTarget(this);
    }
}
