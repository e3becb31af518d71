#include "render/driver/Renderer.h"

Renderer::~Renderer() = default;

bool Renderer::BeginFrame() {
    if (frameOpen) return false;
    frameOpen = true;
    return true;
}

bool Renderer::EndFrame() {
    if (!frameOpen) return false;
    frameOpen = false;
    ++frameNumber;
    return true;
}

void Renderer::SetViewport(const Rect& /*rect*/) {}
