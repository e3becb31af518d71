/*
 * Tests the bookkeeping of the renderer base without a GL context: frame counting, the target
 * list, the active target, and the release and restore of GPU objects. BaseRenderer supplies stubs
 * for the driver's part, and RecordingTarget writes down the calls that reach it. The renderer's
 * list holds plain pointers to targets that live on the test's stack, so they are taken off before
 * they go out of scope.
 */
#include "render/driver/Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderTargetBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A target that records what the renderer asks of it.
class RecordingTarget : public RenderTargetBase {
public:
    explicit RecordingTarget(const char* targetName) { name = PooledString(targetName); }
    void Create(const PooledString& n, const std::string& f, const TargetSize& size) override {
        // A call is kept as name, format and size, for example "_effect0|T8888 D16|300x200", so
        // one comparison checks all arguments.
        createCalls.push_back(std::string(n.c_str()) + "|" + f + "|" + std::to_string(size.width) +
                              "x" + std::to_string(size.height));
        created = true;
    }
    // The created flag stays as it is, since the restore uses it to tell which targets to create
    // again.
    void ReleaseGpuObjects() override { ++releaseCalls; }
    bool BindAndClear(bool) override { return true; }

    std::vector<std::string> createCalls;
    int releaseCalls = 0;
};

// The base alone, with a default target of its own.
class BaseRenderer : public Renderer {
public:
    void CreateDefaultGeometry() override {}
    void LoadOwnTechnique(const char*) override {}
    const Rect* GetViewport() override { return &viewport; }
    void ReleaseGeometryBuffer(GeometryBuffer*) override {}
    // The renderer takes ownership of the default target, so pass one made with new and not a
    // local.
    void SetDefault(RenderTargetBase* target) { defaultTarget = target; }

    Rect viewport;
};

TEST(Renderer, FramesOpenOnceAndAreCountedWhenClosed) {
    BaseRenderer renderer;
    // Closing without an open frame fails and does not count. The number rises on a successful
    // close, so one full frame gives 1 in spite of the refused calls around it.
    EXPECT_FALSE(renderer.EndFrame());
    EXPECT_EQ(renderer.GetFrameNumber(), 0u);
    EXPECT_TRUE(renderer.BeginFrame());
    EXPECT_FALSE(renderer.BeginFrame());
    EXPECT_TRUE(renderer.IsFrameOpen());
    EXPECT_TRUE(renderer.EndFrame());
    EXPECT_FALSE(renderer.EndFrame());
    EXPECT_EQ(renderer.GetFrameNumber(), 1u);
}

TEST(Renderer, TargetListKeepsOrderAndRemovesTheFirstEqualEntry) {
    BaseRenderer renderer;
    RecordingTarget a("_effect0"), b("_effect1"), absent("nowhere");
    renderer.AddRenderTarget(&a);
    renderer.AddRenderTarget(&b);
    // The same target may be listed twice; adding does not look for duplicates.
    renderer.AddRenderTarget(&a);
    renderer.RemoveRenderTarget(&absent);
    renderer.RemoveRenderTarget(nullptr);
    ASSERT_EQ(renderer.RenderTargets().size(), 3u);

    // One entry goes per call, the first that matches: a, b, a becomes b, a.
    renderer.RemoveRenderTarget(&a);
    ASSERT_EQ(renderer.RenderTargets().size(), 2u);
    EXPECT_EQ(renderer.RenderTargets()[0], &b);
    EXPECT_EQ(renderer.RenderTargets()[1], &a);

    // Names are pooled, so the lookup ignores letter case.
    EXPECT_EQ(renderer.FindRenderTarget(PooledString("_EFFECT0")), &a);
    // An index is the current position, not a lasting handle: "_effect1" moved from 1 to 0 when
    // the entry before it was removed.
    EXPECT_EQ(renderer.IndexOfRenderTarget(PooledString("_effect1")), 0);
    EXPECT_EQ(renderer.IndexOfRenderTarget(PooledString("nowhere")), -1);
    EXPECT_EQ(renderer.FindRenderTarget(PooledString()), nullptr);
    // The targets are declared after the renderer and therefore die before it, so the list must be
    // emptied of them first.
    renderer.RemoveRenderTarget(&a);
    renderer.RemoveRenderTarget(&b);
    EXPECT_EQ(renderer.IndexOfRenderTarget(PooledString("_effect1")), -1);
}

TEST(Renderer, NullActiveTargetSelectsTheDefault) {
    BaseRenderer renderer;
    RecordingTarget* screen = new RecordingTarget("default"); // owned by the renderer
    RecordingTarget other("other");
    renderer.SetDefault(screen);
    renderer.SetActiveRenderTarget(&other);
    EXPECT_EQ(renderer.ActiveRenderTarget(), &other);
    renderer.SetActiveRenderTarget(nullptr);
    EXPECT_EQ(renderer.ActiveRenderTarget(), screen);
}

TEST(Renderer, GpuObjectsAreReleasedOnceAndOnlyCreatedTargetsComeBack) {
    BaseRenderer renderer;
    RecordingTarget made("_effect0"), never("previous");
    // Set by hand, together with format and size, to look like a target that was created earlier;
    // the restore works from these fields.
    made.created = true;
    made.format = "T8888 D16";
    made.width = 300;
    made.height = 200;
    renderer.AddRenderTarget(&made);
    renderer.AddRenderTarget(&never);

    renderer.RestoreGpuResources(); // nothing was released
    EXPECT_TRUE(made.createCalls.empty());

    renderer.ReleaseGpuResources();
    // The second release finds the renderer already released and does not reach the targets again.
    renderer.ReleaseGpuResources();
    EXPECT_TRUE(renderer.IsGpuReleased());
    EXPECT_EQ(made.releaseCalls, 1);
    // The release goes to listed targets whether or not they were created; the created flag
    // matters on the way back.
    EXPECT_EQ(never.releaseCalls, 1);

    renderer.RestoreGpuResources();
    // The first restore ended the released state, so this one does nothing and the target is
    // created again just once.
    renderer.RestoreGpuResources();
    EXPECT_FALSE(renderer.IsGpuReleased());
    ASSERT_EQ(made.createCalls.size(), 1u);
    EXPECT_EQ(made.createCalls[0], "_effect0|T8888 D16|300x200");
    EXPECT_TRUE(never.createCalls.empty());
    EXPECT_FALSE(never.created);
    renderer.RemoveRenderTarget(&made);
    renderer.RemoveRenderTarget(&never);
}

TEST(Renderer, BaseDefaults) {
    BaseRenderer renderer;
    EXPECT_TRUE(renderer.GetTargetName().IsEmpty());
    EXPECT_FALSE(renderer.IsAvailable());
    EXPECT_FALSE(renderer.HasExtension("GL_OES_depth_texture"));
    EXPECT_EQ(renderer.CreateRenderState(), nullptr);
    EXPECT_EQ(renderer.CreateGeometryBuffer(0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(renderer.GetMaxLights(), 0);
    EXPECT_NE(renderer.GetMatrixRecord(0), nullptr);
    // Indices 0 and 7 share one record in the base, so callers get a usable pointer but no
    // separate storage.
    EXPECT_EQ(renderer.GetMatrixRecord(0), renderer.GetMatrixRecord(7));
    EXPECT_EQ(renderer.maxAnisotropy, 1.0f);
    EXPECT_FALSE(renderer.anisotropySupported);
    EXPECT_TRUE(renderer.globalDefines.empty());
    renderer.SetAuxFlag(true);
    EXPECT_TRUE(renderer.GetAuxFlag());
    EXPECT_EQ(renderer.GetLineWidth(), 0.0f);
}

TEST(Renderer, FreeGeometryFunctionsWithoutASystem) {
    // With no system running, creation gives null, and releasing that null is accepted, so a
    // caller can pass the result straight back.
    EXPECT_EQ(RenderCreateGeometryBuffer(0, 0, 0, 1, 0), nullptr);
    RenderReleaseGeometryBuffer(nullptr);
}
