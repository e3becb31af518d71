#pragma once
// A named place to draw into: the screen, or a framebuffer object with its attachments. The base
// holds the description a technique file gives (name, format, size, what to clear and with
// which colour) and reads it from a "target" element; the OpenGL target makes the objects.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <string>

class Renderer;
class TiXmlElement;

struct TargetSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

class TextureBase;

class RenderTargetBase {
public:
    // Sizes start as the renderer's viewport; null takes the system's renderer.
    explicit RenderTargetBase(Renderer* owner = nullptr);
    // Unregisters the target from the system's renderer.
    virtual ~RenderTargetBase();
    RenderTargetBase(const RenderTargetBase&) = delete;
    RenderTargetBase& operator=(const RenderTargetBase&) = delete;

    // Parses the element when its "version" is absent or 100; any other leaves the target as
    // it was.
    virtual void ReadXml(const TiXmlElement* element);
    virtual void Create(const PooledString& name, const std::string& format,
                        const TargetSize& size) = 0;
    virtual void Release() {}
    // Deletes the OpenGL objects, keeping what is needed to create them again.
    virtual void ReleaseGpuObjects() = 0;
    // Binds the target and clears it when first bound in the frame (or when forced); false when
    // it cannot be drawn into.
    virtual bool BindAndClear(bool force) = 0;
    // Draws with other's depth attachment; false when that gives no complete framebuffer.
    virtual bool AttachDepthFrom(RenderTargetBase* /*other*/) { return false; }
    // The textures the target draws into, for passes that sample it; null when it has none.
    virtual TextureBase* ColorTexture() const { return nullptr; }
    virtual TextureBase* DepthTexture() const { return nullptr; }
    // Reads the attributes and creates the target; without "name" or "format" it is logged and
    // nothing is created.
    virtual void Parse(const TiXmlElement* element);

    void SetSize(const TargetSize& size);
    void SetTextureSize(const TargetSize& size);
    // The renderer's viewport size, or 0 x 0 without a renderer.
    TargetSize ViewportSize() const;

    PooledString name{"default"};
    std::string format{"565_D16"};
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    float inverseWidth = 1.0f;
    float inverseHeight = 1.0f;
    float inverseTextureWidth = 1.0f;
    float inverseTextureHeight = 1.0f;
    bool created = false;     // set by Create, cleared by Release
    uint32_t clearColor = 0;  // 0xAARRGGBB
    bool clearColorOn = true; // clear the colour buffer when first bound in a frame
    bool clearDepthOn = true; // and the depth buffer
    bool hasColor = true;     // a colour attachment, or the screen
    bool hasDepth = true;     // a depth attachment, or the screen

protected:
    Renderer* renderer = nullptr;
};

// A new target from the system's renderer, not registered; null without a renderer.
RenderTargetBase* RenderCreateRenderTarget();
