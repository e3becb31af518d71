/*
 * Checks how props are scattered over an outline, first on a bare ScatterGrid and then through a
 * whole level. The grid cases feed boxes, outlines and instances straight in and compare cells,
 * matrices and positions. The level cases create prop kinds, then an area whose density entries
 * look those kinds up by id, and call FinishInit, after which the area's batch holds the grid and
 * its records. Most expectations read those records back as rows of numbers, where column 5 is the
 * scale, 6 the rotation and 7 the index of the kind. ProcArea::scatterEnabled and
 * ScatterBatch::vertexBudget are static and so carry over from one area to the next.
 */
#include "game/ai/population/ScatterGrid.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/ai/population/ScatterFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace scatter_test;
using ::testing::ElementsAre;
using ::testing::FloatEq;

namespace {

// One Init case: the extents of the box, followed by the cell counts and cell sizes it must give.
struct Grid {
    float width, height;
    int32_t columns, rows;
    float cellWidth, cellHeight;
};

} // namespace

TEST(ScatterGrid, CellsAreTenUnitsUntilAnAxisWouldNeedMoreThanAHundred) {
    // At ten units a cell, 1500 would need 150 columns, so the count stops at 100 and the cell
    // grows to 1500 / 100 = 15. A width of 95 gives 9.5, cut to 9, and the cell stays at ten
    // instead of stretching to fill the box.
    const Grid cases[] = {
        {1500, 40, 100, 4, 15, 10}, // too wide: a hundredth of the width
        {95, 1000, 9, 100, 10, 10}, // truncated; exactly a hundred stays at ten
        {5, 5, 0, 0, 10, 10},       // smaller than a cell: no cell at all
    };
    for (const Grid& c : cases) {
        ScatterGrid grid;
        // The box is centred on x but starts at y = 10, so the origin checks below tell the
        // minimum corner apart from both zero and the centre.
        grid.Init({-c.width / 2, 10, 0}, {c.width / 2, 10 + c.height, 3});
        EXPECT_EQ(grid.Columns(), c.columns) << c.width;
        EXPECT_EQ(grid.Rows(), c.rows) << c.height;
        EXPECT_FLOAT_EQ(grid.CellWidth(), c.cellWidth) << c.width;
        EXPECT_FLOAT_EQ(grid.CellHeight(), c.cellHeight) << c.height;
        EXPECT_FLOAT_EQ(grid.OriginX(), -c.width / 2);
        EXPECT_FLOAT_EQ(grid.OriginY(), 10);
    }
}

TEST(ScatterGrid, CellsAreClassifiedByTheirCornersInTheOutline) {
    ScatterGrid grid;
    grid.Init({0, 0, 0}, {40, 40, 0});
    // A triangle that covers the lower-left cell and part of its neighbours.
    const std::vector<Vec3> outline{{-1, -1, 0}, {25, -1, 0}, {-1, 25, 0}};
    // The slanted side of the triangle is x + y = 24. The far corner of cell (0, 0) sums to 20 and
    // is inside; cell (1, 0) has (10, 0) inside but (20, 10), which sums to 30, outside. Starting
    // the outline at -1 keeps the cell corners at 0 off its edges.
    EXPECT_EQ(grid.ClassifyCell(outline, 0, 0), ScatterGrid::Inside);
    EXPECT_EQ(grid.ClassifyCell(outline, 1, 0), ScatterGrid::Crossing);
    EXPECT_EQ(grid.ClassifyCell(outline, 3, 3), ScatterGrid::Outside);
    EXPECT_EQ(grid.ClassifyCell(outline, 4, 0), ScatterGrid::Outside) << "past the last column";
    EXPECT_EQ(grid.ClassifyCell(outline, -1, 0), ScatterGrid::Outside);
    const ScatterGrid::Frame frame = grid.CellFrame(2, 1);
    EXPECT_FLOAT_EQ(frame.corner.x, 20);
    EXPECT_FLOAT_EQ(frame.corner.y, 10);
    EXPECT_FLOAT_EQ(frame.edge1.x, 10);
    EXPECT_FLOAT_EQ(frame.edge2.y, 10);
}

TEST(ScatterGrid, InstancesShareTheMatrixOfTheirNormalKeyAndStoreCentreRelativePositions) {
    ScatterGrid grid;
    grid.Init({0, 0, 0}, {40, 20, 4});
    const Vec3 up{0, 0, 1};
    const float s = std::sqrt(0.5f);
    const Vec3 slope{s, 0, s};
    // The last argument is the matrix key. The first and third instance share key 1 and therefore
    // matrix 0, while key 2 opens matrix 1; indices follow the order in which keys first appear.
    ScatterInstance* a = grid.AddInstance(up, {5, 5, 1}, 0, 1);
    ScatterInstance* b = grid.AddInstance(slope, {40, 20, 3}, 1, 2);
    ScatterInstance* c = grid.AddInstance(up, {6, 6, 1}, 2, 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(grid.MatrixCount(), 2u);
    EXPECT_EQ(c->matrixIndex, 0);
    EXPECT_EQ(b->matrixIndex, 1);
    // Relative to the box centre (20, 10, 2).
    EXPECT_FLOAT_EQ(b->position[0], 20);
    EXPECT_FLOAT_EQ(b->position[1], 10);
    EXPECT_FLOAT_EQ(b->position[2], 1);
    // The far corner falls into the last cell.
    ASSERT_NE(grid.GetCell(3, 1), nullptr);
    // The position (40, 20) lies on the upper edge of the box, where dividing by ten would give
    // column 4 and row 2. It has to land in cell (3, 1), whose centre is 30 + 5 and 10 + 5.
    EXPECT_FLOAT_EQ(grid.GetCell(3, 1)->centreX, 35);
    EXPECT_FLOAT_EQ(grid.GetCell(3, 1)->centreY, 15);
    EXPECT_EQ(grid.GetCell(0, 0)->instances.size(), 2u);
    // A cell that received no instance reads as null, so callers must check before using it.
    EXPECT_EQ(grid.GetCell(1, 0), nullptr);
    // The flat ground's matrix is the identity; the slope's turns the up axis onto its normal.
    const Matrix4& flat = grid.GetMatrix(0);
    EXPECT_NEAR(flat.m[0], 1, 1e-5);
    EXPECT_NEAR(flat.m[5], 1, 1e-5);
    EXPECT_NEAR(flat.m[10], 1, 1e-5);
    const Matrix4& tilted = grid.GetMatrix(1);
    // Elements 8 to 10 are where the matrix sends the up axis, so they must equal the slope's
    // normal (s, 0, s).
    EXPECT_NEAR(tilted.m[8], s, 1e-5);
    EXPECT_NEAR(tilted.m[10], s, 1e-5);
}

TEST(ScatterGrid, APastTheLastMatrixKeyPlacesNothing) {
    ScatterGrid grid;
    grid.Init({0, 0, 0}, {20, 20, 0});
    // The normal is the same each time and the key alone changes, yet each key takes up a matrix
    // of its own. This fills the table to its limit.
    for (uint32_t key = 0; key < ScatterGrid::MaxMatrices; ++key)
        ASSERT_NE(grid.AddInstance({0, 0, 1}, {1, 1, 0}, 0, key), nullptr);
    // This key was not used by the loop, so it would need one matrix more than the table holds.
    EXPECT_EQ(grid.AddInstance({0, 0, 1}, {1, 1, 0}, 0, 0xFFFFFF), nullptr);
    EXPECT_NE(grid.AddInstance({0, 0, 1}, {1, 1, 0}, 0, 7), nullptr) << "known keys still place";
    EXPECT_EQ(grid.MatrixCount(), ScatterGrid::MaxMatrices);
}

class ScatterPlacement : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a valid
    // level.
    void SetUp() override { ASSERT_TRUE(level.IsValid()) << level.bed.Error(); }
    // Overwrites whatever materials the settings carry. A kind that is to have no material must be
    // made with level.Item directly.
    ProcItem* Prop(int32_t id, ItemSettings s = {}) {
        s.materials = ScatterLevel::MaterialId;
        return level.Item(id, s);
    }
    ScatterLevel level;
};

TEST_F(ScatterPlacement, ThePropKindBakesItsLevelsFromTheModel) {
    ProcItem* item = Prop(10, {.lod2 = 3, .lod3 = 4, .cutoff = 10});
    ASSERT_NE(item->GetModelInstance(), nullptr);
    EXPECT_EQ(item->GetMaterialDef(), level.material);
    EXPECT_EQ(item->GetLevel(0).VertexCount(), 0u);
    EXPECT_EQ(item->GetLevel(1).VertexCount(), Level1Vertices);
    EXPECT_EQ(item->GetLevel(2).VertexCount(), Level2Vertices);
    EXPECT_EQ(item->GetLevel(3).VertexCount(), Level3Vertices);
    EXPECT_EQ(item->GetLevel(4).VertexCount(), 0u);
    // The second sub-mesh's indices follow the first one's vertices.
    const std::vector<uint16_t> level1{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(item->GetLevel(1).indices, level1);
    // Two floats for each of the eight vertices that the indices above refer to.
    EXPECT_EQ(item->GetLevel(1).texCoords.size(), 16u);
    EXPECT_FLOAT_EQ(item->GetLevel(2).texCoords[2], 1.0f);
    EXPECT_FLOAT_EQ(item->lod2Squared, 9);
    EXPECT_FLOAT_EQ(item->lod3Squared, 16);
    EXPECT_FLOAT_EQ(item->cutoffSquared, 100);
    // The fade works on squared distances: it starts at 50, half of the squared cutoff 100, and
    // the factor is 1 / (100 - 50) = 0.02.
    EXPECT_FLOAT_EQ(item->fadeStart, 50);
    EXPECT_FLOAT_EQ(item->fadeFactor, 0.02f);
    EXPECT_GT(item->radius, 0.5f);
}

TEST_F(ScatterPlacement, KindsWithoutLevelOneGeometryOrAMaterialAreNeverPlaced) {
    ModelDescription skinned;
    skinned.nodes = {ModelNodeDescription{}};
    skinned.nodes[0].name = "root";
    ModelMeshGroupDescription group;
    group.meshes.push_back({1, MeshOf({Quad()}, true)});
    skinned.groups.push_back(group);
    level.WriteModel("skinned.zor", ::WriteModel(skinned));
    level.WriteModel("flat.zor", PropModel({0}));
    ProcItem* onlyBase = Prop(11, {.model = "flat.zor"});
    ProcItem* onlySkinned = Prop(12, {.model = "skinned.zor"});
    ProcItem* noModel = Prop(13, {.model = "none.zor"});
    ItemSettings plain;
    ProcItem* noMaterial = level.Item(14, plain);
    // Both models do load, which shows that the empty levels checked below come from their
    // geometry and not from a failed read.
    ASSERT_NE(onlyBase->GetModelInstance(), nullptr);
    ASSERT_NE(onlySkinned->GetModelInstance(), nullptr);
    EXPECT_EQ(noModel->GetModelInstance(), nullptr);
    EXPECT_EQ(noModel->cutoffSquared, 0.0f) << "no further property is read";
    EXPECT_EQ(noMaterial->GetMaterialDef(), nullptr);
    // The kind without a material is left out because it does have geometry; it gets records
    // further down but is not drawn.
    for (ProcItem* item : {onlyBase, onlySkinned, noModel})
        for (int lod = 0; lod < ProcItem::LevelCount; ++lod)
            EXPECT_EQ(item->GetLevel(lod).VertexCount(), 0u) << lod;

    ProcArea* area = level.Area(
        100, -20, -20, 20, 20, 1, 100,
        {level.Entry(11, 25), level.Entry(12, 25), level.Entry(13, 25), level.Entry(14, 25)});
    area->FinishInit();
    ScatterBatch* batch = area->GetBatch();
    ASSERT_NE(batch, nullptr);
    // Kinds without geometry keep their slot with a chance of zero, so the index in a record still
    // matches the entry order. That is why the records below name kind 3.
    EXPECT_EQ(batch->GetChances(), (std::vector<float>{0, 0, 0, 0.25f}));
    // The same outline and density give 20 records for a single kind at chance 100 as well, so the
    // three empty kinds use up no placements.
    EXPECT_EQ(RecordCount(*batch), 20u) << "only the kind with geometry";
    for (const auto& r : Records(*batch)) EXPECT_EQ(r[7], 3);
    level.camera.SetPosition({0, 0, 50});
    batch->Rebuild({0, 0, 50}, level.camera);
    EXPECT_EQ(batch->GetPositions().size(), 0u) << "a kind without a material is not drawn";
}

TEST_F(ScatterPlacement, TheSameSeedGivesTheSameRecordsAndTheSeedIsTruncated) {
    Prop(10, {.scaleMin = 0.5f, .scaleMax = 2.0f});
    // Each call builds a new area under its own id with the same outline, density and kind, so the
    // seed is the one input to placement that differs.
    const auto place = [&](int32_t id, float seed) {
        ProcArea* area = level.Area(id, -20, -20, 20, 20, seed, 100, {level.Entry(10, 100)});
        area->FinishInit();
        return Records(*area->GetBatch());
    };
    const auto first = place(100, 3.9f);
    // 16 cells, 50 points a cell at density 1 x 0.1: 80 points over 4 level-1 triangles.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(place(200, 3.0f), first);
    EXPECT_NE(place(300, 4.0f), first);
    // The scale is stored in tenths: 0.5 to 2.0 becomes 5 to 20, with the upper end excluded.
    for (const auto& r : first) {
        EXPECT_GE(r[5], 5);
        EXPECT_LT(r[5], 20);
        EXPECT_FLOAT_EQ(r[4], 0) << "grounded on the floor at 0, the box centre's height";
    }
}

TEST_F(ScatterPlacement,
       NothingIsPlacedWithoutTheDeviceSettingOnGroundWithoutTheFlagOrOutsideCells) {
    Prop(10);
    // The switch is static, so it is turned back on below, before the areas that need it and
    // before later tests run.
    ProcArea::scatterEnabled = false;
    ProcArea* off = level.Area(100, -20, -20, 20, 20, 1, 100, {level.Entry(10, 100)});
    off->FinishInit();
    ASSERT_NE(off->GetBatch(), nullptr);
    EXPECT_EQ(RecordCount(*off->GetBatch()), 0u);
    EXPECT_EQ(ScatterBatch::vertexBudget, 1);
    ProcArea::scatterEnabled = true;

    // An outline smaller than a cell has no candidate cell, whatever the density.
    ProcArea* small = level.Area(300, 1, 1, 9, 9, 1, 100000, {level.Entry(10, 100)});
    small->FinishInit();
    // FinishInit sets the budget from the switch, so the 1 left by the disabled area is replaced
    // here.
    EXPECT_EQ(ScatterBatch::vertexBudget, ProcArea::DeviceVertexBudget);
    // The outline is eight units wide, and 8 / 10 truncates to no column.
    EXPECT_EQ(small->GetBatch()->GetGrid().Columns(), 0);
    EXPECT_EQ(RecordCount(*small->GetBatch()), 0u);
    ProcArea* empty = level.Area(200, -20, -20, 20, 20, 1, 100, {});
    empty->FinishInit();
    EXPECT_EQ(empty->GetBatch(), nullptr) << "no density entry, no batch";
    // The disabled and the undersized area each register a batch even though it has no records;
    // the area without entries adds nothing.
    EXPECT_EQ(level.scene.GetRenderableCount(), 2u);
}

TEST(ScatterFloor, GroundWithoutTheScatterFlagTakesNoProp) {
    // Builds its own level in place of the fixture's, because the ground flags are fixed when the
    // level is constructed.
    ScatterLevel level(0x1);
    ASSERT_TRUE(level.IsValid()) << level.bed.Error();
    level.Item(10, {.materials = ScatterLevel::MaterialId});
    ProcArea* area = level.Area(100, -20, -20, 20, 20, 1, 100, {level.Entry(10, 100)});
    area->FinishInit();
    EXPECT_EQ(RecordCount(*area->GetBatch()), 0u);
}

TEST_F(ScatterPlacement, TwoEntriesForOneKindEachKeepTheChanceTheyGave) {
    ProcItem* item = Prop(10);
    Prop(11);
    ProcArea* area = level.Area(100, -20, -20, 20, 20, 1, 100,
                                {level.Entry(10, 30), level.Entry(11, 20), level.Entry(10, 50)});
    area->FinishInit();
    // The kind has a single chanceFraction, which the last entry naming it overwrites: 30 first,
    // then 50. The batch must therefore take its chances from the entries, or the first would also
    // read 0.5.
    EXPECT_FLOAT_EQ(item->chanceFraction, 0.5f);
    EXPECT_THAT(area->GetBatch()->GetChances(),
                ElementsAre(FloatEq(0.3f), FloatEq(0.2f), FloatEq(0.5f)));
    // "Item" must name a prop kind: the material definition's id gives none.
    EXPECT_EQ(level.Entry(ScatterLevel::MaterialId, 10)->item, nullptr);
}

TEST_F(ScatterPlacement, TheAreaReadsItsEmbeddedDensityEntriesInListOrder) {
    ProcItem* item = Prop(10);
    ProcArea* area = level.Area(100, -20, -20, 20, 20, 2, 100, {},
                                {{10, 40}, {ScatterLevel::MaterialId, 30}, {10, 60}});
    ASSERT_EQ(area->entries.size(), 3u);
    EXPECT_EQ(area->entries[0]->item, item);
    EXPECT_EQ(area->entries[1]->item, nullptr) << "not a prop kind";
    EXPECT_FLOAT_EQ(area->entries[2]->chance, 60);
    EXPECT_FLOAT_EQ(area->seed, 2);
    EXPECT_FLOAT_EQ(area->density, 100);
    area->FinishInit();
    // The entry that names no prop kind stays in the area's list but gets no slot in the batch,
    // unlike a kind without geometry, which keeps one at zero.
    EXPECT_THAT(area->GetBatch()->GetChances(), ElementsAre(FloatEq(0.4f), FloatEq(0.6f)));
    EXPECT_EQ(area->GetBatch()->GetMaterial(), &level.material->GetMaterial());
    EXPECT_EQ(area->GetOutline().size(), 4u);
    EXPECT_GT(RecordCount(*area->GetBatch()), 0u);
}

TEST_F(ScatterPlacement, CollidablePropsGetBoxesThatLeaveWithTheArea) {
    Prop(10, {.collidable = true, .size = {1, 1, 2}});
    ProcArea* area = level.Area(100, -20, -20, 20, 20, 1, 100, {level.Entry(10, 100)});
    area->FinishInit();
    ScatterBatch* batch = area->GetBatch();
    const ScatterCell* cell = nullptr;
    // Walks the 4 x 4 cells row by row to the first that exists, as cells without props are null.
    for (int32_t i = 0; i < 16 && !cell; ++i) cell = batch->GetGrid().GetCell(i % 4, i / 4);
    ASSERT_NE(cell, nullptr);
    const ScatterInstance& record = cell->instances.front();
    ASSERT_NE(record.body, nullptr);
    EXPECT_EQ(record.body->world, &level.collision);
    EXPECT_EQ(record.body->owner, batch);
    EXPECT_EQ(record.body->collisionFlags, 0u);
    EXPECT_EQ(level.scene.GetRenderableCount(), 1u);
    // Destroying the area takes its batch out of the render scene and its boxes out of the
    // collision world (AddressSanitizer sees any use after that).
    level.level->scene.entities.RemoveIf([&](const Entity* e) { return e == area; });
    // The entity list holds plain pointers, so the area is removed from there before its owner is
    // erased. From here on batch, cell and record refer to freed objects and must not be touched.
    level.level->owned.erase(std::find_if(level.level->owned.begin(), level.level->owned.end(),
                                          [&](const auto& e) { return e.get() == area; }));
    EXPECT_EQ(level.scene.GetRenderableCount(), 0u);
    Vec3 hit;
    CollisionHit info;
    // The ray runs from z = 100 down to -100 and must still hit the floor, which shows that the
    // collision world remains usable once the boxes are gone.
    EXPECT_TRUE(level.collision.RayCast({0, 0, 100}, {0, 0, -1}, 200, hit, info));
}

TEST_F(ScatterPlacement, HostileSettingsAreBounded) {
    // Scale and rotation bytes saturate instead of wrapping.
    Prop(10, {.scaleMin = 50, .scaleMax = 60, .rotMin = -100, .rotMax = -90});
    ProcArea* bytes = level.Area(100, -20, -20, 20, 20, 1, 100, {level.Entry(10, 100)});
    bytes->FinishInit();
    const auto records = Records(*bytes->GetBatch());
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) {
        // A scale of 50 is 500 in tenths, beyond what a signed byte holds, so it stops at 127; the
        // rotation stops at -128 in the same way.
        EXPECT_EQ(r[5], 127);
        EXPECT_EQ(r[6], -128);
    }

    // A density past all reason places a bounded number of props; a seed past the int range
    // saturates; a size that is not a number makes no box.
    Prop(11, {.collidable = true, .size = {NAN, 1, 1}});
    ProcArea* dense = level.Area(200, -20, -20, 20, 20, 1e30f, 1e30f, {level.Entry(11, 100)});
    dense->FinishInit();
    EXPECT_EQ(dense->GetBatch()->seed, INT32_MAX);
    const auto many = Records(*dense->GetBatch());
    // The lower bound matters too: a huge density has to fill the area up to the limit, not
    // overflow into placing nothing.
    EXPECT_GT(many.size(), 1000u);
    EXPECT_LE(many.size(), size_t(ScatterBatch::MaxInstances));
    EXPECT_EQ(dense->GetBatch()->GetGrid().GetCell(0, 0)->instances.front().body, nullptr);

    // A density that is not a number, or negative, places nothing.
    for (float density : {NAN, -100.0f}) {
        ProcArea* none = level.Area(300 + int32_t(density > 0) * 10, -20, -20, 20, 20, 1, density,
                                    {level.Entry(10, 100)});
        none->FinishInit();
        EXPECT_EQ(RecordCount(*none->GetBatch()), 0u) << density;
    }
}

TEST(ScatterBatch, AnEmptyOutlineGivesAnEmptyBatchThatDrawsNothing) {
    ScatterBatch batch;
    std::vector<Vec3> none;
    batch.Generate(&none);
    // A null outline is accepted like an empty one, and generating twice in a row leaves the grid
    // without columns.
    batch.Generate(nullptr);
    EXPECT_EQ(batch.GetGrid().Columns(), 0);
    // Prepare and Draw run on a batch that has no cells and was given no material, and must cope
    // with both.
    batch.Prepare();
    batch.Draw();
    EXPECT_TRUE(batch.GetPositions().empty());
    EXPECT_FLOAT_EQ(batch.sphereRadius, 0);
}
