/*
 * Checks a triangle mesh from its file bytes to its answers: reading good files, refusing damaged
 * ones, and meeting rays and boxes on its own or inside a world. Most files are built in memory by
 * CollisionWriter and loaded through LoadedMesh. Each mesh is used in one order: it gets its
 * triangles from SetStream and Load, or from SetTriangles, then Refresh runs, and then come the
 * questions. CastDown asks the simple vertical rays, while the grazing rays are compared with a
 * plain loop over the triangles. The last test turns to the cache that loads meshes by name.
 */
#include "scene/collision/CollisionGeometry.h"
#include "engine/core/FileStream.h"
#include "engine/core/FileSystem.h"
#include "engine/core/MappedFileStream.h"
#include "engine/core/MemoryStream.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometryCache.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionTests.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/support/TempDir.h"
#include "tools/lib/CollisionWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares per axis, not by distance. A coordinate that is not a number fails its comparison, so
// such a point is near nothing.
bool Near(const Vec3& a, const Vec3& b) {
    constexpr float Tolerance = 1e-4f;
    return std::fabs(a.x - b.x) < Tolerance && std::fabs(a.y - b.y) < Tolerance &&
           std::fabs(a.z - b.z) < Tolerance;
}

// Two upward triangles over [0, 2] x [0, 1] at height 0 with flags 0x1 and 0x4000.
CollisionWriter TwoFlags() {
    // Vertex 3, at (0, 1), belongs to neither triangle but still counts, so the vertex count is 6.
    // The triangles cover y <= x over [0, 1] and y <= x - 1 over [1, 2]; points above those
    // diagonals are outside.
    CollisionWriter writer;
    for (CollisionVertex v :
         {CollisionVertex{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}})
        writer.AddVertex(v);
    writer.AddTriangle(0, 1, 2, 0x1);
    writer.AddTriangle(1, 4, 5, 0x4000);
    // The two entries take 12 bytes each between the vertices and the triangle count. A reader
    // that did not step over them would take the triangles from the wrong place.
    writer.SetSkippedEntries(2);
    return writer;
}

// A mesh read from bytes through a memory stream that lives as long as the mesh.
struct LoadedMesh {
    // Refresh runs even after a refused load, so a mesh without a successful load has to withstand
    // it. The result stays -1 when SetStream itself fails, which looks the same to a test as a
    // failed Load.
    explicit LoadedMesh(const std::vector<uint8_t>& bytes)
        : stream(bytes.data(), uint32_t(bytes.size()), PooledString("mesh")) {
        stream.Open();
        result = mesh.SetStream(&stream) ? mesh.Load() : -1;
        mesh.Refresh();
    }
    // Declared before the mesh, so it is constructed first and destroyed last; the mesh holds a
    // pointer to it.
    MemoryStream stream;
    CollisionGeometry mesh;
    int32_t result = -1;
};

// Asks one ray straight down, so it ends at from.z - length. The default filter 0x1FFF contains
// flag 0x1 but not 0x4000: of the two triangles of TwoFlags it sees the first alone.
bool CastDown(CollisionGeometry& mesh, const Vec3& from, float length, Vec3& point,
              CollisionHit& hit, uint32_t filter = 0x1FFF, uint32_t flags = 0) {
    CollisionQuery query;
    query.origin = from;
    query.direction = {0, 0, -1};
    query.length = length;
    query.flags = flags;
    // Each cast takes a new stamp, so that no two casts in these tests share one.
    query.stamp = CollisionQuery::NextStamp();
    return mesh.RayTest(query, point, hit, filter);
}

TEST(CollisionGeometry, ReadsEveryFieldAndFiltersTrianglesByFlags) {
    LoadedMesh m(TwoFlags().Bytes());
    ASSERT_EQ(m.result, 0);
    EXPECT_EQ(m.mesh.GetVertexCount(), 6u);
    ASSERT_EQ(m.mesh.GetTriangles().size(), 2u);
    // The mesh's flags are the union of its triangles' flags: 0x1 | 0x4000 = 0x4001.
    EXPECT_EQ(m.mesh.collisionFlags, 0x4001u);
    EXPECT_EQ(m.mesh.GetTriangles()[1].flags, 0x4000u);
    EXPECT_TRUE(Near(*m.mesh.GetTriangles()[1].vertexB, {2, 0, 0}));
    Vec3 point;
    CollisionHit hit;
    // (0.9, 0.5) lies over the first triangle, whose 0x1 is not in the filter, so the ray passes
    // through it. (1.9, 0.5) lies over the second, since 0.5 <= 1.9 - 1.
    EXPECT_FALSE(CastDown(m.mesh, {0.9f, 0.5f, 5}, 10, point, hit, 0x4000));
    ASSERT_TRUE(CastDown(m.mesh, {1.9f, 0.5f, 5}, 10, point, hit, 0x4000));
    EXPECT_EQ(hit.triangle.flags, 0x4000u);
    EXPECT_TRUE(Near(point, {1.9f, 0.5f, 0}));
}

TEST(CollisionGeometry, VerticalRaysMeetEdgesAndPlanesInclusively) {
    LoadedMesh m(TwoFlags().Bytes());
    // The edge case sits on x = 1, the side from (1, 0) to (1, 1). The second ray stops at 5 - 4.9
    // = 0.1 above the plane, the third starts on it at distance 0, and the last has y = 0.9 > x =
    // 0.1, beyond the diagonal.
    const struct {
        const char* what;
        Vec3 from;
        float length;
        uint32_t flags;
        bool hits;
    } cases[] = {
        {"on an edge", {1, 0.5f, 5}, 10, 0, true},
        {"ending above the plane", {0.9f, 0.2f, 5}, 4.9f, 0, false},
        {"from the plane", {0.9f, 0.2f, 0}, 1, 0, true},
        {"outside", {0.1f, 0.9f, 5}, 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 point;
        CollisionHit hit;
        EXPECT_EQ(CastDown(m.mesh, c.from, c.length, point, hit, 0x1FFF, c.flags), c.hits);
    }
    // A downward face is seen only when both sides count.
    CollisionWriter below;
    // This order of corners turns the face over: (0, 1, 0) x (1, 0, 0) = (0, 0, -1), so a ray
    // going down meets it from behind.
    below.AddVertex({0, 0, 0});
    below.AddVertex({0, 1, 0});
    below.AddVertex({1, 0, 0});
    below.AddTriangle(0, 1, 2, 0x1);
    LoadedMesh d(below.Bytes());
    Vec3 point;
    CollisionHit hit;
    EXPECT_FALSE(CastDown(d.mesh, {0.2f, 0.2f, 5}, 10, point, hit));
    // StopAtFirst also makes the query count both sides, which is why the same ray now hits.
    EXPECT_TRUE(
        CastDown(d.mesh, {0.2f, 0.2f, 5}, 10, point, hit, 0x1FFF, CollisionQuery::StopAtFirst));
}

// A file with no vertices and no triangles is valid: Load gives 0, not -1, and the union of no
// flags is 0.
TEST(CollisionGeometry, AnEmptyMeshLoadsAndNeverHits) {
    LoadedMesh m(CollisionWriter().Bytes());
    ASSERT_EQ(m.result, 0);
    EXPECT_TRUE(m.mesh.GetTriangles().empty());
    EXPECT_EQ(m.mesh.collisionFlags, 0u);
    Vec3 point;
    CollisionHit hit;
    EXPECT_FALSE(CastDown(m.mesh, {0, 0, 0.5f}, 1, point, hit));
}

// Takes the bytes by value, so each case damages its own copy. The four bytes from at must lie
// inside the data, and they are written in the machine's byte order.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

TEST(CollisionGeometry, HostileFilesAreRefused) {
    const std::vector<uint8_t> good = TwoFlags().Bytes();
    // Offsets into the file of TwoFlags: the version at 0, n at 4, six vertices of 12 bytes from
    // 8, so m is at 80. Its two 12-byte entries end at 108, where t is, and the triangles of 12
    // bytes follow from 112.
    const size_t nAt = 4, mAt = 8 + 12 * 6, tAt = mAt + 4 + 12 * 2;
    std::vector<uint8_t> badIndex = good;
    badIndex[tAt + 4 + 12] = 6; // index a of the second triangle = n
    // Each case spoils one value and leaves the rest valid, so a refusal is due to that value. The
    // overflow case picks n so that 12 * 0x15555556 = 2^32 + 8, which is 8 in 32 bits: a size
    // check done in 32 bits would let it through. The infinite value goes into z of the last
    // vertex, which a check of the first vertices alone would not reach.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version 99", Patched(good, 0, 99)},
        {"version 101", Patched(good, 0, 101)},
        {"n past the data", Patched(good, nAt, 1000)},
        {"12 n overflowing 32 bits", Patched(good, nAt, 0x15555556)},
        {"m past the data", Patched(good, mAt, 0xFFFFFFFF)},
        {"t past the data", Patched(good, tAt, 3)},
        {"an index not below n", badIndex},
        {"a vertex that is not a number", Patched(good, 8, 0x7FC00000)},
        {"an infinite vertex", Patched(good, 8 + 12 * 5 + 8, 0x7F800000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedMesh m(c.bytes);
        EXPECT_EQ(m.result, -1);
    }
    // Each shorter beginning of the file must be refused, from no bytes at all to one byte
    // missing, so a cut inside any field or between two of them is covered.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        LoadedMesh m(std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(cut)));
        EXPECT_EQ(m.result, -1) << "cut at " << cut;
    }
}

// Each triangle spans almost the whole mesh, so splitting a node hardly parts them and the number
// per node does not fall enough to end the splitting. Only the depth limit can then stop it.
TEST(CollisionGeometry, SliversAcrossAHugeMeshStopTheTreeAtItsDepthLimit) {
    CollisionWriter writer;
    for (int i = 0; i < 8; ++i) {
        const float z = float(i) * 0.01f;
        const uint16_t a = writer.AddVertex({-1e30f, -1e30f, z});
        const uint16_t b = writer.AddVertex({1e30f, -1e30f, z});
        // Next to 1e29 the small z is lost in rounding, so the third corners of all eight
        // triangles coincide.
        const uint16_t c = writer.AddVertex({-1e30f, 1e30f, z + 1e29f});
        writer.AddTriangle(a, b, c, 0x1);
    }
    LoadedMesh m(writer.Bytes());
    ASSERT_EQ(m.result, 0);
    int depth = 0;
    // Follows the first child at each level, so it measures one branch and not the deepest of the
    // tree.
    for (const TriangleTreeNode* node = &m.mesh.GetRoot(); !node->children.empty();
         node = node->children.front().get())
        ++depth;
    EXPECT_LE(depth, OctreeSplitRule::MaxDepth);
}

// Rays far from the triangles they meet, or grazing the surface, starting or ending at it: the
// mesh's walk passes over triangles out of the ray's reach, and this is where rounding moves a
// hit the most. Each answer must be the one that testing every triangle gives.
TEST(CollisionGeometry, FarGrazingRaysMeetWhatTestingEveryTriangleMeets) {
    // A fixed seed gives the same rays in each run, so a failing ray number can be repeated. It
    // must not be zero, since the shifts and exclusive ors would then yield zero for ever.
    uint32_t seed = 0x9E3779B9u;
    auto unit = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and
        // cannot round up to 1.
        return float(seed >> 8) * (1.0f / 16777216.0f);
    };
    // Where the terrain lies, its cells' size and the rays' length: large coordinates, and a
    // terrain of tiny cells met by rays from far away, whose rounding outgrows the triangles.
    struct Place {
        Vec3 offset;
        float cell, ray;
    };
    // In the last place a ray can start some 3000 away, where neighbouring floats are about
    // 0.00024 apart, a twelfth of a cell of 0.003.
    for (const Place& place :
         {Place{{3000, -2000, 500}, 1.5f, 40.0f}, Place{{-20000, 15000, -300}, 7.0f, 200.0f},
          Place{{0.5f, 0.25f, 0}, 0.003f, 3000.0f}}) {
        std::vector<Vec3> vertices;
        std::vector<CollisionGeometry::IndexedTriangle> triangles;
        constexpr uint32_t Side = 20;
        for (uint32_t r = 0; r <= Side; ++r)
            for (uint32_t c = 0; c <= Side; ++c)
                vertices.push_back({place.offset.x + float(c) * place.cell,
                                    place.offset.y + float(r) * place.cell,
                                    place.offset.z + place.cell * 2.0f * std::sin(float(c) * 0.7f) *
                                                         std::cos(float(r) * 0.5f)});
        for (uint32_t r = 0; r < Side; ++r)
            for (uint32_t c = 0; c < Side; ++c) {
                // The lower left corner of the cell, with Side + 1 vertices to a row. Cell (0, 0)
                // gives the triangles 0, 1, 22 and 0, 22, 21, which share the diagonal 0 to 22 and
                // both face up.
                const uint32_t a = r * (Side + 1) + c;
                triangles.push_back({a, a + 1, a + Side + 2, 0x1});
                triangles.push_back({a, a + Side + 2, a + Side + 1, 0x1});
            }
        CollisionGeometry mesh;
        ASSERT_TRUE(mesh.SetTriangles(vertices, triangles));
        mesh.Refresh();
        const std::vector<CollisionTriangle>& records = mesh.GetTriangles();
        int hits = 0;
        for (int i = 0; i < 3000; ++i) {
            // A point of a triangle, a direction almost along its plane, and a ray through the
            // point, or one that starts or ends near it.
            const CollisionTriangle& t = records[size_t(unit() * float(records.size() - 1))];
            // Scaling v by 1 - u keeps u + v at most 1, so the point stays within the triangle, up
            // to rounding.
            const float u = unit(), v = unit() * (1.0f - u);
            const Vec3 ab = collision::Sub(*t.vertexB, *t.vertexA);
            const Vec3 ac = collision::Sub(*t.vertexC, *t.vertexA);
            const Vec3 at = collision::Add(
                *t.vertexA, collision::Add(collision::Scale(ab, u), collision::Scale(ac, v)));
            const Vec3 n = collision::FaceNormal(*t.vertexA, *t.vertexB, *t.vertexC);
            // The tilt runs from -0.007 to 0.003, so about seven rays in ten go against the normal
            // and meet the front; the others come from behind.
            const float angle = unit() * 6.2831855f, tilt = (unit() - 0.7f) * 0.01f;
            Vec3 along = collision::Add(collision::Scale(ab, std::cos(angle)),
                                        collision::Scale(ac, std::sin(angle)));
            along = collision::Add(along, collision::Scale(n, tilt * collision::Length(along)));
            Vec3NormalizeFast(along);
            CollisionQuery query;
            // Two thirds of the rays place the point between -0.1 and 1.1 of the length, so some
            // start just past it or end just short of it and the misses are tested too.
            query.length = place.ray * (0.1f + unit());
            // A third of the rays end within rounding of the point, on either side of it.
            const float before = i % 3 == 0 ? query.length * (1.0f + (unit() - 0.5f) * 4e-7f)
                                            : query.length * (unit() * 1.2f - 0.1f);
            // Stepping back from the point along the direction makes the ray's line pass through
            // it, up to rounding.
            query.origin = collision::Sub(at, collision::Scale(along, before));
            query.direction = along;
            query.flags = unit() < 0.5f ? CollisionQuery::StopAtFirst : 0;
            query.stamp = CollisionQuery::NextStamp();
            Vec3 point;
            CollisionHit hit;
            const bool found = mesh.RayTest(query, point, hit, 0x1FFF);
            const LocalSegment segment{query.origin, query.direction, query.length,
                                       query.BothSides()};
            // The mesh's bounding sphere first, as every object's ray test.
            float nearest = CollisionQuery::NoLength;
            Vec3 everyPoint;
            bool everyFound = false;
            // Written as a negated comparison, so a distance that is not a number leads into the
            // loop instead of skipping it. Inside, SegmentTriangle stands left of the ||, because
            // on the right it would no longer be called after the first hit and nearest would stay
            // too large.
            if (!(mesh.radiusSquared <
                  collision::SegmentCentreDistanceSquared(query.origin, query.direction,
                                                          query.length, mesh.worldCentre)))
                for (const CollisionTriangle& each : records)
                    everyFound = SegmentTriangle(segment, each, nearest, everyPoint) || everyFound;
            ASSERT_EQ(found, everyFound) << "ray " << i;
            if (!found) continue;
            ++hits;
            // Compared exactly, without a tolerance: the walk may leave triangles out but must do
            // the same arithmetic on those it tests.
            EXPECT_EQ(collision::DistanceSquared(point, query.origin), nearest) << "ray " << i;
        }
        // From far away, rounding in the plane test sends most grazing rays past the terrain.
        EXPECT_GT(hits, 50);
    }
}

TEST(CollisionGeometry, FileAndMappedStreamsAnswerTheSameRays) {
    // Declared first and so destroyed last, after the meshes and the streams that read its file.
    TempDir dir;
    CollisionWriter writer;
    writer.AddGrid({-8, -8, 0}, 16, 16, 1.0f, 0x1,
                   [](uint32_t c, uint32_t r) { return float(c + r) * 0.25f; });
    const std::vector<uint8_t> bytes = writer.Bytes();
    const std::string path = dir.Write("grid.col", std::string(bytes.begin(), bytes.end()));
    std::unique_ptr<Stream> streams[2] = {
        std::make_unique<FileStream>(PooledString(path.c_str()), FileStream::ModeRead,
                                     PooledString("grid.col")),
        std::make_unique<MappedFileStream>(PooledString(path.c_str()))};
    CollisionGeometry meshes[2];
    for (int i = 0; i < 2; ++i) {
        streams[i]->Open();
        meshes[i].SetStream(streams[i].get());
        ASSERT_EQ(meshes[i].Load(), 0);
        meshes[i].Refresh();
    }
    // The grid covers -8 to 8 on both axes, so each ray comes down inside it. The two answers are
    // compared with each other, not with a computed height.
    for (float x = -7.5f; x < 8; x += 1.7f) {
        Vec3 p[2];
        CollisionHit h[2];
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(CastDown(meshes[i], {x, x * 0.5f, 50}, 100, p[i], h[i]));
        EXPECT_TRUE(Near(p[0], p[1]));
    }
    for (auto& s : streams) s->Close();
}

TEST(CollisionGeometry, AMovedMeshIsFoundAtItsNewPlaceInTheWorld) {
    LoadedMesh m(TwoFlags().Bytes());
    CollisionWorld world;
    world.AddObject(&m.mesh);
    world.RebuildTree();
    Vec3 point;
    CollisionHit hit;
    ASSERT_TRUE(world.RayCast({0.9f, 0.2f, 150}, {0, 0, -1}, 300, point, hit));
    EXPECT_TRUE(Near(point, {0.9f, 0.2f, 0}));
    EXPECT_EQ(hit.hitObject, &m.mesh);
    // The move takes effect in two steps: SetPosition sets the place and UpdateIfDirty applies it,
    // before the mesh is registered again.
    m.mesh.SetPosition({0, 0, 0.5f});
    m.mesh.UpdateIfDirty();
    m.mesh.isStatic = false;
    world.RemoveObject(&m.mesh);
    // Now dynamic, the mesh counts at once, without another RebuildTree.
    world.AddObject(&m.mesh);
    ASSERT_TRUE(world.RayCast({0.9f, 0.2f, 150}, {0, 0, -1}, 300, point, hit));
    EXPECT_TRUE(Near(point, {0.9f, 0.2f, 0.5f}));
}

TEST(CollisionGeometry, BoxesOverlapTheMeshThroughItsTriangles) {
    LoadedMesh m(TwoFlags().Bytes());
    // Boxes of side 1 reach 0.5 each way: the first spans -0.1 to 0.9 in height and crosses the
    // plane at 0, the second starts at 0.1 and stays clear.
    CollisionBody touching(CollisionBody::KindBox, 0x1, {0.7f, 0.3f, 0.4f}, {}, {1, 1, 1});
    CollisionBody above(CollisionBody::KindBox, 0x1, {0.7f, 0.3f, 0.6f}, {}, {1, 1, 1});
    const CollisionTriangle* contact = nullptr;
    EXPECT_TRUE(touching.OverlapWith(m.mesh, &contact, 0x1));
    // The contact points at the mesh's own record, not at a copy. The box also reaches over the
    // second triangle, but the filter 0x1 leaves that one out.
    EXPECT_EQ(contact, &m.mesh.GetTriangles()[0]);
    EXPECT_FALSE(above.OverlapWith(m.mesh, &contact, 0x1));
}

TEST(CollisionGeometry, AShapeInTheWorldOverlappingAMeshNeverMeetsItself) {
    LoadedMesh m(TwoFlags().Bytes());
    CollisionWorld world;
    CollisionBody probe(CollisionBody::KindBox, 0x1, {0.7f, 0.3f, 0.4f}, {}, {1, 1, 1});
    world.AddObject(&m.mesh);
    world.AddObject(&probe);
    world.RebuildTree();
    CollisionQuery query;
    query.shape = &probe;
    query.flags = CollisionQuery::WantContact;
    CollisionResult result;
    ASSERT_TRUE(world.OverlapTest(query, result));
    // The probe is registered as well and overlaps itself completely, so a second contact here
    // would be the probe.
    ASSERT_EQ(result.contacts.size(), 1u);
    EXPECT_EQ(result.contacts[0].object, &m.mesh);
    EXPECT_EQ(result.contacts[0].value, &m.mesh.GetTriangles()[0]);
}

TEST(CollisionGeometryCache, LoadsEachNameAnewAndReleasesOne) {
    TempDir dir;
    const std::vector<uint8_t> bytes = TwoFlags().Bytes();
    dir.Write("ground.col", std::string(bytes.begin(), bytes.end()));
    CollisionWriter old = TwoFlags();
    old.SetVersion(99);
    const std::vector<uint8_t> oldBytes = old.Bytes();
    dir.Write("old.col", std::string(oldBytes.begin(), oldBytes.end()));
    FileSystem::GetInstance()->MountDirectory(PooledString(dir.Path().c_str()), PooledString());
    CollisionGeometryCache* cache = CollisionGeometryCache::GetInstance();
    // The cache is one instance for the whole process; clearing it makes the counts below start
    // from zero.
    cache->Clear();
    CollisionGeometry* a = cache->Load(PooledString("ground.col"));
    CollisionGeometry* b = cache->Load(PooledString("ground.col"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Loading one name twice gives two separate meshes, so releasing a leaves b in place and the
    // count goes from 2 to 1.
    EXPECT_NE(a, b);
    EXPECT_EQ(cache->Load(PooledString("old.col")), nullptr);
    EXPECT_EQ(cache->Load(PooledString("missing.col")), nullptr);
    // The refused version and the missing file returned null and added nothing to the count.
    EXPECT_EQ(cache->GetCount(), 2u);
    cache->Release(a);
    EXPECT_EQ(cache->GetCount(), 1u);
    // The meshes go before the file system they were loaded through, and destroying that instance
    // drops the mounted directory for later tests.
    cache->Clear();
    FileSystem::DestroyInstance();
}

} // namespace
