// The projectile pool's logic step with 50 live projectiles of every kind (tracers, straight,
// arcing and homing shots) among 100 damage receivers over a 10,000-triangle mesh of the real
// collision world, beside 50 Bullet ray tests on a triangle-mesh shape of the same mesh: about
// what one step's flights ask of the geometry. Shots that finish are fired again, so every step
// flies 50.
#include "engine/core/MemoryStream.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/projectileDef.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"
#include "tools/lib/CollisionWriter.h"
#include "world/Entity.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t Cells = 71; // 2 x 71 x 71 = 10,082 triangles
constexpr float CellSize = 4.0f;
constexpr float Extent = Cells * CellSize;
constexpr int ReceiverCount = 100;
constexpr int ShotCount = ProjectilePool::RecordCount;
constexpr int32_t StepMs = 40;

float Height(uint32_t c, uint32_t r) {
    return 3.0f * std::sin(float(c) * 0.21f) * std::cos(float(r) * 0.17f);
}

// Point i of a deterministic spread over the mesh, at height z.
Vec3 Spread(int i, float z) {
    const float u = std::fmod(float(i) * 0.618034f, 1.0f),
                v = std::fmod(float(i) * 0.414214f, 1.0f);
    return {(u * 0.8f + 0.1f) * Extent, (v * 0.8f + 0.1f) * Extent, z};
}

struct Mesh {
    Mesh() {
        writer.AddGrid({0, 0, 0}, Cells, Cells, CellSize, 0x1, Height);
        bytes = writer.Bytes();
    }
    CollisionWriter writer;
    std::vector<uint8_t> bytes;
};

const Mesh& GetMesh() {
    static const Mesh mesh;
    return mesh;
}

// The engine's level: the mesh, the receivers, a shooter and one definition of each kind.
struct Level {
    Level()
        : stream(GetMesh().bytes.data(), uint32_t(GetMesh().bytes.size()), PooledString("mesh")) {
        stream.Open();
        mesh.SetStream(&stream);
        mesh.Load();
        mesh.Refresh();
        world.AddObject(&mesh);
        world.RebuildTree();
        for (int i = 0; i < ReceiverCount; ++i) {
            owners.push_back(std::make_unique<Entity>());
            auto& r = *receivers.emplace_back(std::make_unique<DamageReceiver>());
            r.InitDamage(1e9f, 1, owners.back().get());
            r.boundCentre = Spread(i * 3 + 1, 5.0f);
            r.boundRadius = 1.0f;
        }
        shooter.SetOwner(&shooterEntity);
        for (auto& d : definitions) {
            d.damage = std::make_unique<Damage>();
            d.travelDistance = 120.0f;
            d.initialSpeed = d.maxSpeed = 60.0f;
        }
        definitions[0].projectileType = Projectile::TracerType;
        definitions[1].projectileType = Projectile::StraightType;
        definitions[2].projectileType = Projectile::ArcType;
        definitions[2].gravity = 10.0f;
        definitions[3].projectileType = Projectile::ArcType;
        definitions[3].homing = 2; // homing without a target: the arc from where it is
        definitions[3].gravity = 10.0f;
    }
    ~Level() {
        pool.ClearAll();
        DamageReceiver::receivers.ClearAll();
        stream.Close();
    }
    // Every free record flies again, of the kind its index gives.
    void Refill() {
        for (int i = 0; i < ShotCount; ++i) {
            if (!pool.GetRecord(i).IsFree()) continue;
            const Vec3 from = Spread(i + fired, 6.0f);
            const float a = float(fired) * 0.7f;
            const Vec3 direction{std::cos(a) * 0.98f, std::sin(a) * 0.98f, -0.2f};
            pool.Fire(&shooter, &definitions[size_t(i % 4)], from, direction, {}, nullptr, nullptr,
                      nullptr);
            ++fired;
        }
    }

    MemoryStream stream;
    CollisionGeometry mesh;
    CollisionWorld world;
    std::vector<std::unique_ptr<Entity>> owners;
    std::vector<std::unique_ptr<DamageReceiver>> receivers;
    Entity shooterEntity;
    WeaponHandler shooter;
    projectileDef definitions[4];
    ProjectilePool pool;
    int fired = 0;
};

void Engine_PoolUpdate(benchmark::State& state) {
    Level level;
    level.Refill();
    for (auto _ : state) {
        level.pool.Update(StepMs);
        level.Refill();
        benchmark::DoNotOptimize(level.pool.GetLiveCount());
    }
    state.counters["shots_fired"] = double(level.fired);
}
BENCHMARK(Engine_PoolUpdate)->Unit(benchmark::kMillisecond);

// Bullet's world over the same triangles.
struct BulletMesh {
    BulletMesh() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        for (uint32_t r = 0; r <= Cells; ++r)
            for (uint32_t c = 0; c <= Cells; ++c)
                vertices.insert(vertices.end(),
                                {float(c) * CellSize, float(r) * CellSize, Height(c, r)});
        auto at = [](uint32_t c, uint32_t r) { return int(r * (Cells + 1) + c); };
        for (uint32_t r = 0; r < Cells; ++r)
            for (uint32_t c = 0; c < Cells; ++c)
                indices.insert(indices.end(), {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r),
                                               at(c + 1, r + 1), at(c, r + 1)});
        array = std::make_unique<btTriangleIndexVertexArray>(
            int(indices.size() / 3), indices.data(), int(3 * sizeof(int)), int(vertices.size() / 3),
            vertices.data(), int(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        ground.setCollisionShape(shape.get());
        world.addCollisionObject(&ground);
        world.updateAabbs();
    }
    ~BulletMesh() { world.removeCollisionObject(&ground); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject ground;
};

// 50 rays of one step's flight (2.4 units, a 60 units/s shot in 40 ms) per iteration.
void Bullet_FiftyRayTests(benchmark::State& state) {
    BulletMesh b;
    int step = 0, hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < ShotCount; ++i) {
            const Vec3 at = Spread(i + step, 6.0f);
            const float a = float(i + step) * 0.7f;
            const btVector3 from(at.x, at.y, at.z);
            const btVector3 to(at.x + std::cos(a) * 2.35f, at.y + std::sin(a) * 2.35f,
                               at.z - 0.48f);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            b.world.rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
        ++step;
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(Bullet_FiftyRayTests)->Unit(benchmark::kMillisecond);

} // namespace
