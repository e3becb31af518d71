#pragma once
// The engine's rendering interface. Exactly one renderer exists: the System creates it and
// every subsystem reaches the GPU through it. The base keeps the frame state; the driver does
// the GL work.
#include "render/driver/Rect.h"

#include <cstdint>

class Renderer {
public:
    Renderer() = default;
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void Init() {}
    virtual void Shutdown() {}
    virtual void ReleaseShaderCompiler() {}

    // Opens a frame; false (and nothing changes) when one is already open.
    virtual bool BeginFrame();
    // Closes the open frame and counts it; false when no frame is open.
    virtual bool EndFrame();

    virtual void SetViewport(const Rect& rect);
    virtual const Rect* GetViewport() = 0;

    bool IsFrameOpen() const { return frameOpen; }
    // Frames closed by EndFrame since construction.
    uint32_t GetFrameNumber() const { return frameNumber; }

private:
    bool frameOpen = false;
    uint32_t frameNumber = 0;
};
