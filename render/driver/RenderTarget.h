#pragma once
// The OpenGL ES 2.0 render target: a framebuffer object with a power-of-two colour texture and
// a depth attachment (a depth texture where the device has them, else a renderbuffer), or the
// screen when never created. Binds go through the GPU state cache; a target is cleared at most
// once per frame. Objects of an older context generation are dropped without GL deletes.
#include "render/driver/RenderTargetBase.h"

#include <GLES2/gl2.h>

class TextureBase;

class RenderTarget : public RenderTargetBase {
public:
    static constexpr uint32_t NeverCleared = 999999999;

    // Remembers the framebuffer bound now: the screen's, for a target that is never created.
    explicit RenderTarget(Renderer* owner = nullptr);
    // Runs Release.
    ~RenderTarget() override;

    // Builds the framebuffer and its attachments; the texture objects kept by
    // ReleaseGpuObjects are filled again rather than replaced.
    void Create(const PooledString& name, const std::string& format,
                const TargetSize& size) override;
    // Deletes the owned attachments, their texture objects and the framebuffer.
    void Release() override;
    void ReleaseGpuObjects() override;
    // A framebuffer object's viewport is the target's size; the screen gets the renderer's own
    // viewport back. False for an incomplete framebuffer, so that draws go to the screen.
    bool BindAndClear(bool force) override;
    // Shares other's depth attachment; other keeps it and is the one to delete it.
    bool AttachDepthFrom(RenderTargetBase* other) override;

    // Bytes of every target's attachments, counted once per texture.
    static uint64_t MemoryTotal() { return memoryTotal; }

    TextureBase* ColorTexture() const override { return colorTexture; }
    TextureBase* DepthTexture() const override { return depthTexture; }
    GLuint Framebuffer() const { return framebuffer; }
    GLuint DepthName() const { return depthName; }
    bool IsComplete() const { return complete; }
    bool HasDepthRenderbuffer() const { return depthKind == DepthKind::Renderbuffer; }
    bool BorrowsDepth() const { return depthKind == DepthKind::Borrowed; }
    uint32_t LastClearFrame() const { return lastClearFrame; }

private:
    enum class DepthKind : uint8_t { None, Texture, Renderbuffer, Borrowed };

    // The bindings around building: remembered, then put back when they changed.
    struct SavedBindings {
        GLint framebuffer = 0;
        GLint renderbuffer = 0;
    };
    static SavedBindings SaveBindings();
    static void RestoreBindings(const SavedBindings& saved, GLint least);

    bool HasDepthTextures() const;
    void CreateDepth(const std::string& depthFormat);
    // The texture (or a new one) made again as an attachment, its bytes added to the total.
    // Returns its OpenGL name, 0 when the renderer makes no textures.
    GLuint FillTexture(TextureBase*& texture, bool depth, const std::string& textureFormat);
    void DropDepth(bool deleteObjects);
    bool CheckComplete();
    void Clear(bool force);

    TextureBase* colorTexture = nullptr;
    TextureBase* depthTexture = nullptr;
    GLuint framebuffer = 0;
    GLuint depthName = 0;
    uint32_t lastClearFrame = NeverCleared;
    DepthKind depthKind = DepthKind::None;
    bool complete = true;
    bool ownsFramebuffer = false; // made by Create; the screen's is never deleted
    uint32_t generation = 0;      // the context generation of framebuffer and depth renderbuffer

    static inline uint64_t memoryTotal = 0;
};
