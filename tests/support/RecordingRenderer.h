#pragma once
// A renderer without a GPU that records what the scene hands it: the display orientation it
// reports, the matrices set per kind, the frame's lights, the submitted items, the flushes and
// the viewport, and the last fog, sun, tone and tint settings. RecordingSystem starts the System
// with one and shuts it down again.
#include "render/driver/MatrixRecord.h"
#include "render/driver/Rect.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/graph/LightDescription.h"

#include <array>
#include <vector>

class RecordingRenderer : public Renderer {
public:
    static constexpr int MaxLights = 8;
    static constexpr int MatrixKinds = 3;

    void CreateDefaultGeometry() override {}
    void LoadOwnTechnique(const char* /*techniqueName*/) override {}
    void ReleaseGeometryBuffer(GeometryBuffer* /*buffer*/) override {}
    const Rect* GetViewport() override { return &viewport; }
    void SetViewport(const Rect& rect) override { viewport = rect; }
    int GetOrientation() const override { return orientation; }
    void SetOrientation(int value) override { orientation = value; }
    // Leaves the matrix as it is and notes the kind.
    void ApplyOrientation(int kind, Matrix4& /*matrix*/) override { orientedKinds.push_back(kind); }
    void SetMatrix(int kind, const Matrix4* matrix) override;
    const MatrixRecord* GetMatrixRecord(int kind) override;
    bool AddLight(const LightDescription& light) override;
    void ResetLights() override { lights.clear(); }
    int GetMaxLights() const override { return maxLights; }
    // Meshes draw only through items the renderer makes; a test that reads what models submit
    // turns this on (the caller owns each item, as with the real driver).
    RenderItem* CreateRenderItem() override { return makesItems ? new RenderItem() : nullptr; }
    void Submit(RenderItem* item) override { submitted.push_back(item); }
    void FlushQueue() override { ++flushCount; }
    void SetAmbientColor(uint32_t colour) override { ambientColor = colour; }
    void SetFogEnabled(int enabled) override { fogEnabled = enabled; }
    void SetFog(uint32_t colour, int flag, float start, float end, float nearDensity,
                float density) override {
        fog = {colour, flag, start, end, nearDensity, density};
        ++fogCount;
    }
    void SetDayLight(const Vec3& sunPosition, uint32_t ambientColour) override {
        sun = sunPosition;
        sunAmbient = ambientColour;
    }
    void SetColorCorrection(const Vec3& luminance, const Vec3& gamma) override {
        toneLuminance = luminance;
        toneGamma = gamma;
    }
    void EnableColorOverride(bool on) override { colorOverride = on; }
    void SetOverrideColor(const Vec3& colour) override { overrideColor = colour; }

    Rect viewport{0, 0, 640, 480};
    int orientation = 0;
    int maxLights = MaxLights;
    std::vector<int> orientedKinds;
    std::array<MatrixRecord, MatrixKinds> matrices{};
    std::vector<LightDescription> lights;
    std::vector<RenderItem*> submitted;
    bool makesItems = false;
    int flushCount = 0;
    uint32_t ambientColor = 0;

    // The last fog, sun, tone and tint settings.
    struct FogSettings {
        uint32_t colour = 0;
        int flag = 0;
        float start = 0.0f;
        float end = 0.0f;
        float nearDensity = 0.0f;
        float density = 0.0f;
    };
    int fogEnabled = 0;
    FogSettings fog;
    int fogCount = 0;
    Vec3 sun;
    uint32_t sunAmbient = 0;
    Vec3 toneLuminance;
    Vec3 toneGamma;
    bool colorOverride = false;
    Vec3 overrideColor;
};

// The System started with a RecordingRenderer for the lifetime of the object.
class RecordingSystem {
public:
    RecordingSystem();
    ~RecordingSystem();
    RecordingSystem(const RecordingSystem&) = delete;
    RecordingSystem& operator=(const RecordingSystem&) = delete;

    RecordingRenderer* renderer = nullptr;
};
