// The collision world beside Bullet's triangle-mesh world on the same triangles: bare generated
// terrain of about 1,000, 10,000 and 100,000 triangles, and the largest with 500 boxes. Downward
// rays (with and without the per-prober cache, long or as a character's short ground probe),
// horizontal rays (Bullet's ray test, the same question) and box overlaps (Bullet's contact
// test), each timed against its peer in one benchmark that reports the ratio; and the octree
// build beside Bullet's tree build.
#include "bench/BulletGridMesh.h"
#include "bench/CollisionTerrain.h"
#include "bench/PeerRatio.h"
#include "engine/core/MemoryStream.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"
#include "tools/lib/CollisionWriter.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using terrain::CellSize;
using terrain::Height;
using terrain::ProbeOver;
// This is the full edge length: the engine's box body takes it whole, while Bullet's box shape
// takes half extents and so gets 1.5.
constexpr float BoxSize = 3.0f;
// Terrain sizes: 2 x cells x cells triangles.
constexpr int64_t SmallCells = 22;  // 968 triangles
constexpr int64_t MiddleCells = 71; // 10,082
constexpr int64_t LargeCells = int64_t(terrain::Cells);
constexpr int64_t PopulatedBoxes = 500;

// The engine's world: the terrain read back from its collision file, and the boxes.
struct EngineWorld {
    // The order of steps matters. The stream is made from the address and size of bytes, so the
    // file must be complete first; the mesh is loaded from the open stream and refreshed before it
    // joins the world; and the tree is rebuilt once, after the last object has been added.
    EngineWorld(uint32_t cells, int boxCount) : extent(float(cells) * CellSize) {
        CollisionWriter writer;
        writer.AddGrid({0, 0, 0}, cells, cells, CellSize, 0x1, Height);
        bytes = writer.Bytes();
        stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                PooledString("terrain"));
        stream->Open();
        mesh.SetStream(stream.get());
        mesh.Load();
        mesh.Refresh();
        world.AddObject(&mesh);
        // Box i stands on probe point 7i + 3, so 500 boxes use points 3, 10 and so on up to 3,496.
        // Centred at 8 with an edge of 3, a box spans 6.5 to 9.5 and clears the terrain, whose
        // height stays within 6 of zero.
        for (int i = 0; i < boxCount; ++i) {
            boxes.push_back(std::make_unique<CollisionBody>(
                CollisionBody::KindBox, 0x1, ProbeOver(i * 7 + 3, 8.0f, extent), Quat{},
                Vec3{BoxSize, BoxSize, BoxSize}));
            // The world gets a plain pointer. Each body has its own allocation, so its address
            // holds when the vector grows.
            world.AddObject(boxes.back().get());
        }
        world.RebuildTree();
    }
    ~EngineWorld() { stream->Close(); }
    float extent;
    std::vector<uint8_t> bytes;
    std::unique_ptr<MemoryStream> stream;
    CollisionGeometry mesh;
    std::vector<std::unique_ptr<CollisionBody>> boxes;
    // Declared last and so destroyed first, while the mesh and the boxes it was given still exist.
    CollisionWorld world;
};

// Bullet's world over the same triangles and boxes.
struct BulletWorld {
    // The cell count is recovered from the extent, for example 88 / 4 = 22; rounding keeps a
    // quotient just under a whole number from losing a cell. Positions are taken from the engine's
    // boxes, so both worlds hold the same scene.
    explicit BulletWorld(const EngineWorld& e)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration),
          boxShape(btVector3(BoxSize / 2, BoxSize / 2, BoxSize / 2)),
          grid(uint32_t(std::lround(e.extent / CellSize)), CellSize, Height) {
        ground.setCollisionShape(grid.shape.get());
        world.addCollisionObject(&ground);
        for (const auto& box : e.boxes) {
            auto object = std::make_unique<btCollisionObject>();
            // All box objects share one shape, which has to outlive them.
            object->setCollisionShape(&boxShape);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(box->position.x, box->position.y, box->position.z));
            // The transform is set before the object is added because Bullet computes the object's
            // bounds from it on adding.
            object->setWorldTransform(t);
            world.addCollisionObject(object.get());
            boxes.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    // The boxes and the ground are declared after the world and so are destroyed before it.
    // Bullet's world destructor still visits the objects it holds, so they are taken out here
    // first.
    ~BulletWorld() {
        for (auto& box : boxes) world.removeCollisionObject(box.get());
        world.removeCollisionObject(&ground);
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape boxShape;
    BulletGridMesh grid;
    btCollisionObject ground;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
};

// Both worlds of one benchmark's arguments: terrain cells, then boxes.
struct Worlds {
    explicit Worlds(const benchmark::State& state)
        : engine(uint32_t(state.range(0)), int(state.range(1))), bullet(engine) {}
    // Must stay declared before bullet, whose constructor reads this world's extent and boxes.
    EngineWorld engine;
    BulletWorld bullet;
};

// Questions go round this many precomputed probe points, so that neither side's time includes
// making them.
constexpr int64_t ProbeCount = 4096;

// Calls make with 0 to 4,095 in order. Callers wrap their running index with i % ProbeCount, so
// question 4,096 uses point 0 again.
template <class Make>
std::vector<Vec3> Probes(Make make) {
    std::vector<Vec3> probes;
    for (int64_t i = 0; i < ProbeCount; ++i) probes.push_back(make(i));
    return probes;
}

// The fraction is passed to DoNotOptimize so that the compiler can't drop the query, as the
// callers ignore the returned value.
bool BulletRay(BulletWorld& b, const btVector3& from, const btVector3& to) {
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    b.world.rayTest(from, to, callback);
    benchmark::DoNotOptimize(callback.m_closestHitFraction);
    return callback.hasHit();
}

// Probe rays: from 150 down through 300 units, or a character's ground probe from 10 down
// through 20 (short enough for the cache to start below the root).
struct RayShape {
    float top, length;
};
// Both shapes are centred on height zero: 150 to -150, and 10 to -10. Even the short one starts
// above the box tops at 9.5 and ends below the lowest ground at -6.
RayShape RayFor(int64_t shortProbe) {
    return shortProbe != 0 ? RayShape{10.0f, 20.0f} : RayShape{150.0f, 300.0f};
}

void BM_RayDown(benchmark::State& state) {
    Worlds w(state);
    // Lives outside the timed calls, so what one ray leaves in it can serve the next.
    CollisionQueryCache cache;
    CollisionQuery query;
    const RayShape ray = RayFor(state.range(3));
    query.direction = {0, 0, -1};
    query.length = ray.length;
    if (state.range(2) != 0) query.cache = &cache;
    CollisionResult result;
    int64_t hits = 0;
    // A prober walking: each ray a little beside the last.
    const std::vector<Vec3> origins = Probes([&](int64_t i) {
        // The 4,096 origins form 64 walks of 64 rays, 0.1 apart along x. Index 130, for instance,
        // is walk 2, step 2: probe point 2 moved by 0.2.
        const Vec3 at = ProbeOver(i / 64, ray.top, w.engine.extent);
        return Vec3{at.x + float(i % 64) * 0.1f, at.y, ray.top};
    });
    peer_ratio::Measure(
        state,
        [&](int64_t i) {
            query.origin = origins[size_t(i % ProbeCount)];
            hits += w.engine.world.SweepTest(query, result) ? 1 : 0;
        },
        [&](int64_t i) {
            const Vec3& o = origins[size_t(i % ProbeCount)];
            BulletRay(w.bullet, btVector3(o.x, o.y, o.z),
                      btVector3(o.x, o.y, ray.top - ray.length));
        });
    // Only the engine's hits are counted, so the divisor is its number of queries: Batch for each
    // iteration.
    state.counters["hit_share"] = double(hits) / double(state.iterations() * peer_ratio::Batch);
}
BENCHMARK(BM_RayDown)
    ->ArgNames({"cells", "boxes", "cached", "short"})
    ->ArgsProduct({{SmallCells, MiddleCells, LargeCells}, {0}, {0, 1}, {0, 1}})
    ->ArgsProduct({{LargeCells}, {PopulatedBoxes}, {0, 1}, {0, 1}});

// At height 5 the rays run below the terrain's crests, which reach up to 6, but also below the
// boxes, which begin at 6.5. The populated run therefore adds objects to the world without adding
// box hits.
void BM_HorizontalRay(benchmark::State& state) {
    Worlds w(state);
    CollisionQuery query;
    constexpr float Length = 40.0f;
    query.direction = {1, 0, 0};
    query.length = Length;
    CollisionResult result;
    int64_t hits = 0;
    const std::vector<Vec3> origins =
        Probes([&](int64_t i) { return ProbeOver(i, 5.0f, w.engine.extent); });
    peer_ratio::Measure(
        state,
        [&](int64_t i) {
            query.origin = origins[size_t(i % ProbeCount)];
            hits += w.engine.world.SweepTest(query, result) ? 1 : 0;
        },
        [&](int64_t i) {
            const Vec3& o = origins[size_t(i % ProbeCount)];
            BulletRay(w.bullet, btVector3(o.x, o.y, o.z), btVector3(o.x + Length, o.y, o.z));
        });
    state.counters["hit_share"] = double(hits) / double(state.iterations() * peer_ratio::Batch);
}
BENCHMARK(BM_HorizontalRay)
    ->ArgNames({"cells", "boxes"})
    ->Args({SmallCells, 0})
    ->Args({MiddleCells, 0})
    ->Args({LargeCells, 0})
    ->Args({LargeCells, PopulatedBoxes});

// Counts contact points, not objects: one touching pair can report several.
struct CountContacts : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++count;
        return 0;
    }
    int count = 0;
};

void BM_BoxOverlap(benchmark::State& state) {
    Worlds w(state);
    // An edge of 2 here matches the half extents of 1 given to Bullet's shape below.
    CollisionBody probe(CollisionBody::KindBox, 0x1, {}, {}, {2, 2, 2});
    CollisionQuery query;
    query.shape = &probe;
    CollisionResult result;
    btBoxShape shape(btVector3(1, 1, 1));
    btCollisionObject peerProbe;
    peerProbe.setCollisionShape(&shape);
    int64_t hits = 0;
    const std::vector<Vec3> centres =
        Probes([&](int64_t i) { return ProbeOver(i, 4.0f, w.engine.extent); });
    peer_ratio::Measure(
        state,
        [&](int64_t i) {
            // The query holds a pointer to the probe, so moving the body moves the question. The
            // update belongs to the timed work, as does setting the transform on Bullet's side.
            probe.SetPosition(centres[size_t(i % ProbeCount)]);
            probe.UpdateIfDirty();
            hits += w.engine.world.OverlapTest(query, result) ? 1 : 0;
        },
        [&](int64_t i) {
            const Vec3& at = centres[size_t(i % ProbeCount)];
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(at.x, at.y, at.z));
            peerProbe.setWorldTransform(t);
            CountContacts callback;
            w.bullet.world.contactTest(&peerProbe, callback);
            benchmark::DoNotOptimize(callback.count);
        });
    state.counters["hit_share"] = double(hits) / double(state.iterations() * peer_ratio::Batch);
}
BENCHMARK(BM_BoxOverlap)
    ->ArgNames({"cells", "boxes"})
    ->Args({SmallCells, 0})
    ->Args({MiddleCells, 0})
    ->Args({LargeCells, 0})
    ->Args({LargeCells, PopulatedBoxes});

// Setting up the world is not timed. Each iteration repeats the constructor's last steps in the
// same order, mesh before world, and the world's tree covers the 500 boxes as well as the terrain.
void Engine_OctreeBuild(benchmark::State& state) {
    EngineWorld e{uint32_t(LargeCells), int(PopulatedBoxes)};
    for (auto _ : state) {
        e.mesh.Refresh(); // the triangle tree
        e.world.RebuildTree();
    }
}
BENCHMARK(Engine_OctreeBuild)->Unit(benchmark::kMillisecond);

// Builds over the terrain triangles alone, without boxes; the grid itself is made before timing
// starts.
void Bullet_BvhBuild(benchmark::State& state) {
    BulletGridMesh grid(uint32_t(LargeCells), CellSize, Height);
    for (auto _ : state) grid.Build();
}
BENCHMARK(Bullet_BvhBuild)->Unit(benchmark::kMillisecond);

} // namespace
