// The debug drawer on Mesa with the game's own "_default3d.xml": shapes read back at their
// pixels, the batches' limits, the primitives' vertex data and the flush rules.
#include "render/driver/DebugDrawer.h"

#include "engine/core/System.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderStateBase.h"
#include "render/effects/TextureManager.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int Side = 32;
constexpr Pixel Black{0, 0, 0, AnyAlpha};
constexpr Pixel Red{255, 0, 0, AnyAlpha};
constexpr Pixel Green{0, 255, 0, AnyAlpha};
constexpr Pixel Blue{0, 0, 255, AnyAlpha};

// The clip-space coordinate of a pixel's centre (the renderer's matrices are the identity).
float Centre(int pixel) {
    // Pixel p spans p to p + 1, so its centre is p + 0.5; dividing by half the side and
    // subtracting 1 takes 0..32 to -1..1. Centre(16) is 16.5 / 16 - 1 = 0.03125, just past the
    // middle.
    return (float(pixel) + 0.5f) / float(Side / 2) - 1.0f;
}

DebugVertex Vertex(float x, float y, uint32_t color = 0xFFFFFFFFu) {
    DebugVertex v;
    v.x = x;
    v.y = y;
    v.color = color;
    return v;
}

// Gives each test its own test bed, a 32 by 32 viewport and an initialised drawer with a one-pass
// material. Some tests draw a frame and read pixels; the others inspect the batches on the CPU,
// which they must do before a flush empties them.
class DebugDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        renderer = bed.renderer;
        renderer->SetViewport({0, 0, Side, Side});
        drawer = std::make_unique<DebugDrawer>();
        drawer->Init();
        ASSERT_TRUE(drawer->IsInitialized());
        ASSERT_EQ(drawer->GetMaterial().GetPassCount(), 1u);
    }
    void TearDown() override { drawer.reset(); }

    void DrawFrame(const std::function<void(DebugDrawer&)>& add) {
        renderer->BeginFrame();
        add(*drawer);
        drawer->Flush();
        renderer->EndFrame();
    }
    // A stored line position's component: x, y, z or the fourth (0).
    float LineAt(uint32_t vertex, int component) const {
        return drawer->LinePositions()[vertex * 4 + uint32_t(component)];
    }

    TechniqueTestBed bed{};
    GLES2Renderer* renderer = nullptr;
    std::unique_ptr<DebugDrawer> drawer; // goes before the bed's System
};

struct PixelExpectation {
    int x, y;
    Pixel want;
};

struct ShapeCase {
    const char* name;
    std::function<void(DebugDrawer&)> add;
    std::vector<PixelExpectation> pixels;
};

} // namespace

TEST_F(DebugDrawerTest, ShapesReadBackAtTheirPixels) {
    Matrix4 axes;
    // Scales by a half and puts the origin on pixel 16's centre. Half a clip unit is 8 pixels, so
    // the red and green axes pass pixel 22, while pixel 10 on the negative side stays black.
    axes.m[0] = axes.m[5] = axes.m[10] = 0.5f;
    axes.m[12] = axes.m[13] = Centre(16);
    // One clip unit is 16 pixels. The disc's radius of 0.5 is thus 8 pixels, so (20, 12), about
    // 5.7 from the middle, is blue and (29, 16) is not; the rectangle from x = -1 to 0 fills
    // columns 0 to 15.
    const std::vector<ShapeCase> cases = {
        {"line",
         [](DebugDrawer& d) {
             d.AddLine(Vec3{Centre(4), Centre(10), 0}, Vec3{Centre(28), Centre(10), 0},
                       0xFFFF0000u);
         },
         {{16, 10, Red}, {6, 10, Red}, {16, 20, Black}, {2, 10, Black}}},
        {"box",
         [](DebugDrawer& d) {
             d.AddBox(Vec3{Centre(8), Centre(8), -0.5f}, Vec3{Centre(23), Centre(23), 0.5f},
                      0xFF00FF00u);
         },
         {{8, 16, Green}, {23, 16, Green}, {16, 8, Green}, {16, 23, Green}, {16, 16, Black}}},
        {"axes",
         [&](DebugDrawer& d) { d.AddAxes(axes); },
         {{22, 16, Red}, {16, 22, Green}, {10, 16, Black}, {16, 10, Black}}},
        {"disc",
         [](DebugDrawer& d) { d.AddDisc(Vertex(0, 0, 0xFF0000FFu), 0.5f, 32); },
         {{16, 16, Blue}, {20, 12, Blue}, {2, 2, Black}, {29, 16, Black}}},
        {"rectangle",
         [](DebugDrawer& d) { d.AddRect(-1, -1, 0, 1, 0xFFFF0000u); },
         {{4, 16, Red}, {28, 16, Black}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts on a cleared frame: the axes case wants black at (16, 10), where the
        // line case drew red.
        DrawFrame(c.add);
        for (const PixelExpectation& p : c.pixels) {
            EXPECT_TRUE(Near(ReadPixel(p.x, p.y), p.want)) << "at " << p.x << "," << p.y;
        }
    }
}

TEST_F(DebugDrawerTest, ColoursAreStoredRedGreenBlueAlphaInMemory) {
    drawer->AddLine(Vec3{}, Vec3{1, 0, 0}, 0x80FF0000u, 0xFF123456u);
    ASSERT_EQ(drawer->LineVertexCount(), 2u);
    // Callers give 0xAARRGGBB and the drawer stores red and blue exchanged, so 0xFF123456 becomes
    // 0xFF563412.
    EXPECT_EQ(drawer->LineColors()[0], 0x800000FFu);
    EXPECT_EQ(drawer->LineColors()[1], 0xFF563412u);
    uint8_t bytes[4];
    // Vertex fetch reads bytes, not words, so the order in memory is checked too: on a
    // little-endian machine 0x800000FF lies as FF 00 00 80, which is red, green, blue, alpha.
    std::memcpy(bytes, drawer->LineColors(), 4);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0x80);
}

namespace {

// Mixing quads into the fill reaches vertex counts that triangles alone cannot: 1663 triangles and
// 2 quads make 4989 + 8 = 4997, which is not a multiple of 3.
struct BatchCase {
    const char* name;
    int triangles;     // added first
    int quads;         // added after the triangles
    bool addQuad;      // then one quad, else one triangle
    bool flushesFirst; // the last addition flushes the batch before it is appended
};

// All corners coincide, since just the counts matter here. The same helper fills the batch and
// makes the single last addition.
void FillTriangles(DebugDrawer& d, int triangles, int quads) {
    const DebugVertex v = Vertex(0, 0);
    for (int i = 0; i < triangles; ++i) d.AddTriangle(v, v, v);
    for (int i = 0; i < quads; ++i) d.AddQuad(v, v, v, v);
}

} // namespace

TEST_F(DebugDrawerTest, LineBatchFlushesBeforeItWouldPassTheLimit) {
    // 2498 lines of 2 vertices make 4996. The next line may bring the batch to 4998, but one more
    // would bring it to 5000, and that one must flush first.
    for (int i = 0; i < 2498; ++i) drawer->AddLine(Vec3{}, Vec3{}, 0xFFFFFFFFu);
    ASSERT_EQ(drawer->LineVertexCount(), 4996u);
    const unsigned flushes = renderer->GetFlushCount();
    drawer->AddLine(Vec3{}, Vec3{1, 1, 0}, 0xFFFFFFFFu); // from 4996: appended
    EXPECT_EQ(drawer->LineVertexCount(), 4998u);
    EXPECT_EQ(drawer->LineIndices()[4997], 4997u);
    EXPECT_EQ(renderer->GetFlushCount(), flushes);
    drawer->AddLine(Vec3{}, Vec3{1, 1, 0}, 0xFFFFFFFFu); // from 4998: flushed first
    EXPECT_EQ(renderer->GetFlushCount(), flushes + 1);
    EXPECT_EQ(drawer->LineVertexCount(), 2u);
    EXPECT_EQ(drawer->LineIndices()[0], 0u);
    EXPECT_EQ(drawer->LineIndices()[1], 1u);
}

TEST_F(DebugDrawerTest, TriangleBatchFlushesBeforeItWouldPassTheLimit) {
    const BatchCase cases[] = {
        {"triangle at 4995 vertices", 1665, 0, false, false},
        {"triangle at 4997 vertices", 1663, 2, false, true},
        {"quad at 4995 vertices, to 5001 indices", 1665, 0, true, false},
        {"quad at 4996 vertices", 1664, 1, true, true},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties what the previous case left, so the fill alone decides the vertex count. It
        // comes before the flush counter is read, or it would be counted itself.
        drawer->Flush();
        FillTriangles(*drawer, c.triangles, c.quads);
        const uint32_t before = drawer->TriangleVertexCount();
        const uint32_t indicesBefore = drawer->TriangleIndexCount();
        const unsigned flushes = renderer->GetFlushCount();
        FillTriangles(*drawer, c.addQuad ? 0 : 1, c.addQuad ? 1 : 0);
        const uint32_t added = c.addQuad ? 4 : 3;
        const uint32_t addedIndices = c.addQuad ? 6 : 3;
        EXPECT_EQ(renderer->GetFlushCount(), flushes + (c.flushesFirst ? 1 : 0));
        EXPECT_EQ(drawer->TriangleVertexCount(), (c.flushesFirst ? 0 : before) + added);
        EXPECT_EQ(drawer->TriangleIndexCount(),
                  (c.flushesFirst ? 0 : indicesBefore) + addedIndices);
        EXPECT_LE(drawer->TriangleVertexCount(), DebugDrawer::MaxBatchVertices);
        // A quad brings 4 vertices but 6 indices, so the index count can pass the vertex count:
        // 4995 of each plus a quad gives 4999 vertices and 5001 indices. An index array sized by
        // vertices alone would be overrun.
        EXPECT_LE(drawer->TriangleIndexCount(), DebugDrawer::MaxBatchVertices + 2);
    }
}

TEST_F(DebugDrawerTest, PrimitivesIndexFromTheBatchesVertexCount) {
    drawer->AddTriangle(Vertex(0, 0), Vertex(1, 0), Vertex(0, 1));
    drawer->AddQuad(Vertex(0, 0), Vertex(1, 0), Vertex(1, 1), Vertex(0, 1));
    // The triangle's last two corners are exchanged (0, 2, 1). The quad's vertices start at 3, the
    // count before it, and it is split along the diagonal from 3 to 5.
    const uint16_t want[] = {0, 2, 1, 3, 4, 5, 3, 5, 6};
    ASSERT_EQ(drawer->TriangleIndexCount(), 9u);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(drawer->TriangleIndices()[i], want[i]) << i;
    drawer->AddRect(2, 3, 4, 5, 0xFFFFFFFFu);
    const float* uv = drawer->TriangleUVs() + 7 * 2;
    const float wantUv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(uv[i], wantUv[i]) << i;
    EXPECT_EQ(drawer->TrianglePositions()[7 * 4 + 3], 0.0f); // fourth component
}

TEST_F(DebugDrawerTest, CirclesOfFewerThanTwoPointsAddNothingAndFourMakeADiamond) {
    const DebugVertex centre = Vertex(1, 2);
    drawer->AddCircle(centre, 0.5f, 1);
    drawer->AddCircle(centre, 0.5f, 0);
    drawer->AddDisc(centre, 0.5f, 1);
    EXPECT_EQ(drawer->LineVertexCount(), 0u);
    EXPECT_EQ(drawer->TriangleVertexCount(), 0u);

    drawer->AddCircle(centre, 0.5f, 4);
    // A circle of n points is n separate lines, the last one closing on the first point, so 4
    // points store 8 vertices.
    ASSERT_EQ(drawer->LineVertexCount(), 8u);
    // Points begin straight above the centre and turn towards positive x: (1, 2) with radius 0.5
    // gives (1, 2.5), then (1.5, 2).
    const float points[4][2] = {{1, 2.5f}, {1.5f, 2}, {1, 1.5f}, {0.5f, 2}};
    for (uint32_t line = 0; line < 4; ++line) {
        const float* from = points[line];
        const float* to = points[(line + 1) % 4];
        EXPECT_NEAR(LineAt(line * 2, 0), from[0], 1e-6f) << line;
        EXPECT_NEAR(LineAt(line * 2, 1), from[1], 1e-6f) << line;
        EXPECT_NEAR(LineAt(line * 2 + 1, 0), to[0], 1e-6f) << line;
        EXPECT_NEAR(LineAt(line * 2 + 1, 1), to[1], 1e-6f) << line;
    }
}

TEST_F(DebugDrawerTest, ArcsAndRingsAddTheirStepsAndNothingForAnEmptyRange) {
    const DebugVertex centre = Vertex(0.25f, -0.5f, 0xFF00FF00u);
    const float quarter = std::numbers::pi_v<float> / 2;
    drawer->AddArc(centre, 0.5f, 0.7f, 0.7f);
    // An end angle before the start counts as empty, like the equal angles above; it is not
    // wrapped round to a nearly full ring.
    drawer->AddRing(centre, 0.2f, 0.5f, 1.0f, 0.5f);
    EXPECT_EQ(drawer->TriangleVertexCount(), 0u);

    drawer->AddArc(centre, 0.5f, 0, quarter);
    EXPECT_EQ(drawer->TriangleIndexCount(), 150u * 3);
    // The first point is straight below the centre, the last to its right.
    EXPECT_NEAR(drawer->TrianglePositions()[1 * 4 + 1], -1.0f, 1e-6f);
    // From (0.25, -0.5) with radius 0.5 the two ends lie at y = -1 and x = 0.75.
    EXPECT_NEAR(drawer->TrianglePositions()[449 * 4 + 0], 0.75f, 1e-5f);
    // Copied, because the drawer's array is emptied by the flush and written again by the ring.
    const std::vector<float> arc(drawer->TrianglePositions(),
                                 drawer->TrianglePositions() + 450 * 4);
    drawer->Flush();

    drawer->AddRing(centre, 0.0f, 0.5f, 0, quarter);
    ASSERT_EQ(drawer->TriangleVertexCount(), 450u);
    // With no inner radius the ring must give the arc's vertices exactly, so the floats are
    // compared for equality, not nearness.
    EXPECT_EQ(
        std::vector<float>(drawer->TrianglePositions(), drawer->TrianglePositions() + 450 * 4),
        arc);
    drawer->Flush();

    drawer->AddRing(centre, 0.25f, 0.5f, 0, quarter);
    // A ring with a hole needs two triangles for each of the arc's 150 steps.
    EXPECT_EQ(drawer->TriangleIndexCount(), 300u * 3);
}

TEST_F(DebugDrawerTest, FrustumJoinsTheApexNearAndFarCorners) {
    // A box-shaped frustum: near z = 1, far z = 3, sides at x and y = -1 and 1.
    std::array<Plane, 6> planes = {Plane{0, 0, 1, -3}, Plane{0, 0, 1, -1}, Plane{1, 0, 0, 1},
                                   Plane{1, 0, 0, -1}, Plane{0, 1, 0, -1}, Plane{0, 1, 0, 1}};
    drawer->AddFrustum(Vec3{0, 0, 0}, planes, 0xFFFFFFFFu);
    // These are 16 lines: vertex 0 is the apex and 1 the near corner it is joined to, 8 and 9 are
    // an edge of the near face, and 24 and 25 run from a near corner to its far one.
    ASSERT_EQ(drawer->LineVertexCount(), 32u);
    struct End {
        uint32_t vertex;
        float x, y, z;
    };
    const End ends[] = {{0, 0, 0, 0},  {1, -1, -1, 1},  {8, -1, -1, 1},
                        {9, -1, 1, 1}, {24, -1, -1, 1}, {25, -1, -1, 3}};
    for (const End& e : ends) {
        EXPECT_NEAR(LineAt(e.vertex, 0), e.x, 1e-5f) << e.vertex;
        EXPECT_NEAR(LineAt(e.vertex, 1), e.y, 1e-5f) << e.vertex;
        EXPECT_NEAR(LineAt(e.vertex, 2), e.z, 1e-5f) << e.vertex;
    }
    // LineAt counts from the start of the batch, so the first frustum has to go before the second
    // is read.
    drawer->Flush();

    // A bottom plane parallel to the left one: its corners fall back to the origin.
    planes[5] = Plane{1, 0, 0, 2};
    // A corner is the point where three planes meet. With left and bottom both facing along x
    // there is no such point, and the corner becomes (0, 0, 0).
    drawer->AddFrustum(Vec3{0, 0, 0}, planes, 0xFFFFFFFFu);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(LineAt(1, c), 0.0f);
    EXPECT_NEAR(LineAt(3, 1), 1.0f, 1e-5f); // A2 keeps its corner
}

TEST_F(DebugDrawerTest, FlushDrawsTrianglesThenLinesAndLinesGetNoTextureCoordinates) {
    drawer->AddTriangle(Vertex(0, 0), Vertex(1, 0), Vertex(0, 1));
    drawer->AddLine2D(0, 0, 1, 1, 0xFFFF0000u);
    const unsigned flushes = renderer->GetFlushCount();
    GLApi::ResetCounts();
    renderer->BeginFrame();
    drawer->Flush();
    renderer->EndFrame();
    EXPECT_GE(renderer->GetFlushCount(), flushes + 2); // the frame's end flushes too
    EXPECT_EQ(GLApi::Count(GLApi::kDrawElements), 2u);
    // Only the line draw has no UV array: its texture coordinates are a constant.
    EXPECT_EQ(GLApi::Count(GLApi::kVertexAttrib4f), 1u);
    EXPECT_EQ(drawer->TriangleVertexCount(), 0u);
    EXPECT_EQ(drawer->LineVertexCount(), 0u);
    EXPECT_EQ(drawer->Geometry()->GetTexCoords(0), nullptr);
    EXPECT_EQ(drawer->Geometry()->GetPositions(), nullptr); // no pointer into the batches kept
}

TEST_F(DebugDrawerTest, AnEmptyFlushDrawsNothing) {
    const unsigned flushes = renderer->GetFlushCount();
    GLApi::ResetCounts();
    drawer->Flush();
    EXPECT_EQ(renderer->GetFlushCount(), flushes);
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    EXPECT_EQ(drawer->LineVertexCount(), 0u);
    EXPECT_EQ(drawer->TriangleIndexCount(), 0u);
}

TEST_F(DebugDrawerTest, SetMaterialDrawsWhatIsPendingFirst) {
    drawer->AddLine2D(0, 0, 1, 1, 0xFFFF0000u);
    Material other;
    other.SetTechniqueByName(PooledString(DebugDrawer::TechniqueName));
    other.color = 0xFF00FF00u;
    const unsigned flushes = renderer->GetFlushCount();
    // The pending line belongs to the old material, so it has to be drawn before the new one takes
    // over.
    drawer->SetMaterial(other);
    EXPECT_EQ(renderer->GetFlushCount(), flushes + 1);
    EXPECT_EQ(drawer->LineVertexCount(), 0u);
    EXPECT_EQ(drawer->GetMaterial().color, 0xFF00FF00u);
}

TEST_F(DebugDrawerTest, AGivenMaterialsTextureTintsTheTriangles) {
    DdsTexture green;
    green.levelColours = {Rgba8{0, 255, 0, 255}};
    const std::vector<uint8_t> dds = BuildDds(green);
    bed.Write("green.dds", std::string(dds.begin(), dds.end()));
    Material textured;
    textured.SetTechniqueByName(PooledString(DebugDrawer::TechniqueName));
    ASSERT_EQ(textured.passSamplers.size(), 1u);
    // The sampler slots come with the technique, so the texture can be set only after the name;
    // both sizes are checked because the next line indexes them.
    ASSERT_EQ(textured.passSamplers[0].size(), 1u);
    textured.passSamplers[0][0].SetTexture(
        TextureManager::GetInstance()->GetTexture(PooledString("green.dds")));
    ASSERT_NE(textured.passSamplers[0][0].texture, nullptr);
    drawer->SetMaterial(textured);
    // White and yellow vertices times green texels.
    DrawFrame([](DebugDrawer& d) {
        d.AddRect(-1, -1, 0, 1, 0xFFFFFFFFu);
        d.AddRect(0, -1, 1, 1, 0xFFFFFF00u);
    });
    EXPECT_TRUE(Near(ReadPixel(8, 16), Green));
    EXPECT_TRUE(Near(ReadPixel(24, 16), Green));
}

TEST_F(DebugDrawerTest, TheMaterialBlendsTestsAndWritesDepthWithoutCulling) {
    const RenderStateBase* state = drawer->GetMaterial().GetRenderState(0);
    EXPECT_FALSE(state->HasFlag(RenderStateBase::Culling));
    EXPECT_TRUE(state->HasFlag(RenderStateBase::Blending));
    EXPECT_TRUE(state->HasFlag(RenderStateBase::DepthTest));
    EXPECT_TRUE(state->HasFlag(RenderStateBase::DepthWrite));
    EXPECT_EQ(drawer->GetMaterial().id, NoMaterialId);
}

TEST(DebugDrawerWithoutRenderer, FlushDiscardsThePendingGeometry) {
    ASSERT_EQ(System::GetInstance(), nullptr);
    DebugDrawer drawer;
    drawer.AddLine2D(0, 0, 1, 1, 0xFFFF0000u);
    drawer.AddDisc(Vertex(0, 0), 1.0f, 8);
    // Init was never called, so there is nothing to draw with, yet the batches must still empty or
    // they would grow with each addition.
    drawer.Flush();
    EXPECT_FALSE(drawer.IsInitialized());
    EXPECT_EQ(drawer.LineVertexCount(), 0u);
    EXPECT_EQ(drawer.TriangleVertexCount(), 0u);
    EXPECT_EQ(drawer.Geometry(), nullptr);
}
