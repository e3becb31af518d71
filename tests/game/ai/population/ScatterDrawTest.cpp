/*
 * Checks what a scatter batch writes for drawing: which props it picks, their shape, size and
 * turn, when it builds them anew and what reaches the screen. An area gets a prop kind and a
 * density, FinishInit fills its batch with records, and Rebuild turns those in view of an eye
 * point into vertices and indices that the tests read back. Some tests call Rebuild directly,
 * others go through Prepare or a whole frame. The vertex budget is static, and the level's
 * destructor sets it to 1.
 */
#include "render/driver/GLApi.h"
#include "render/driver/RenderItem.h"
#include "tests/game/ai/population/ScatterFixture.h"
#include "tests/support/PixelCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace scatter_test;

namespace {

// A prop's first two vertices lie at x = -0.5 and 0.5 on the ground: their middle is where the
// prop stands and the second minus the first is its turned, scaled unit x axis.
struct Placed {
    Vec3 at, axis;
};

// firstVertex counts vertices, and each takes four floats: vertex 8 starts at float 32, with the
// next vertex at float 36.
Placed PropAt(const ScatterBatch& batch, uint32_t firstVertex) {
    const float* v = &batch.GetPositions()[size_t(firstVertex) * 4];
    return {{(v[0] + v[4]) / 2, (v[1] + v[5]) / 2, (v[2] + v[6]) / 2},
            {v[4] - v[0], v[5] - v[1], v[6] - v[2]}};
}

float Length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class ScatterDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.IsValid()) << level.bed.Error();
        // Rebuilds called directly see everything until a test sets a plane.
        level.camera.frustumPlanes = {};
    }

    // An area of 16 cells with the prop kind at the density given.
    ScatterBatch* Area(ItemSettings s, float density = 100, float seed = 1, int32_t id = 100) {
        s.materials = ScatterLevel::MaterialId;
        level.Item(id + 50, s);
        ProcArea* area =
            level.Area(id, -20, -20, 20, 20, seed, density, {level.Entry(id + 50, 100)});
        area->FinishInit();
        return area->GetBatch();
    }
    // The world position of the only record.
    static Vec3 OnlyProp(const ScatterBatch& batch) {
        // Record positions are relative to the centre of the grid's bounds, so that centre is
        // added back. EXPECT is used because ASSERT cannot leave a function that returns a value;
        // the empty case therefore needs its own answer.
        const auto records = Records(batch);
        EXPECT_EQ(records.size(), 1u);
        const Vec3 c = batch.GetGrid().BoundsCentre();
        return records.empty()
                   ? Vec3{}
                   : Vec3{records[0][2] + c.x, records[0][3] + c.y, records[0][4] + c.z};
    }

    ScatterLevel level;
};

} // namespace

TEST_F(ScatterDraw, ARebuildStaysUnderTheBudgetNearestFirstAndDrawsFarFirst) {
    ScatterBatch* batch = Area({});
    ScatterBatch::vertexBudget = 50; // six level-1 props of 8 vertices
    const Vec3 eye{-15, -12, 0};
    batch->Rebuild(eye, level.camera);
    const uint32_t vertices = uint32_t(batch->GetPositions().size() / 4);
    EXPECT_EQ(vertices, 6 * Level1Vertices);
    EXPECT_EQ(batch->GetTexCoords().size(), size_t(vertices) * 2);
    ASSERT_EQ(batch->DrawnIndexCount(), 6u * 12);
    // The first prop written (the nearest) is drawn last.
    const uint16_t* drawn = batch->DrawnIndices();
    EXPECT_EQ(drawn[6 * 12 - 12], 0);
    EXPECT_EQ(drawn[0], 5 * Level1Vertices);

    // Every prop in a cell nearer than the farthest drawn cell is drawn.
    const ScatterGrid& grid = batch->GetGrid();
    // Squared distance from the eye to the centre of the prop's cell, since nearness is judged by
    // cell and not by prop. A prop on the far edge would compute index 4, so the index is held to
    // 3.
    const auto cellDistance = [&](const Vec3& p) {
        const ScatterCell* cell =
            grid.GetCell(std::min(int32_t((p.x - grid.OriginX()) / grid.CellWidth()), 3),
                         std::min(int32_t((p.y - grid.OriginY()) / grid.CellHeight()), 3));
        const float dx = cell->centreX - eye.x, dy = cell->centreY - eye.y;
        return dx * dx + dy * dy;
    };
    float farthestDrawn = 0;
    for (uint32_t i = 0; i < 6; ++i)
        farthestDrawn = std::max(farthestDrawn, cellDistance(PropAt(*batch, i * 8).at));
    const Vec3 c = grid.BoundsCentre();
    uint32_t nearer = 0;
    for (const auto& r : Records(*batch))
        if (cellDistance({r[2] + c.x, r[3] + c.y, 0}) < farthestDrawn) ++nearer;
    // Props in the farthest drawn cell itself may be left out once the budget is spent, so the
    // comparison is strict, and the nearer cells can hold six at most.
    EXPECT_LE(nearer, 6u);

    // Beyond a frustum plane by more than the prop's radius: left out.
    ScatterBatch::vertexBudget = 1000;
    // The plane passes through the origin facing +x, so a point's x is its distance outside. The
    // budget now has room for 125 level-1 props, which leaves the plane to do the sorting out. A
    // prop centred slightly past it may still reach back across.
    level.camera.frustumPlanes[CameraNode::RightPlane] = {1, 0, 0, 0};
    batch->Rebuild(eye, level.camera);
    const uint32_t kept = uint32_t(batch->GetPositions().size() / 4 / Level1Vertices);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, Records(*batch).size());
    for (uint32_t i = 0; i < kept; ++i) EXPECT_LE(PropAt(*batch, i * 8).at.x, 1.0f);

    // The smallest shape needs three vertices, so not one prop fits into a budget of 1.
    ScatterBatch::vertexBudget = 1;
    batch->Rebuild(eye, level.camera);
    EXPECT_TRUE(batch->GetPositions().empty());
    EXPECT_EQ(batch->DrawnIndexCount(), 0u);
}

TEST_F(ScatterDraw, PropsFadeOutTowardTheCutoffAndAreFullSizeUpToCutoffOverRootTwo) {
    // One prop (80 x 0.006 points over 4 triangles), scale 2, cutoff 10: fade from d^2 = 50.
    ScatterBatch* batch =
        Area({.scaleMin = 2, .scaleMax = 2, .lod2 = 20, .lod3 = 30, .cutoff = 10}, 6);
    const Vec3 p = OnlyProp(*batch);
    // Past the start of the fade the size is 2 x (100 - d^2) / 50: 75 gives 1 and 90 gives 0.4. At
    // 95.1 it would be 0.196, and the prop is dropped before the cutoff at 100 is reached.
    struct Case {
        float distanceSquared;
        float size; // 0: not drawn
    } cases[] = {{1, 2}, {50, 2}, {75, 1}, {90, 0.4f}, {95.1f, 0}, {101, 0}};
    for (const Case& k : cases) {
        // The eye rises straight above the prop. The detail distances 20 and 30 lie past the
        // cutoff, so the shape stays at level 1 while its size changes.
        batch->Rebuild({p.x, p.y, p.z + std::sqrt(k.distanceSquared)}, level.camera);
        if (k.size == 0) {
            EXPECT_TRUE(batch->GetPositions().empty()) << k.distanceSquared;
            continue;
        }
        ASSERT_FALSE(batch->GetPositions().empty()) << k.distanceSquared;
        EXPECT_NEAR(Length(PropAt(*batch, 0).axis), k.size, 1e-3) << k.distanceSquared;
    }
}

TEST_F(ScatterDraw, FarPropsAreBillboardsFacingTheCameraAndNearOnesKeepTheirRotation) {
    ScatterBatch* batch =
        Area({.rotMin = 0.5f, .rotMax = 2.5f, .lod2 = 3, .lod3 = 6, .cutoff = 100}, 6);
    const Vec3 p = OnlyProp(*batch);
    // The record keeps the turn in tenths of a radian: a stored 12 means 1.2.
    const float angle = float(Records(*batch)[0][6]) * 0.1f;
    // Measured against the limits 3 and 6, offset (1, 1, 0) is 1.41 away, (0, -4, 0) is 4 and (-5,
    // -5, 1) is about 7.14, which gives levels 1, 2 and 3.
    struct Case {
        Vec3 offset;
        uint32_t vertices;
    } cases[] = {{{1, 1, 0}, Level1Vertices},
                 {{0, -4, 0}, Level2Vertices},
                 {{8, 0, 0}, Level3Vertices},
                 {{-5, -5, 1}, Level3Vertices},
                 {{0, 9, 0}, Level3Vertices}};
    for (const Case& k : cases) {
        batch->Rebuild({p.x + k.offset.x, p.y + k.offset.y, p.z + k.offset.z}, level.camera);
        ASSERT_EQ(batch->GetPositions().size(), size_t(k.vertices) * 4) << k.offset.x;
        const Placed placed = PropAt(*batch, 0);
        EXPECT_NEAR(placed.at.x, p.x, 1e-3);
        EXPECT_NEAR(placed.at.y, p.y, 1e-3);
        if (k.vertices == Level3Vertices) {
            // The prop's face turns to the camera: its width is across the line of sight.
            EXPECT_NEAR(placed.axis.x * k.offset.x + placed.axis.y * k.offset.y, 0, 1e-3)
                << k.offset.x << ", " << k.offset.y;
        } else {
            EXPECT_NEAR(placed.axis.x, std::cos(angle), 1e-3);
            EXPECT_NEAR(placed.axis.y, std::sin(angle), 1e-3);
        }
        // The axis stays level even for the camera one unit higher, so a billboard turns about the
        // vertical and does not tilt.
        EXPECT_NEAR(placed.axis.z, 0, 1e-4);
    }
}

TEST_F(ScatterDraw, PrepareRebuildsWhenTheCameraMovesOrTurnsAndAlwaysAtTheAreasViewDistance) {
    ScatterBatch* batch = Area({});
    level.camera.Update();
    batch->Prepare();
    batch->Prepare();
    EXPECT_EQ(batch->rebuildCount, 2u) << "an area's batch sees 200 units: every frame";
    EXPECT_FLOAT_EQ(batch->moveLimit, 0);

    batch->viewDistance = 50;
    batch->Prepare();
    EXPECT_EQ(batch->rebuildCount, 2u) << "the camera stayed";
    EXPECT_FLOAT_EQ(batch->moveLimit, -0.5f);
    level.camera.SetPosition({0.3f, 0, 50});
    level.camera.Update();
    batch->Prepare();
    EXPECT_EQ(batch->rebuildCount, 2u) << "moved less than half a unit";
    // This is 0.6 from the last step and about 0.67 from where the batch was last rebuilt, both
    // over the limit of 0.5.
    level.camera.SetPosition({0.3f, 0.6f, 50});
    level.camera.Update();
    batch->Prepare();
    EXPECT_EQ(batch->rebuildCount, 3u);
    batch->CreateRenderResources();
    batch->Prepare();
    EXPECT_EQ(batch->rebuildCount, 4u) << "marked dirty";
    Quat turned;
    // 0.3 radians is about 17 degrees. The position is unchanged, so the turn alone causes the
    // rebuild.
    QuaternionFromEuler(turned, 0.3f, 0, 0);
    level.camera.SetRotation(turned);
    level.camera.Update();
    batch->Prepare();
    EXPECT_EQ(batch->rebuildCount, 5u) << "turned by more than ten degrees";
}

TEST_F(ScatterDraw, OneFrameDrawsThePropsInOneCallTheSameForTheSameSeed) {
    // In the 32 x 32 image one unit is 0.8 pixels wide and 3.2 high, so these scales give props up
    // to 3.2 pixels wide and 6.4 to 12.8 high, enough to light some pixels.
    ItemSettings big{.scaleMin = 2, .scaleMax = 4};
    const auto frame = [&] {
        const uint32_t before =
            GLApi::Count(GLApi::kDrawElements) + GLApi::Count(GLApi::kDrawArrays);
        level.bed.renderer->BeginFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        level.scene.Render();
        std::vector<Pixel> image;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) image.push_back(ReadPixel(x, y));
        level.bed.renderer->EndFrame();
        const uint32_t calls =
            GLApi::Count(GLApi::kDrawElements) + GLApi::Count(GLApi::kDrawArrays) - before;
        return std::pair{calls, image};
    };
    const auto lit = [](const std::vector<Pixel>& image) {
        size_t n = 0;
        for (const Pixel& p : image) n += p[0] > 128 ? 1 : 0;
        return n;
    };
    level.bed.renderer->SetViewport({0, 0, 32, 32});
    ScatterBatch* first = Area(big, 100, 7, 100);
    const auto [calls, image] = frame();
    EXPECT_EQ(calls, 1u);
    EXPECT_GT(lit(image), 10u);
    EXPECT_GT(first->GetPositions().size(), 0u);

    // Left in the scene, the first batch would add its own draw call and pixels. The new area has
    // other ids but the same seed, so an equal image shows that the ids do not affect the
    // placement.
    level.scene.RemoveRenderable(first);
    Area(big, 100, 7, 200);
    const auto [againCalls, again] = frame();
    EXPECT_EQ(againCalls, 1u);
    EXPECT_EQ(again, image);

    ScatterBatch::vertexBudget = 1;
    const auto [noCalls, blank] = frame();
    EXPECT_EQ(noCalls, 0u);
    EXPECT_EQ(lit(blank), 0u);
}

TEST(ScatterSlope, PropsStandAlongTheGroundNormalAndTurnAboutIt) {
    // The fixture's floor is flat, so this test makes its own level. With a slope of 0.5 a prop at
    // x = 4 stands at z = 2.
    ScatterLevel level(0x3, 0.5f);
    ASSERT_TRUE(level.IsValid()) << level.bed.Error();
    level.camera.frustumPlanes = {};
    level.Item(150, {.materials = ScatterLevel::MaterialId, .rotMin = 0.5f, .rotMax = 2.5f});
    ProcArea* area = level.Area(100, -20, -20, 20, 20, 1, 6, {level.Entry(150, 100)});
    area->FinishInit();
    ScatterBatch& batch = *area->GetBatch();
    const auto records = Records(batch);
    ASSERT_EQ(records.size(), 1u);
    const Vec3 c = batch.GetGrid().BoundsCentre();
    const Vec3 p{records[0][2] + c.x, records[0][3] + c.y, records[0][4] + c.z};
    EXPECT_NEAR(p.z, 0.5f * p.x, 1e-3) << "grounded on the slope";
    batch.Rebuild({p.x + 1, p.y, p.z + 1}, level.camera);
    ASSERT_EQ(batch.GetPositions().size(), size_t(Level1Vertices) * 4);
    // Vertex 1 is the model's (0.5, 0, 0), vertex 2 its (0.5, 0, 1): their difference is the
    // prop's up axis, which must be the ground normal whatever the prop's turn.
    const float* v = batch.GetPositions().data();
    Vec3 up{v[8] - v[4], v[9] - v[5], v[10] - v[6]};
    Vec3Normalize(up);
    // The floor z = 0.5x has the normal (-0.5, 0, 1) before scaling to unit length. The absolute
    // value below accepts either direction along it.
    Vec3 normal{-0.5f, 0, 1};
    Vec3Normalize(normal);
    EXPECT_NEAR(std::fabs(up.x * normal.x + up.y * normal.y + up.z * normal.z), 1, 1e-3);
    const Placed placed = PropAt(batch, 0);
    EXPECT_NEAR(placed.axis.x * normal.x + placed.axis.y * normal.y + placed.axis.z * normal.z, 0,
                1e-3);
}
