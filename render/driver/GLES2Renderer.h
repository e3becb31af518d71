#pragma once
// The OpenGL ES 2.0 renderer, the only implementation of Renderer. It runs on the thread that
// owns the GL context: construct it there with the context current, then Init.
#include "render/driver/Renderer.h"

#include <GLES2/gl2.h>

#include <set>
#include <string>
#include <vector>

class GLES2Renderer : public Renderer {
public:
    GLES2Renderer() = default;
    // Runs Shutdown.
    ~GLES2Renderer() override;

    // Reads the extension names and the limits of the current context, sets up the GPU state
    // cache and builds the shared geometry.
    void Init() override;
    // Frees the state cache and the shared geometry; a second call does nothing.
    void Shutdown() override;
    void ReleaseShaderCompiler() override;
    // The full-screen quad and the rectangle of FillRect.
    void CreateDefaultGeometry() override;
    // For the new context: the state cache starts again, the targets are re-created, the
    // shared geometry is built again (its old buffer names died with the old context) and the
    // driver's own switches (dithering off, the line width) are set again.
    void RestoreGpuResources() override;
    PooledString GetTargetName() const override;
    bool IsAvailable() const override { return true; }
    // Whether the context reports the extension (ASCII case-insensitive).
    bool HasExtension(const std::string& name) const override;
    // For tests of devices without an extension: HasExtension denies it from now on.
    void ForgetExtension(const std::string& name) { extensions.erase(name); }

    // Zeroes the frame statistics and makes the state cache forget what was applied.
    bool BeginFrame() override;
    // Closes the frame, deletes the released geometry no queued item uses any more, then leaves
    // the GL state as the next frame expects it: no depth write, no culling, no depth test, no
    // bound buffers, program or texture on unit 0.
    bool EndFrame() override;
    // Loads the technique through the technique registry and keeps it as the renderer's own
    // technique, for its own drawing. Binding it to the renderer's material, with that
    // material's blending, culling and depth flags cleared, comes with the material.
    void LoadOwnTechnique(const char* techniqueName) override;
    // The renderer's own technique, or null when none loaded. The registry owns it; it is not
    // used after the game's shutdown destroyed the registry.
    Technique* GetOwnTechnique() const { return ownTechnique; }
    void ForgetOwnTechnique() override { ownTechnique = nullptr; }
    // Reloads every cached technique, from the first.
    void ReloadTechniques() override;

    unsigned GetTriangleCount() const override { return triangleCount; }
    unsigned GetDrawCallCount() const override { return drawCallCount; }
    unsigned GetFlushCount() const override { return flushCount; }

    // Stores the rectangle and sets the GL viewport when its size is positive.
    void SetViewport(const Rect& rect) override;
    const Rect* GetViewport() override { return &viewport; }
    int GetMaxTextureUnits() const override { return maxTextureUnits; }
    int GetMaxVertexAttribs() const override { return maxVertexAttribs; }
    void SetLineWidth(float width) override;
    void Flush() override;

    RenderStateBase* CreateRenderState() override;
    // A new OpenGL ES 2.0 target, owned by the caller and not yet registered.
    RenderTargetBase* CreateRenderTarget() override;
    // A new OpenGL ES 2.0 texture object, owned by the caller.
    TextureBase* CreateTexture() override;
    GeometryBuffer* CreateGeometryBuffer(int positions, int normals, int colors, int texCoords,
                                         int indices) override;
    void ReleaseGeometryBuffer(GeometryBuffer* buffer) override;

    // Compiles one shader with the global define lines in front of source; the shader name, or
    // 0 (and the shader deleted) when it does not compile.
    GLuint CompileShader(GLenum shaderType, const char* source);
    GLuint CompileVertexShader(const std::string& source);
    GLuint CompileFragmentShader(const std::string& source);

    GeometryBuffer* QuadGeometry() const { return quadGeometry; }
    GeometryBuffer* RectGeometry() const { return rectGeometry; }
    size_t PendingGeometryCount() const { return pendingGeometry.size(); }

private:
    struct ExtensionOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // Deletes each released buffer that is not in use; the others wait for the next call.
    void ProcessPendingGeometry();

    std::set<std::string, ExtensionOrder> extensions;
    int maxTextureUnits = 0;
    int maxVertexAttribs = 0;
    Rect viewport;
    GeometryBuffer* quadGeometry = nullptr;
    GeometryBuffer* rectGeometry = nullptr;
    std::vector<GeometryBuffer*> pendingGeometry;
    std::vector<GeometryBuffer*> keptGeometry;
    uint32_t triangleCount = 0;
    uint32_t drawCallCount = 0;
    uint32_t flushCount = 0;
    bool initialised = false;
    Technique* ownTechnique = nullptr;
};
