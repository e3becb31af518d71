#pragma once
// The OpenGL ES 2.0 renderer, the only implementation of Renderer. It runs on the thread that
// owns the GL context: construct it there with the context current, then Init.
#include "render/driver/Renderer.h"

#include <set>
#include <string>

class GLES2Renderer : public Renderer {
public:
    GLES2Renderer() = default;
    ~GLES2Renderer() override;

    // Reads the extension names and the limits of the current context.
    void Init() override;
    void Shutdown() override;
    void ReleaseShaderCompiler() override;

    bool BeginFrame() override;
    // Closes the frame, then leaves the GL state as the next frame expects it: no depth write,
    // no culling, no depth test, no bound buffers, program or texture on unit 0.
    bool EndFrame() override;

    // Stores the rectangle and sets the GL viewport when its size is positive.
    void SetViewport(const Rect& rect) override;
    const Rect* GetViewport() override { return &viewport; }

    // Whether the context reports the extension (ASCII case-insensitive).
    bool HasExtension(const std::string& name) const;
    int GetMaxTextureUnits() const { return maxTextureUnits; }
    int GetMaxVertexAttribs() const { return maxVertexAttribs; }

private:
    struct ExtensionOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::set<std::string, ExtensionOrder> extensions;
    int maxTextureUnits = 0;
    int maxVertexAttribs = 0;
    Rect viewport;
};
