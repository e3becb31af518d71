#pragma once
// A named place to draw into: the screen, or a framebuffer object with its attachments. This is
// what the renderer's target list needs of a target: its name, whether it was created, and its
// release and re-creation around a lost context; the OpenGL target fills in the rest.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <string>

struct TargetSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

class RenderTargetBase {
public:
    RenderTargetBase();
    // Unregisters the target from the system's renderer.
    virtual ~RenderTargetBase();
    RenderTargetBase(const RenderTargetBase&) = delete;
    RenderTargetBase& operator=(const RenderTargetBase&) = delete;

    virtual void Create(const PooledString& name, const std::string& format,
                        const TargetSize& size) = 0;
    virtual void Release() {}
    // Deletes the OpenGL objects, keeping what is needed to create them again.
    virtual void ReleaseGpuObjects() = 0;
    virtual bool BindAndClear(bool force) = 0;

    PooledString name{"default"};
    std::string format{"565_D16"};
    uint32_t width = 0;
    uint32_t height = 0;
    bool created = false; // set by Create, cleared by Release
};
