#pragma once
// The OpenGL ES 2.0 renderer, the only implementation of Renderer. It runs on the thread that
// owns the GL context: construct it there with the context current, then Init.
#include "render/driver/LightArrays.h"
#include "render/driver/Material.h"
#include "render/driver/MatrixRecord.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "render/effects/ShaderParamValue.h"

#include <GLES2/gl2.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class CompiledProgram;
struct UniformSlot;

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
    void ForgetOwnTechnique() override;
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

    // The render queue. Submit queues every pass of the item's material by its render state:
    // opaque passes grouped by program, alpha-tested ones drawn near to far, blended ones far
    // to near; FlushQueue sorts and draws them, then empties the queues.
    void Submit(RenderItem* item) override;
    void FlushQueue() override;
    // A new item, owned by the caller.
    RenderItem* CreateRenderItem() override;
    // While the override is on and not suspended, every draw's "material.color" is the override
    // colour. Suspending and resuming flush first; each reports whether it changed the state.
    bool SuspendColorOverride() override;
    bool ResumeColorOverride() override;
    void EnableColorOverride(bool on) override { overrideEnabled = on; }
    void SetOverrideColor(const Vec3& colour) override { overrideColor = colour; }
    // The scene drawn next lands in the first effect target; ApplyPostEffects then runs the chain
    // from effect target to effect target, the last node drawing into the target that was
    // active here. The area has no effect. The chain is consumed.
    void BeginPostEffects(PostEffect* first, const Rect& area) override;
    void ApplyPostEffects() override;
    // Draws the rectangle in pixels with the renderer's own material; a colour with alpha below
    // 255 turns that material's blending on from then on.
    void FillRect(const Rect& rect, const uint32_t& colour) override;
    // Projects both points through the camera and draws the 2D line, which this driver does not:
    // false either way.
    bool DrawLine3D(const Vec3& from, const Vec3& to, int colour) override;

    // One queued pass: matrices, item values, target, program, uniforms sent only on change,
    // samplers, render state, geometry (the screen quad for a full-screen pass) and statistics.
    void DrawQueueEntry(RenderItem* item, CompiledProgram* program, int passIndex);
    // Records 2 .. 12 as set; 13 .. 25 derived (inverses, transposes, products), recomputed
    // when a source's version moved; any other id the identity record 0.
    const MatrixRecord& GetMatrix(int id);
    // The per-item semantic values of a pass: light counts, fog, texture count, mesh flags and
    // levels of detail.
    void PrepareItemParameters(RenderItem* item, int passIndex);
    void UploadUniforms(RenderItem* item, int passIndex, CompiledProgram* program);
    void UploadMaterialUniforms(RenderItem* item, int passIndex, CompiledProgram* program);
    // Sends the source to the slot's location when it differs from what the slot last sent; the
    // bytes sent (0 for nothing, the row types and untyped values).
    static int UploadValue(UniformSlot& slot, const ShaderParamValue& source);
    void BindSamplers(RenderItem* item, int passIndex, CompiledProgram* program);
    // The renderer's own material, bound by LoadOwnTechnique, and the item that draws FillRect.
    Material& OwnMaterial() { return ownMaterial; }
    RenderItem* RectItem() const { return rectItem.get(); }
    int PingIndex() const { return pingIndex; }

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

    struct QueueEntry {
        RenderItem* item;
        CompiledProgram* program;
        int passIndex;
    };
    using RenderQueue = std::vector<QueueEntry>;
    // Draws the entries in order, clears their items' queued flags and empties the queue.
    void DrawQueue(RenderQueue& queue);
    // The effect target that is not being written, for passes that read "previous".
    RenderTargetBase* PreviousEffectTarget() const;
    // The target of a sampler or ratio index, "previous" standing for the effect target read.
    RenderTargetBase* SampledTarget(size_t index) const;
    // Makes the effect target exist in the format and become the active target.
    void ActivateEffectTarget(RenderTargetBase* target, const std::string& format);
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
    Material ownMaterial;
    std::unique_ptr<RenderItem> rectItem;
    float rectCorners[16] = {}; // FillRect's positions, x y 0 0 per corner
    RenderQueue programQueue;
    RenderQueue nearQueue;
    RenderQueue farQueue;
    std::vector<int> enabledAttributes; // of the entry being drawn
    bool sortProgramQueue = true;
    bool overrideEnabled = false;
    bool overrideSuspended = false;
    Vec3 overrideColor;
    PostEffect* postEffectCurrent = nullptr; // not owned
    RenderTargetBase* postEffectFinal = nullptr;
};
