// The collision world on one generated terrain of about 100,000 triangles with 500 boxes:
// downward rays with and without the per-prober cache, horizontal sweeps, box overlaps and the
// octree build, each beside Bullet's triangle-mesh world on the same triangles.
#include "bench/BulletGridMesh.h"
#include "bench/CollisionTerrain.h"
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

using terrain::Cells;
using terrain::CellSize;
using terrain::Extent;
using terrain::Height;
using terrain::Probe;
constexpr int BoxCount = 500;
constexpr float BoxSize = 3.0f;

struct Terrain {
    Terrain() {
        writer.AddGrid({0, 0, 0}, Cells, Cells, CellSize, 0x1, Height);
        bytes = writer.Bytes();
        for (int i = 0; i < BoxCount; ++i) {
            const Vec3 at = Probe(i * 7 + 3, 8.0f);
            boxes.push_back(std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x1, at, Quat{},
                                                            Vec3{BoxSize, BoxSize, BoxSize}));
        }
    }
    CollisionWriter writer;
    std::vector<uint8_t> bytes;
    std::vector<std::unique_ptr<CollisionBody>> boxes;
};

const Terrain& GetTerrain() {
    static const Terrain terrain;
    return terrain;
}

// The engine's world over the terrain.
struct EngineWorld {
    EngineWorld()
        : stream(GetTerrain().bytes.data(), uint32_t(GetTerrain().bytes.size()),
                 PooledString("terrain")) {
        stream.Open();
        mesh.SetStream(&stream);
        mesh.Load();
        mesh.Refresh();
        world.AddObject(&mesh);
        for (const auto& box : GetTerrain().boxes) world.AddObject(box.get());
        world.RebuildTree();
    }
    ~EngineWorld() { stream.Close(); }
    MemoryStream stream;
    CollisionGeometry mesh;
    CollisionWorld world;
};

// Bullet's world over the same triangles and boxes.
struct BulletWorld {
    BulletWorld()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration),
          boxShape(btVector3(BoxSize / 2, BoxSize / 2, BoxSize / 2)) {
        ground.setCollisionShape(grid.shape.get());
        world.addCollisionObject(&ground);
        for (const auto& box : GetTerrain().boxes) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&boxShape);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(box->position.x, box->position.y, box->position.z));
            object->setWorldTransform(t);
            world.addCollisionObject(object.get());
            boxes.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~BulletWorld() {
        for (auto& box : boxes) world.removeCollisionObject(box.get());
        world.removeCollisionObject(&ground);
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape boxShape;
    BulletGridMesh grid{Cells, CellSize, Height};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
};

// Probe rays: from 150 down through 300 units, or a character's ground probe from 10 down
// through 20 (short enough for the cache to start below the root).
struct RayShape {
    float top, length;
};
RayShape RayFor(int64_t shortProbe) {
    return shortProbe != 0 ? RayShape{10.0f, 20.0f} : RayShape{150.0f, 300.0f};
}

void Engine_RayDown(benchmark::State& state) {
    EngineWorld e;
    CollisionQueryCache cache;
    CollisionQuery query;
    const RayShape ray = RayFor(state.range(1));
    query.direction = {0, 0, -1};
    query.length = ray.length;
    if (state.range(0) != 0) query.cache = &cache;
    CollisionResult result;
    int i = 0, hits = 0;
    for (auto _ : state) {
        // A prober walking: each ray a little beside the last.
        const Vec3 at = Probe(i / 64, ray.top);
        query.origin = {at.x + float(i % 64) * 0.1f, at.y, ray.top};
        hits += e.world.SweepTest(query, result) ? 1 : 0;
        ++i;
    }
    state.counters["hit_share"] = double(hits) / double(i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Engine_RayDown)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"cached", "short"});

void Bullet_RayDown(benchmark::State& state) {
    BulletWorld b;
    const RayShape ray = RayFor(state.range(0));
    int i = 0;
    for (auto _ : state) {
        const Vec3 at = Probe(i / 64, ray.top);
        const btVector3 from(at.x + float(i % 64) * 0.1f, at.y, ray.top);
        const btVector3 to(from.x(), from.y(), ray.top - ray.length);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        b.world.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Bullet_RayDown)->Arg(0)->Arg(1)->ArgName("short");

void Engine_HorizontalSweep(benchmark::State& state) {
    EngineWorld e;
    CollisionQuery query;
    query.direction = {1, 0, 0};
    query.length = 40;
    CollisionResult result;
    int i = 0;
    for (auto _ : state) {
        query.origin = Probe(i++, 5.0f);
        benchmark::DoNotOptimize(e.world.SweepTest(query, result));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Engine_HorizontalSweep);

void Bullet_BoxSweep(benchmark::State& state) {
    BulletWorld b;
    btBoxShape probe(btVector3(0.5f, 0.5f, 0.5f));
    int i = 0;
    for (auto _ : state) {
        const Vec3 at = Probe(i++, 5.0f);
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(btVector3(at.x, at.y, at.z));
        to.setOrigin(btVector3(at.x + 40, at.y, at.z));
        btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
        b.world.convexSweepTest(&probe, from, to, callback);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Bullet_BoxSweep);

void Engine_BoxOverlap(benchmark::State& state) {
    EngineWorld e;
    CollisionBody probe(CollisionBody::KindBox, 0x1, {}, {}, {2, 2, 2});
    CollisionQuery query;
    query.shape = &probe;
    CollisionResult result;
    int i = 0;
    for (auto _ : state) {
        probe.SetPosition(Probe(i++, 4.0f));
        probe.UpdateIfDirty();
        benchmark::DoNotOptimize(e.world.OverlapTest(query, result));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Engine_BoxOverlap);

struct CountContacts : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++count;
        return 0;
    }
    int count = 0;
};

void Bullet_BoxContact(benchmark::State& state) {
    BulletWorld b;
    btBoxShape shape(btVector3(1, 1, 1));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    int i = 0;
    for (auto _ : state) {
        const Vec3 at = Probe(i++, 4.0f);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(at.x, at.y, at.z));
        probe.setWorldTransform(t);
        CountContacts callback;
        b.world.contactTest(&probe, callback);
        benchmark::DoNotOptimize(callback.count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Bullet_BoxContact);

void Engine_OctreeBuild(benchmark::State& state) {
    EngineWorld e;
    for (auto _ : state) {
        e.mesh.Refresh(); // the triangle tree
        e.world.RebuildTree();
    }
}
BENCHMARK(Engine_OctreeBuild)->Unit(benchmark::kMillisecond);

void Bullet_BvhBuild(benchmark::State& state) {
    BulletWorld b;
    for (auto _ : state) b.grid.Build();
}
BENCHMARK(Bullet_BvhBuild)->Unit(benchmark::kMillisecond);

} // namespace
