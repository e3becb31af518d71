// The GLES2 driver's own state: fog, lights, matrix records, the semantic value table, the
// viewport with its 2D projection, the display orientation and the driver's named targets.
#include "render/driver/DisplayOrientation.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderTarget.h"
#include "render/driver/SemanticValueTable.h"
#include "scene/graph/LightDescription.h"
#include "tests/support/GlTestBed.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test its own GL surface and a freshly started renderer, so versions, lights and
// targets begin in their initial state. The pointer is borrowed from the test bed.
class DriverStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        renderer = &gl.StartRenderer();
    }

    GlTestBed gl{64, 48};
    GLES2Renderer* renderer = nullptr;
};

// The x value marks the light, so a test can tell after the sort which one landed in which slot.
// The odd position would show up as 99 if it were stored in place of the direction.
LightDescription Directional(float x) {
    LightDescription light;
    light.type = DirectionalLightType;
    light.direction = {x, -1.0f, 0.0f};
    light.position = {99.0f, 99.0f, 99.0f}; // a directional light's position is not used
    light.diffuse = {0.5f, 0.5f, 0.5f};
    return light;
}

// The type stays at LightDescription's default, which the renderer sorts as a point light.
LightDescription Point(float x) {
    LightDescription light;
    light.position = {x, 2.0f, 3.0f};
    light.attenuation = {1.0f, 0.1f, 0.0f};
    return light;
}

// Maps a pixel point through the row-vector projection.
void Project(const Matrix4& m, float x, float y, float& outX, float& outY) {
    // Translation sits in elements 12 and 13 because the point is a row multiplied from the left;
    // z is taken as 0 and w as 1, which is enough for a flat projection.
    outX = x * m.m[0] + y * m.m[4] + m.m[12];
    outY = x * m.m[1] + y * m.m[5] + m.m[13];
}

} // namespace

TEST(DriverStateDefaults, FogStartsAsTheTableSaysAndUserParameterZeroIsAFloat) {
    // Made without a GL context or Init, so these are the values the constructor alone gives.
    std::unique_ptr<GLES2Renderer> renderer = std::make_unique<GLES2Renderer>();
    EXPECT_FALSE(renderer->IsFogEnabled());
    EXPECT_EQ(renderer->fogColor, 0xffffffffu);
    EXPECT_FLOAT_EQ(renderer->fogStart, 1.0f);
    EXPECT_FLOAT_EQ(renderer->fogEnd, 1000.0f);
    EXPECT_EQ(renderer->ambientColor, 0xffffffffu);
    EXPECT_FLOAT_EQ(renderer->rimLightColor.y, 1.0f);
    ASSERT_EQ(renderer->userParamValues.size(), 1u);
    EXPECT_EQ(renderer->userParamValues[0].Type(), ParamFloat);
    EXPECT_FLOAT_EQ(renderer->userParamValues[0].FloatValue(), 0.0f);
    EXPECT_FLOAT_EQ(renderer->userParamValues[0].FloatMin(), ParamFloatMin);
    EXPECT_FLOAT_EQ(renderer->userParamValues[0].FloatMax(), ParamFloatMax);
    // The settable records were reset once each; the others never.
    EXPECT_EQ(renderer->GetMatrixRecord(0)->version, 1u);
    // Matrix index and record number differ: index 1 is record 3 and index 10 is record 12, so
    // records 1 and 13 lie outside the settable ones.
    EXPECT_EQ(renderer->GetMatrixRecord(10)->version, 1u);
    EXPECT_EQ(renderer->MatrixRecords()[1].version, 0u);
    EXPECT_EQ(renderer->MatrixRecords()[13].version, 0u);
}

TEST_F(DriverStateTest, FogStoresItsRangeAndAnEmptyRangeHasInverseOne) {
    struct Case {
        float start, end, range, inverse;
    };
    // The inverse is 1 / range only for a positive range: 100 gives 0.01. For 0 the division would
    // be infinite and for -40 negative, so both give 1 while the range itself is stored as
    // computed.
    const Case cases[] = {
        {10.0f, 110.0f, 100.0f, 0.01f}, {5.0f, 5.0f, 0.0f, 1.0f}, {50.0f, 10.0f, -40.0f, 1.0f}};
    for (const Case& c : cases) {
        renderer->SetFog(0xff102030u, 7, c.start, c.end, 0.25f, 0.75f);
        EXPECT_EQ(renderer->fogColor, 0xff102030u);
        EXPECT_FLOAT_EQ(renderer->fogStart, c.start);
        EXPECT_FLOAT_EQ(renderer->fogEnd, c.end);
        EXPECT_FLOAT_EQ(renderer->fogRange, c.range);
        EXPECT_FLOAT_EQ(renderer->fogRangeInv, c.inverse);
        EXPECT_FLOAT_EQ(renderer->fogNearDensity, 0.25f);
        EXPECT_FLOAT_EQ(renderer->fogDensity, 0.75f);
    }
    renderer->SetFogEnabled(2);
    EXPECT_TRUE(renderer->IsFogEnabled());
    renderer->SetDayLight({1.0f, 2.0f, 3.0f}, 0xff808080u);
    EXPECT_FLOAT_EQ(renderer->sunPosition.z, 3.0f);
    EXPECT_EQ(renderer->ambientColor, 0xff808080u);
    renderer->SetColorCorrection({0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.3f});
    EXPECT_FLOAT_EQ(renderer->lumiCorrection.x, 0.5f);
    EXPECT_FLOAT_EQ(renderer->gammaCorrection.z, 0.3f);
}

TEST_F(DriverStateTest, TheNinthLightIsRefusedAndTheArraysSortByKind) {
    EXPECT_EQ(renderer->GetMaxLights(), MaxLights);
    renderer->ResetLights();
    // Three directional and five point lights fill the eight places, so the next one has to be
    // refused without touching those stored.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(renderer->AddLight(Directional(static_cast<float>(i))));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(renderer->AddLight(Point(static_cast<float>(i))));
    EXPECT_FALSE(renderer->AddLight(Point(42.0f)));
    EXPECT_EQ(renderer->Lights().AddedCount(), MaxLights);

    renderer->PrepareLights();
    const LightArrays& lights = renderer->Lights();
    EXPECT_TRUE(lights.IsPrepared());
    EXPECT_EQ(lights.directional.count, 3);
    EXPECT_EQ(lights.point.count, 5);
    // The vector holds a direction for directional lights and a position for point lights; each
    // kind keeps the order of adding, so the third directional light has x = 2.
    EXPECT_FLOAT_EQ(lights.directional.vector[2].x, 2.0f);
    EXPECT_FLOAT_EQ(lights.directional.diffuse[0].x, 0.5f);
    EXPECT_FLOAT_EQ(lights.point.vector[4].x, 4.0f);
    EXPECT_FLOAT_EQ(lights.point.attenuation[0].y, 0.1f);
    // Slots past the counts keep the defaults.
    EXPECT_FLOAT_EQ(lights.directional.vector[3].x, 0.0f);
    EXPECT_FLOAT_EQ(lights.directional.diffuse[3].x, 1.0f);
    EXPECT_FLOAT_EQ(lights.point.vector[5].x, 0.0f);

    renderer->ResetLights();
    EXPECT_FALSE(lights.IsPrepared());
    EXPECT_TRUE(renderer->AddLight(Point(0.0f)));
}

TEST_F(DriverStateTest, LightVersionsMoveOnlyWhenAValueReallyChanges) {
    // Builds the scene anew as if for another frame, with just the first point light's x open to
    // change. Versions must answer to the values, not to the reset and refill.
    auto addSame = [&](float pointX) {
        renderer->ResetLights();
        renderer->AddLight(Directional(1.0f));
        renderer->AddLight(Point(pointX));
        renderer->AddLight(Point(7.0f));
        renderer->PrepareLights();
    };
    addSame(3.0f);
    const uint32_t dir = renderer->Lights().directional.version;
    const uint32_t point = renderer->Lights().point.version;
    EXPECT_GT(dir, 0u);
    EXPECT_GT(point, 0u);

    addSame(3.0f);
    EXPECT_EQ(renderer->Lights().directional.version, dir);
    EXPECT_EQ(renderer->Lights().point.version, point);
    renderer->PrepareLights(); // already prepared: nothing
    EXPECT_EQ(renderer->Lights().point.version, point);

    addSame(3.0f + 4e-5f); // within the tolerance
    EXPECT_EQ(renderer->Lights().point.version, point);
    // The stored value stays 3.0 and is not nudged to the new one. Later changes are thus still
    // measured from 3.0, and a slow drift cannot creep along below the tolerance for ever.
    EXPECT_FLOAT_EQ(renderer->Lights().point.vector[0].x, 3.0f);

    addSame(3.5f); // one position moved
    EXPECT_EQ(renderer->Lights().directional.version, dir);
    EXPECT_EQ(renderer->Lights().point.version, point + 1);

    renderer->ResetLights(); // fewer lights: only the counts change
    renderer->AddLight(Directional(1.0f));
    renderer->PrepareLights();
    EXPECT_EQ(renderer->Lights().directional.version, dir);
    // Point lights went from two to none, which is a change by itself; the directional light is
    // the same, so its version holds.
    EXPECT_EQ(renderer->Lights().point.version, point + 2);
    EXPECT_EQ(renderer->Lights().point.count, 0);
}

TEST_F(DriverStateTest, SetMatrixWritesItsRecordAndMovesTheVersion) {
    Matrix4 m;
    m.m[12] = 5.0f;
    const uint32_t before = renderer->GetMatrixRecord(1)->version;
    renderer->SetMatrix(1, &m); // view: semantic record 3
    const MatrixRecord* view = renderer->GetMatrixRecord(1);
    EXPECT_EQ(view, &renderer->MatrixRecords()[3]);
    EXPECT_EQ(view->version, before + 1);
    EXPECT_FALSE(view->identity);
    EXPECT_FLOAT_EQ(view->matrix.m[12], 5.0f);

    // Null resets to identity and still moves the version, since whoever compares versions must
    // learn that the old matrix is gone.
    renderer->SetMatrix(1, nullptr);
    EXPECT_EQ(view->version, before + 2);
    EXPECT_TRUE(view->identity);
    EXPECT_FLOAT_EQ(view->matrix.m[12], 0.0f);

    const uint32_t texture7 = renderer->GetMatrixRecord(10)->version;
    renderer->SetMatrix(10, &m);
    EXPECT_EQ(renderer->MatrixRecords()[12].version, texture7 + 1);
    // Indices outside the settable records change nothing and read the shared identity.
    renderer->SetMatrix(11, &m);
    renderer->SetMatrix(-1, &m);
    EXPECT_TRUE(renderer->GetMatrixRecord(11)->identity);
    // By the step from index 10 to record 12, index 11 would land in record 13; its version
    // staying 0 shows that the index is checked before the write.
    EXPECT_EQ(renderer->MatrixRecords()[13].version, 0u);
}

TEST_F(DriverStateTest, InitTypesTheSemanticTable) {
    const std::vector<ShaderParamValue>& values = renderer->semanticValues;
    ASSERT_EQ(values.size(), SemanticValueCount);
    EXPECT_EQ(values[0].Type(), ParamUntyped);
    for (size_t id = 1; id <= LastMatrixSemantic; ++id) {
        ASSERT_EQ(values[id].Type(), ParamMatrix) << id;
        EXPECT_FLOAT_EQ(values[id].Floats()[0], 1.0f);
        EXPECT_FLOAT_EQ(values[id].Floats()[1], 0.0f);
        EXPECT_FLOAT_EQ(values[id].Floats()[15], 1.0f);
    }
    struct Case {
        size_t id;
        uint32_t type;
    };
    const Case cases[] = {{26, ParamUntyped}, {28, ParamVec3},     {30, ParamFloat},
                          {33, ParamInt},     {39, ParamInt},      {48, ParamVec3},
                          {52, ParamVec3},    {55, ParamInt},      {56, ParamVec3},
                          {57, ParamFloat},   {62, ParamFloat},    {65, ParamInt},
                          {72, ParamInt},     {73, ParamVec3},     {76, ParamInt},
                          {77, ParamUntyped}, {1088, ParamUntyped}};
    for (const Case& c : cases) EXPECT_EQ(values[c.id].Type(), c.type) << c.id;

    // Rebuilding keeps a typed value; an entry given a value keeps it.
    renderer->semanticValues[30].Assign([] {
        ShaderParamValue v;
        v.SetType(ParamFloat);
        v.SetRawFloat(12.5f);
        return v;
    }());
    // Building runs over a table that is already typed, so it may fill only entries without a
    // value; resetting the rest would lose the 12.5.
    BuildSemanticValues(renderer->semanticValues);
    EXPECT_FLOAT_EQ(renderer->semanticValues[30].FloatValue(), 12.5f);
    EXPECT_EQ(renderer->semanticValues.size(), SemanticValueCount);
}

TEST_F(DriverStateTest, TurnedOrientationsExchangeTheViewportSides) {
    GLint applied[4] = {};
    // The orientation goes first, so that SetViewport works with it: a 480 by 320 request reaches
    // GL as 320 by 480.
    renderer->SetOrientation(1);
    renderer->SetViewport({0, 0, 480, 320});
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[2], 320);
    EXPECT_EQ(applied[3], 480);
    EXPECT_EQ(renderer->GetViewport()->Width(), 480); // stored as given

    // Each orientation maps the corners of the pixel rectangle onto clip-space corners.
    struct Case {
        int orientation;
        float x, y, clipX, clipY;
    };
    // Pixel y points down, so unturned the origin is the top left, (-1, 1). Orientation 1 takes
    // the same origin to (-1, -1), 2 to (1, -1) and 3 to (1, 1). The unknown 7 behaves as 0.
    const Case cases[] = {
        {0, 0, 0, -1, 1},    {0, 480, 320, 1, -1},  {1, 0, 0, -1, -1},
        {1, 480, 320, 1, 1}, {2, 0, 0, 1, -1},      {2, 480, 320, -1, 1},
        {3, 0, 0, 1, 1},     {3, 480, 320, -1, -1}, {7, 480, 320, 1, -1},
    };
    for (const Case& c : cases) {
        renderer->SetOrientation(c.orientation);
        renderer->SetViewport({0, 0, 480, 320});
        float x = 0, y = 0;
        Project(renderer->Projection2d(), c.x, c.y, x, y);
        EXPECT_NEAR(x, c.clipX, 1e-5f) << c.orientation;
        EXPECT_NEAR(y, c.clipY, 1e-5f) << c.orientation;
        EXPECT_FLOAT_EQ(renderer->Projection2d().m[10], -0.001f);
    }
}

TEST_F(DriverStateTest, OrientationGivesTheQuadItsCoordinatesOnlyWhenItChanges) {
    GeometryBuffer* quad = renderer->QuadGeometry();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(renderer->GetOrientation(), 0);
    GLApi::ResetCounts();
    renderer->SetOrientation(0);
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    // Element 1 is the first corner's v, which is 0 in orientation 0's table and 1 in orientation
    // 1's, so it tells the two apart.
    EXPECT_FLOAT_EQ(quad->GetTexCoords(0)[1], 0.0f);

    renderer->SetOrientation(1);
    EXPECT_EQ(GLApi::TotalCount(), 0u); // client-side: no buffer object rebuilt
    const float* uv = quad->GetTexCoords(0);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
    EXPECT_FLOAT_EQ(uv[6], 0.0f);
    EXPECT_FLOAT_EQ(uv[7], 0.0f);
    renderer->SetOrientation(9); // unknown: orientation 0's table
    EXPECT_EQ(renderer->GetOrientation(), 9);
    EXPECT_FLOAT_EQ(quad->GetTexCoords(0)[1], 0.0f);
    EXPECT_FLOAT_EQ(quad->GetTexCoords(0)[2], 0.0f);
    EXPECT_FLOAT_EQ(quad->GetTexCoords(0)[3], 1.0f);
}

TEST_F(DriverStateTest, ApplyOrientationTurnsOrStretchesTheMatrix) {
    Matrix4 source;
    // Values 1 to 16 make each element name its source, so an exchanged or negated column can be
    // read straight off.
    for (int i = 0; i < 16; ++i) source.m[i] = static_cast<float>(i + 1);

    struct Case {
        int orientation;
        float row0[2]; // new columns 0 and 1 of row 0 (1, 2)
    };
    // Row 0 starts as (1, 2). Orientation 1 makes the new column 0 from column 1 negated and
    // column 1 from column 0, giving (-2, 1); 2 negates both, and 3 gives (2, -1).
    const Case cases[] = {{0, {1, 2}}, {1, {-2, 1}}, {2, {-1, -2}}, {3, {2, -1}}};
    for (const Case& c : cases) {
        renderer->SetOrientation(c.orientation);
        Matrix4 m = source;
        renderer->ApplyOrientation(TurnProjection, m);
        EXPECT_FLOAT_EQ(m.m[0], c.row0[0]) << c.orientation;
        EXPECT_FLOAT_EQ(m.m[1], c.row0[1]) << c.orientation;
        EXPECT_FLOAT_EQ(m.m[2], 3.0f); // columns 2 and 3 stay
        EXPECT_FLOAT_EQ(m.m[15], 16.0f);
    }
    // Orientation 3: exchanged, column 1 negated, column 0 not.
    Matrix4 m = source;
    // The loop left orientation 3 set. Row 3 starts as (13, 14) and becomes (14, -13).
    renderer->ApplyOrientation(TurnProjection, m);
    EXPECT_FLOAT_EQ(m.m[12], 14.0f);
    EXPECT_FLOAT_EQ(m.m[13], -13.0f);

    Matrix4 perspective;
    perspective.m[0] = 1.5f;
    perspective.m[5] = 2.0f;
    renderer->SetViewport({0, 0, 480, 320});
    renderer->SetOrientation(1);
    Matrix4 stretched = perspective;
    renderer->ApplyOrientation(FollowTurnedAspect, stretched);
    // Both scales shrink by the viewport's height over its width, 320 / 480: 2.0 becomes 1.333 and
    // 1.5 becomes 1.0.
    EXPECT_NEAR(stretched.m[5], 2.0f * 320.0f / 480.0f, 1e-5f);
    EXPECT_NEAR(stretched.m[0], 1.5f * 320.0f / 480.0f, 1e-5f);

    renderer->SetOrientation(2); // upright kinds and unknown kinds change nothing
    Matrix4 same = perspective;
    renderer->ApplyOrientation(FollowTurnedAspect, same);
    renderer->ApplyOrientation(5, same);
    EXPECT_FLOAT_EQ(same.m[5], 2.0f);
    EXPECT_FLOAT_EQ(same.m[0], 1.5f);

    renderer->SetOrientation(1); // an empty viewport has no aspect
    renderer->SetViewport({0, 0, 0, 0});
    renderer->ApplyOrientation(FollowTurnedAspect, same);
    // An empty viewport would give 0 / 0, and a NaN in the projection would spoil the vertices, so
    // the matrix is left as it was.
    EXPECT_FLOAT_EQ(same.m[5], 2.0f);
}

TEST_F(DriverStateTest, InitRegistersTheFiveNamedTargetsInOrder) {
    const char* const names[] = {"default", "previous", "distort_fb", "_effect0", "_effect1"};
    const std::vector<RenderTargetBase*>& targets = renderer->RenderTargets();
    ASSERT_EQ(targets.size(), 5u);
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(std::string(targets[i]->name.c_str()), names[i]);
        EXPECT_NE(dynamic_cast<RenderTarget*>(targets[i]), nullptr);
        EXPECT_FALSE(targets[i]->created); // their objects come with their own Create
    }
    // The accessors are tied to the order of registration, and after Init the active target is the
    // default one.
    EXPECT_EQ(renderer->DefaultRenderTarget(), targets[0]);
    EXPECT_EQ(renderer->ActiveRenderTarget(), targets[0]);
    EXPECT_EQ(renderer->PreviousTarget(), targets[1]);
    EXPECT_EQ(renderer->DistortTarget(), targets[2]);
    EXPECT_EQ(renderer->EffectTarget(0), targets[3]);
    EXPECT_EQ(renderer->EffectTarget(1), targets[4]);

    EXPECT_EQ(targets[0]->clearColor, 0u);
    EXPECT_TRUE(targets[0]->clearColorOn);
    EXPECT_TRUE(targets[0]->clearDepthOn);
    EXPECT_EQ(targets[2]->clearColor, 0xff7f7fffu);
    EXPECT_FALSE(targets[2]->clearDepthOn);
    EXPECT_TRUE(targets[3]->clearDepthOn);

    // A second Init replaces the targets rather than adding five more (AddressSanitizer sees
    // the old ones go).
    renderer->Init();
    EXPECT_EQ(renderer->RenderTargets().size(), 5u);
    EXPECT_EQ(renderer->ActiveRenderTarget(), renderer->DefaultRenderTarget());
}

TEST_F(DriverStateTest, TheViewportSizesTheScreensTargetTurnedByTheOrientation) {
    RenderTargetBase* screen = renderer->DefaultRenderTarget();
    renderer->SetViewport({0, 0, 480, 320});
    EXPECT_EQ(screen->width, 480u);
    EXPECT_EQ(screen->height, 320u);
    EXPECT_EQ(screen->textureWidth, 480u);
    EXPECT_FLOAT_EQ(screen->inverseWidth, 1.0f / 480.0f);

    renderer->SetOrientation(3);
    renderer->SetViewport({0, 0, 480, 320});
    EXPECT_EQ(screen->width, 320u);
    EXPECT_EQ(screen->height, 480u);
    EXPECT_EQ(screen->textureHeight, 480u);

    renderer->SetViewport({0, 0, 0, 0});
    EXPECT_EQ(screen->width, 0u);
    // The inverse of an empty width is 1, which avoids dividing by zero.
    EXPECT_FLOAT_EQ(screen->inverseWidth, 1.0f);
}

TEST_F(DriverStateTest, ACreatedEffectTargetIsDrawableAfterANewContext) {
    RenderTargetBase* effect = renderer->EffectTarget(0);
    effect->clearColor = 0xff0000ffu;
    effect->Create(effect->name, "T8888 D16", {16, 16});
    ASSERT_TRUE(effect->created);
    const uint64_t memory = RenderTarget::MemoryTotal();

    ASSERT_TRUE(gl.surface.RecreateContext());
    // The old object names died with their context. The generation must move before the release,
    // so that no delete is sent for them; in the new context the same numbers could belong to
    // other objects.
    GpuStateCache::AdvanceGeneration();
    GLApi::ResetCounts();
    renderer->ReleaseGpuResources();
    renderer->RestoreGpuResources();
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteFramebuffers), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), 0u);
    // Release and restore must balance in the memory total, or each lost context would shift it.
    EXPECT_EQ(RenderTarget::MemoryTotal(), memory);
    EXPECT_FALSE(renderer->PreviousTarget()->created); // never created, not made now
    ASSERT_TRUE(effect->created);
    // glIsFramebuffer is true only for a name that has been bound, so this shows an object made in
    // the current context and not just a number kept from the old one.
    EXPECT_TRUE(glIsFramebuffer(static_cast<RenderTarget*>(effect)->Framebuffer()));

    ASSERT_TRUE(renderer->BeginFrame());
    // BindAndClear paints the target's own colour, and the pixel is read while the target is still
    // bound: 0xff0000ff is opaque blue, so red is 0 and blue and alpha are 255.
    ASSERT_TRUE(effect->BindAndClear(false));
    GLubyte rgba[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(rgba[3], 255);
    ASSERT_TRUE(renderer->EndFrame());
}
