#pragma once
// The OpenGL ES 2.0 renderer, the only implementation of Renderer. It runs on the thread that
// owns the GL context: construct it there with the context current, then Init.
#include "render/driver/LightArrays.h"
#include "render/driver/MatrixRecord.h"
#include "render/driver/Renderer.h"
#include "render/effects/ShaderParamValue.h"

#include <GLES2/gl2.h>

#include <set>
#include <string>
#include <vector>

class GLES2Renderer : public Renderer {
public:
    // Every settable matrix record starts reset to the identity, at version 1.
    GLES2Renderer();
    // Runs Shutdown.
    ~GLES2Renderer() override;

    // Reads the extension names and the limits of the current context, sets up the GPU state
    // cache and builds the shared geometry.
    void Init() override;
    // Gives back the texture list's use counts, frees the state cache and the shared geometry;
    // a second call does nothing.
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

    // Stores the rectangle; with its size turned by the orientation, sets the GL viewport and
    // the 2D projection when that size is positive.
    void SetViewport(const Rect& rect) override;
    int GetOrientation() const override { return orientation; }
    // Gives the full-screen quad the orientation's texture coordinates; the caller sets the
    // viewport again.
    void SetOrientation(int newOrientation) override;
    void ApplyOrientation(int kind, Matrix4& matrix) override;
    const Matrix4& Projection2d() const { return proj2d; }

    // Index 0 world, 1 view, 2 projection, 3 .. 10 the texture matrices; null resets to the
    // identity. Each call moves the record's version on. Other indices are ignored.
    void SetMatrix(int index, const Matrix4* matrix) override;
    const MatrixRecord* GetMatrixRecord(int index) override;
    // The records by semantic id.
    const MatrixRecord* MatrixRecords() const { return matrixRecords; }

    void SetFogEnabled(int enabled) override { fogEnabled = enabled; }
    bool IsFogEnabled() const override { return fogEnabled != 0; }
    void SetFog(uint32_t colour, int ignored, float start, float end, float nearDensity,
                float density) override;
    void SetDayLight(const Vec3& sun, uint32_t ambientColour) override;
    void SetAmbientColor(uint32_t colour) override { ambientColor = colour; }
    void SetRimLightColor(const Vec3& colour) override { rimLightColor = colour; }
    void SetColorCorrection(const Vec3& luminance, const Vec3& gamma) override;

    bool AddLight(const LightDescription& light) override { return lights.Add(light); }
    void ResetLights() override { lights.Reset(); }
    int GetMaxLights() const override { return MaxLights; }
    // Brings the directional and point arrays up to the added lights; run per submitted item.
    void PrepareLights() { lights.Prepare(); }
    const LightArrays& Lights() const { return lights; }
    const Rect* GetViewport() override { return &viewport; }
    int GetMaxTextureUnits() const override { return maxTextureUnits; }
    int GetMaxVertexAttribs() const override { return maxVertexAttribs; }
    void SetLineWidth(float width) override;
    void Flush() override;

    // A uniform's value name as a semantic: sets the value's id and type (a value of that type
    // already keeps its data). Names are compared letter case ignored; false, and the value
    // untouched, for a name that is no semantic.
    bool GetUniformSemantic(ShaderParamValue& value, const PooledString& name) override;
    // A sampler's source name as a source code: a "$" user sampler, a render target's colour
    // texture, its depth texture when the name starts with "#", or else a texture of that name,
    // added to the texture list on first use. False, and the record untouched, when none fits.
    bool ResolveParameter(ShaderSampler& record, const PooledString& name) override;
    ShaderParameters* CreateShaderParameters() override;
    RenderStateBase* CreateRenderState() override;
    // A new, empty program for a pass of the technique, owned by the caller.
    ShaderProgram* CreateShaderProgram(Technique* owner) override;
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

    RenderTargetBase* PreviousTarget() const { return previousTarget; }
    RenderTargetBase* DistortTarget() const { return distortTarget; }
    RenderTargetBase* EffectTarget(int index) const { return effectTargets[index & 1]; }
    GeometryBuffer* QuadGeometry() const { return quadGeometry; }
    GeometryBuffer* RectGeometry() const { return rectGeometry; }
    size_t PendingGeometryCount() const { return pendingGeometry.size(); }

private:
    struct ExtensionOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // Creates the driver's named targets and registers them, in the order the effects expect.
    void CreateNamedTargets();
    // A new registered target of that name in slot; the one held there before goes first.
    RenderTargetBase* ReplaceTarget(RenderTargetBase*& slot, const char* targetName);
    void DeleteTarget(RenderTargetBase*& slot);
    // Deletes each released buffer that is not in use; the others wait for the next call.
    void ProcessPendingGeometry();
    // Drops the texture list and the use count each entry holds.
    void ReleaseSamplerTextures();

public:
    // One value per uniform semantic id, built by Init.
    std::vector<ShaderParamValue> semanticValues;
    // The textures samplers name, in the order first resolved; each holds one use count.
    // Entries are never removed while the renderer runs.
    std::vector<TextureBase*> samplerTextures;
    uint32_t ambientColor = 0xffffffffu; // ARGB
    Vec3 sunPosition;
    Vec3 lumiCorrection{1.0f, 1.0f, 1.0f};
    Vec3 gammaCorrection;
    Vec3 rimLightColor{0.0f, 1.0f, 0.0f};
    int fogEnabled = 0;
    uint32_t fogColor = 0xffffffffu; // ARGB
    float fogStart = 1.0f;
    float fogEnd = 1000.0f;
    float fogRange = 0.0f;    // end - start, set by SetFog
    float fogRangeInv = 0.0f; // 1 / range, or 1 for an empty range; set by SetFog
    float fogDensity = 1.0f;
    float fogNearDensity = 0.0f;

private:
    std::set<std::string, ExtensionOrder> extensions;
    int maxTextureUnits = 0;
    int maxVertexAttribs = 0;
    Rect viewport;
    int orientation = 0;
    Matrix4 proj2d;
    MatrixRecord matrixRecords[MatrixRecordCount];
    LightArrays lights;
    // Owned: the previous post effect's output, the distortion target and the ping-pong pair.
    RenderTargetBase* previousTarget = nullptr;
    RenderTargetBase* distortTarget = nullptr;
    RenderTargetBase* effectTargets[2] = {nullptr, nullptr};
    int pingIndex = 0;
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
