#pragma once
// The engine's rendering interface. Exactly one renderer exists: the System creates it and
// every subsystem reaches the GPU through it. The base keeps the frame state, the render-target
// list and the lost-context bookkeeping; the GLES2 driver does the GL work. Operations a driver
// does not provide keep the base's answer: nothing, false, 0 or null (factories return null, so
// code that may run without a driver tests the result).
#include "engine/core/Matrix4.h"
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "render/driver/Rect.h"
#include "render/effects/ShaderParamValue.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CameraNode;
class GeometryBuffer;
class PostEffect;
class RenderItem;
class RenderStateBase;
class RenderTargetBase;
class ShaderParameters;
class ShaderProgram;
class Technique;
class TextureBase;
struct LightDescription;
struct MatrixRecord;
struct ScreenPoint;
struct ShaderSampler;

// Orders pooled names by their text, ASCII letter case ignored.
struct PooledStringLess {
    bool operator()(const PooledString& a, const PooledString& b) const;
};

class Renderer {
public:
    // Holds the fallback user parameter.
    Renderer();
    // Frees the target list; the driver's destructor has run Shutdown before.
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void Init() {}
    virtual void Shutdown() {}
    virtual void ReleaseShaderCompiler() {}
    virtual void ReloadTechniques() {}
    // The six debug hooks (1 to 6) that the debug menu calls; the GLES2 driver has none.
    static constexpr int32_t DebugHookCount = 6;
    virtual void RunDebugHook(int32_t /*hook*/) {}
    virtual void CreateDefaultGeometry() = 0;
    // After a lost context: every registered target's GL objects go, once.
    virtual void ReleaseGpuResources();
    // Re-creates the targets that were created, with their own name, format and size.
    virtual void RestoreGpuResources();
    virtual PooledString GetTargetName() const { return PooledString(); }
    virtual bool IsAvailable() const { return false; }
    virtual bool HasExtension(const std::string& /*name*/) const { return false; }

    // Opens a frame; false (and nothing changes) when one is already open.
    virtual bool BeginFrame();
    // Closes the open frame and counts it; false when no frame is open.
    virtual bool EndFrame();
    virtual bool SuspendColorOverride() { return false; }
    virtual bool ResumeColorOverride() { return false; }
    virtual void BeginPostEffects(PostEffect* /*first*/, const Rect& /*area*/) {}
    virtual void ApplyPostEffects() {}
    virtual void SetColorCorrection(const Vec3& /*luminance*/, const Vec3& /*gamma*/) {}
    virtual void LoadOwnTechnique(const char* techniqueName) = 0;
    // The start-up's name for LoadOwnTechnique: the renderer's primitive technique.
    void SetPrimitiveTechnique(const char* fileName) { LoadOwnTechnique(fileName); }
    // The technique registry is going: drop the borrowed technique.
    virtual void ForgetOwnTechnique() {}

    // The target list: registration order, a pointer may be registered twice; not owned.
    virtual void AddRenderTarget(RenderTargetBase* target);
    // Removes the first entry equal to target, keeping the order of the rest.
    virtual void RemoveRenderTarget(RenderTargetBase* target);
    // Null selects the default target.
    virtual void SetActiveRenderTarget(RenderTargetBase* target);
    // Registers a target that a technique file declared; the renderer keeps it until it goes.
    void AdoptRenderTarget(RenderTargetBase* target);

    virtual unsigned GetTriangleCount() const { return 0; }
    virtual unsigned GetDrawCallCount() const { return 0; }
    virtual unsigned GetFlushCount() const { return 0; }
    virtual void ApplyOrientation(int /*kind*/, Matrix4& /*matrix*/) {}
    virtual int GetOrientation() const { return 0; }
    virtual void SetOrientation(int /*orientation*/) {}
    virtual void SetMatrix(int /*index*/, const Matrix4* /*matrix*/) {}
    virtual const MatrixRecord* GetMatrixRecord(int index);
    virtual void SetViewport(const Rect& /*rect*/) {}
    virtual const Rect* GetViewport() = 0;
    virtual void SetFogEnabled(int /*enabled*/) {}
    virtual bool IsFogEnabled() const { return false; }
    virtual void SetFog(uint32_t /*colour*/, int /*ignored*/, float /*start*/, float /*end*/,
                        float /*nearDensity*/, float /*density*/) {}
    virtual void SetDayLight(const Vec3& /*sunPosition*/, uint32_t /*ambientColour*/) {}
    virtual void SetAmbientColor(uint32_t /*colour*/) {}
    virtual void SetRimLightColor(const Vec3& /*colour*/) {}
    virtual bool AddLight(const LightDescription& /*light*/) { return false; }
    virtual void ResetLights() {}
    virtual int GetMaxLights() const { return 0; }
    virtual int GetMaxTextureUnits() const { return 0; }
    virtual int GetMaxVertexAttribs() const { return 0; }
    virtual void Submit(RenderItem* /*item*/) {}
    virtual void SetLineWidth(float /*width*/) {}
    virtual float GetLineWidth() const { return lineWidth; }
    virtual void FlushQueue() {}
    virtual void Flush() {}
    virtual void EnableColorOverride(bool /*on*/) {}
    virtual void SetOverrideColor(const Vec3& /*colour*/) {}
    virtual bool DrawLine3D(const Vec3& /*from*/, const Vec3& /*to*/, int /*colour*/) {
        return false;
    }
    virtual bool DrawLine2D(const ScreenPoint& /*from*/, const ScreenPoint& /*to*/,
                            int /*colour*/) {
        return false;
    }
    virtual void FillRect(const Rect& /*rect*/, const uint32_t& /*colour*/) {}
    virtual void SetAuxFlag(bool on) { auxFlag = on; }
    virtual bool GetAuxFlag() const { return auxFlag; }
    virtual bool GetUniformSemantic(ShaderParamValue& /*out*/, const PooledString& /*name*/) {
        return false;
    }
    virtual bool ResolveParameter(ShaderSampler& /*out*/, const PooledString& /*name*/) {
        return false;
    }
    virtual ShaderParameters* CreateShaderParameters() { return nullptr; }
    virtual ShaderProgram* CreateShaderProgram(Technique* /*owner*/) { return nullptr; }
    virtual RenderStateBase* CreateRenderState() { return nullptr; }
    virtual RenderTargetBase* CreateRenderTarget() { return nullptr; }
    virtual TextureBase* CreateTexture() { return nullptr; }
    virtual RenderItem* CreateRenderItem() { return nullptr; }
    // The five client-side flags of a geometry buffer (positions, normals, colours, texture
    // coordinates, indices).
    virtual GeometryBuffer* CreateGeometryBuffer(int /*positions*/, int /*normals*/, int /*colors*/,
                                                 int /*texCoords*/, int /*indices*/) {
        return nullptr;
    }
    // Deletion is deferred until no queued item draws the buffer.
    virtual void ReleaseGeometryBuffer(GeometryBuffer* buffer) = 0;

    // The registered target of that pooled name (letter case ignored), or null.
    RenderTargetBase* FindRenderTarget(const PooledString& name) const;
    // Its index in the target list, or -1.
    int IndexOfRenderTarget(const PooledString& name) const;
    // The device profile number (render/driver/DeviceProfile.h) under the renderer's name: it
    // reads no renderer state, so callers reach it without a renderer.
    static int32_t GetDeviceProfileId();
    const std::vector<RenderTargetBase*>& RenderTargets() const { return renderTargets; }
    RenderTargetBase* ActiveRenderTarget() const { return activeTarget; }
    RenderTargetBase* DefaultRenderTarget() const { return defaultTarget; }

    bool IsFrameOpen() const { return frameOpen; }
    // Frames closed by EndFrame since construction.
    uint32_t GetFrameNumber() const { return frameNumber; }
    bool IsGpuReleased() const { return gpuReleased; }

    // Global shader defines: each entry becomes "#define name value" ahead of every compiled
    // shader. Nothing in the system adds one; they start and stay empty.
    std::map<PooledString, PooledString, PooledStringLess> globalDefines;
    bool anisotropySupported = false; // nothing sets it in this system
    float maxAnisotropy = 1.0f;
    CameraNode* camera = nullptr; // set by the scene when it applies a camera; not owned
    // User samplers and parameters named with "$"; nothing registers any in this system.
    std::map<PooledString, int32_t, PooledStringLess> userSamplerIndex;
    std::vector<TextureBase*> userSamplers; // not owned
    std::map<PooledString, int32_t, PooledStringLess> userParamIndex;
    // Entry 0, a float 0.0, stands for every "$" name the index does not resolve.
    std::vector<ShaderParamValue> userParamValues;
    // The shader clock: one logic step further. The game-play state calls it once per step.
    void AdvanceShaderClock(int32_t stepMs) {
        constexpr float SecondsPerMs = 0.001f;
        time += static_cast<float>(stepMs) * SecondsPerMs;
        fracTime = time - std::floor(time);
    }
    float time = 0.0f;     // game-play seconds, advanced by the game-play state
    float fracTime = 0.0f; // time minus its integer part

protected:
    // The target standing for the screen, owned; made by the driver.
    RenderTargetBase* defaultTarget = nullptr;
    RenderTargetBase* activeTarget = nullptr;
    std::vector<RenderTargetBase*> renderTargets;
    // Owned: the targets technique files declared.
    std::vector<std::unique_ptr<RenderTargetBase>> adoptedTargets;
    float lineWidth = 0.0f;
    bool auxFlag = false;

private:
    bool frameOpen = false;
    uint32_t frameNumber = 0;
    bool gpuReleased = false;
};

// The system renderer's geometry-buffer factory; null when there is no renderer.
GeometryBuffer* RenderCreateGeometryBuffer(int positions, int normals, int colors, int texCoords,
                                           int indices);
// The system renderer's ResolveParameter; false without a system or renderer.
bool RenderResolveParameter(ShaderSampler& record, const PooledString& name);
// Hands the buffer to the system renderer's deferred release; nothing for null or without a
// system or renderer.
void RenderReleaseGeometryBuffer(GeometryBuffer* buffer);
