// Segments per second through the receivers' hit tests: the first receiver a shot meets, every
// receiver a melee sweep touches, and the part test of each receiver, over 10, 100 and 500
// receivers with no parts (the bounding sphere) or 10 capsule parts. Beside them Bullet's ray
// test and sphere sweep over a dynamic-tree broadphase of the same shapes.
#include "game/combat/DamageReceiver.h"
#include "tests/game/combat/PlacedNodes.h"
#include "world/Entity.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Lays out a crowd of receivers with a fixed set of segments, then times DamageReceiver's queries
// and Bullet's on the same layout. Crowd makes the receivers and segments, and BulletCrowd copies
// its centres into a collision world. The benchmarks take the receiver count and a 0 or 1 for
// parts, and step through the segments one per iteration, wrapping at the end. FindFirstHit and
// HitAllInSweep are static and get no crowd, so they work on the shared registry and a Crowd must
// be alive while they run.
constexpr float Spacing = 3.0f;
constexpr float PartRadius = 0.12f;
constexpr float PartLength = 0.5f;
constexpr float BodyRadius = 1.1f;
constexpr float SweepRadius = 0.4f;
constexpr int32_t PartsPerBody = 10;
constexpr int32_t Segments = 256;

// The part offsets of one body: two columns of five capsules, each along z.
Vec3 PartOffset(int32_t i) {
    // The column comes from i % 2 and the row from i / 2: part 7 is in row 3, at x = 0.25 and z =
    // -1.0 + 0.4 * 3 = 0.2. Rows are 0.4 apart and a part is 0.5 long, so neighbours in a column
    // overlap by 0.1.
    return {(i % 2 == 0 ? -0.25f : 0.25f), 0.0f, -1.0f + 0.4f * float(i / 2)};
}

// Receivers on a square grid in the x, y plane, all in the registry while the object lives.
class Crowd {
public:
    Crowd(int32_t count, bool withParts) {
        // The smallest square that holds them all: 10 receivers give a side of 4, 100 give 10 and
        // 500 give 23. The last rows may be partly or wholly empty.
        const int32_t side = int32_t(std::ceil(std::sqrt(float(count))));
        for (int32_t i = 0; i < count; ++i) {
            const Vec3 centre{float(i % side) * Spacing, float(i / side) * Spacing, 1.0f};
            owners.push_back(std::make_unique<Entity>());
            auto& r = *receivers.emplace_back(std::make_unique<DamageReceiver>());
            r.InitDamage(100.0f, 1, owners.back().get());
            // Set by hand because a receiver without parts skips UpdateBounds below and has only
            // this sphere to be hit.
            r.boundCentre = centre;
            r.boundRadius = BodyRadius;
            centres.push_back(centre);
            if (!withParts) continue;
            for (int32_t p = 0; p < PartsPerBody; ++p) {
                const Vec3 o = PartOffset(p);
                HitPart& part = r.parts.emplace_back();
                part.nodeA = nodes.At({centre.x + o.x, centre.y + o.y, centre.z + o.z});
                part.nodeB =
                    nodes.At({centre.x + o.x, centre.y + o.y, centre.z + o.z + PartLength});
                part.radius = PartRadius;
                // Stored beside the radius, so the two have to be changed together.
                part.radiusSquared = PartRadius * PartRadius;
                part.damageFactor = 1.0f;
            }
            r.UpdateBounds();
        }
        extent = float(side) * Spacing;
        // Shots across the grid at body height, in a fan of directions.
        for (int32_t s = 0; s < Segments; ++s) {
            // Start rows advance by 0.37 * 3 = 1.11 and wrap at the grid's edge: with 10 receivers
            // the extent is 12, so segment 11 starts at 12.21 - 12 = 0.21.
            const float y = std::fmod(float(s) * 0.37f * Spacing, extent);
            // Runs from -0.15 to 0.15. The start is raised by it and the end lowered, so a segment
            // passes body height halfway along.
            const float tilt = float(s % 7 - 3) * 0.05f;
            starts.push_back({-2.0f, y, 1.0f + tilt});
            // Ends two units beyond the grid, as the start lies two before it, and drifts by -2 to
            // 2 in y. The cycles of 7 and 5 give 35 different directions.
            ends.push_back({extent + 2.0f, y + float(s % 5 - 2), 1.0f - tilt});
        }
    }
    // This body runs before the members are destroyed, so the shared registry is already empty
    // when the receivers, nodes and owners go.
    ~Crowd() { DamageReceiver::receivers.ClearAll(); }

    std::vector<Vec3> starts, ends, centres;
    std::vector<std::unique_ptr<DamageReceiver>> receivers;
    float extent = 0.0f;

private:
    PlacedNodes nodes;
    std::vector<std::unique_ptr<Entity>> owners;
};

void FindFirstHit(benchmark::State& state) {
    Crowd crowd(int32_t(state.range(0)), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        Vec3 point;
        Quat rotation;
        int32_t mask = 0;
        benchmark::DoNotOptimize(DamageReceiver::FindFirstHit(crowd.starts[i], crowd.ends[i], point,
                                                              rotation, mask, nullptr, -1));
        // Moves on to the next segment, so the time is an average over hits and misses instead of
        // the cost of one lucky shot.
        i = (i + 1) % crowd.starts.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(FindFirstHit)->ArgsProduct({{10, 100, 500}, {0, 1}});

void HitAllInSweep(benchmark::State& state) {
    Crowd crowd(int32_t(state.range(0)), state.range(1) != 0);
    size_t i = 0;
    int64_t hits = 0;
    // Made once outside the loop, so only calling it is timed, not building it.
    const DamageReceiver::SweepHit count = [&](Entity*, const Vec3&, const Quat&) { ++hits; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(DamageReceiver::HitAllInSweep(crowd.starts[i], crowd.ends[i],
                                                               SweepRadius, nullptr, -1, count));
        i = (i + 1) % crowd.starts.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(HitAllInSweep)->ArgsProduct({{10, 100, 500}, {0, 1}});

// One segment through every receiver's part test.
void FindHitPart(benchmark::State& state) {
    Crowd crowd(int32_t(state.range(0)), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        for (const auto& r : crowd.receivers) {
            // Filled again for each receiver, so nothing a call does to the array can reach the
            // next one.
            Vec3 segment[2] = {crowd.starts[i], crowd.ends[i]};
            Vec3 point;
            benchmark::DoNotOptimize(r->FindHitPart(segment, point));
        }
        i = (i + 1) % crowd.starts.size();
    }
    // An item is one segment against the whole crowd, so at 500 receivers it stands for 500 part
    // tests.
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(FindHitPart)->ArgsProduct({{10, 100, 500}, {0, 1}});

// The same bodies in Bullet: a sphere of the bounding radius, or a compound of ten capsules.
class BulletCrowd {
public:
    BulletCrowd(const Crowd& crowd, bool withParts)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration),
          sphere(BodyRadius), capsule(PartRadius, PartLength) {
        if (withParts) {
            for (int32_t p = 0; p < PartsPerBody; ++p) {
                const Vec3 o = PartOffset(p);
                btTransform t;
                t.setIdentity();
                // A Bullet capsule is centred on its origin, while a HitPart runs from nodeA to
                // nodeB, hence the half length: part 0 spans -1.0 to -0.5 and is centred at -0.75.
                t.setOrigin(btVector3(o.x, o.y, o.z + PartLength * 0.5f));
                // The children all refer to the one capsule member; the compound doesn't own it.
                body.addChildShape(t, &capsule);
            }
        }
        for (const Vec3& c : crowd.centres) {
            auto& object = *objects.emplace_back(std::make_unique<btCollisionObject>());
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(c.x, c.y, c.z));
            object.setWorldTransform(t);
            object.setCollisionShape(withParts ? static_cast<btCollisionShape*>(&body) : &sphere);
            world.addCollisionObject(&object);
        }
        world.updateAabbs();
    }
    ~BulletCrowd() {
        // The world keeps plain pointers, and objects is declared after it and so destroyed first.
        // Without this the world's destructor would visit freed objects.
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    // Has to follow the configuration, dispatcher and broadphase, whose addresses it is given and
    // still uses while being destroyed.
    btCollisionWorld world;
    btSphereShape sphere;
    btCapsuleShapeZ capsule;
    btCompoundShape body;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

void BulletRayTest(benchmark::State& state) {
    // Built without parts in both cases, since only its centres and segments are used here.
    Crowd crowd(int32_t(state.range(0)), false);
    BulletCrowd bullet(crowd, state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        // The callback keeps the closest fraction found so far, so reusing one would let an
        // earlier ray's hit hide those of the next.
        btCollisionWorld::ClosestRayResultCallback callback(Bt(crowd.starts[i]), Bt(crowd.ends[i]));
        bullet.world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
        benchmark::DoNotOptimize(callback.m_collisionObject);
        i = (i + 1) % crowd.starts.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BulletRayTest)->ArgsProduct({{10, 100, 500}, {0, 1}});

// Every body the swept sphere touches, as a melee sweep wants them.
struct AllSweepHits : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        ++hits;
        // m_closestHitFraction is left as it was. Lowering it to this hit would make Bullet drop
        // whatever lies further along the sweep.
        return result.m_hitFraction;
    }
    int64_t hits = 0;
};

void BulletSphereSweep(benchmark::State& state) {
    Crowd crowd(int32_t(state.range(0)), false);
    BulletCrowd bullet(crowd, state.range(1) != 0);
    btSphereShape probe(SweepRadius);
    size_t i = 0;
    for (auto _ : state) {
        btTransform from, to;
        // A btTransform starts uninitialised. With identity rotation at both ends the probe only
        // moves and doesn't turn.
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(Bt(crowd.starts[i]));
        to.setOrigin(Bt(crowd.ends[i]));
        AllSweepHits callback;
        bullet.world.convexSweepTest(&probe, from, to, callback);
        benchmark::DoNotOptimize(callback.hits);
        i = (i + 1) % crowd.starts.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BulletSphereSweep)->ArgsProduct({{10, 100, 500}, {0, 1}});

} // namespace
