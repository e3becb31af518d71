// Thousands of seeded random rays, sweeps and box overlaps over a mixed world (a turned and an
// unturned terrain mesh, a soup of triangles with slivers and mixed flags, loose triangles, static
// and moving boxes): every answer, bit for bit, folded into one digest. The digest was taken from
// the straightforward walk (every leaf triangle tested in full, vertices transformed one by one);
// the faster walks must give the same answers, ties and first contacts included.
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A small generator of our own, so that the engine's shared random sequence stays untouched.
struct Seeded {
    // Must not be 0: shifting and xoring zero gives zero for ever. The fixed start makes each run
    // draw the same sequence.
    uint32_t state = 0x2545F491u;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Keeps the upper 24 bits, which a float holds exactly, so the result is in [0, 1) and is not
    // rounded up to 1.
    float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    // Often a whole or half unit, so that rays meet shared edges and corners exactly.
    float Coordinate(float a, float b) {
        // Two numbers are drawn whatever the branch, so the sequence does not depend on the
        // rounding. About a quarter of the values become whole, a quarter go to the nearest half
        // (1.3 becomes 1.5), and the rest stay.
        const float v = Range(a, b);
        switch (Next() % 4) {
        case 0:
            return std::round(v);
        case 1:
            return std::round(v * 2.0f) * 0.5f;
        default:
            return v;
        }
    }
};

// The axis may have any length but zero, since the sine is divided by it; the callers here keep z
// away from 0.
Quat TurnedAbout(Vec3 axis, float angle) {
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float s = std::sin(angle * 0.5f) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

// Grid terrain of columns x rows unit cells from origin, two triangles a cell.
void AddGrid(std::vector<Vec3>& vertices,
             std::vector<CollisionGeometry::IndexedTriangle>& triangles, int columns, int rows,
             float cell, uint32_t flags) {
    const uint32_t first = uint32_t(vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            vertices.push_back({float(c) * cell, float(r) * cell,
                                1.5f * std::sin(float(c) * 0.4f) * std::cos(float(r) * 0.3f)});
    // A row holds one vertex more than it has cells: with 40 columns, at(2, 1) is first + 43.
    auto at = [&](int c, int r) { return first + uint32_t(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Both triangles run counter-clockwise seen from above, so they face up before the
            // mesh is turned, and they share the cell's diagonal.
            triangles.push_back({at(c, r), at(c + 1, r), at(c + 1, r + 1), flags});
            triangles.push_back({at(c, r), at(c + 1, r + 1), at(c, r + 1), flags});
        }
    }
}

// An FNV-1a hash of 64 bits. The value is multiplied after each byte, so the order of the answers
// counts as much as the answers themselves.
class Digest {
public:
    void Add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            value ^= (v >> (8 * i)) & 0xFF;
            value *= 0x100000001B3ull;
        }
    }
    // The bits, not the value: -0 and +0, or a difference in the last place, change the digest.
    void Add(float f) { Add(std::bit_cast<uint32_t>(f)); }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value = 0xCBF29CE484222325ull;
};

// Builds the mixed scene and runs the queries over it. One generator feeds the constructor and
// then each query method, so a draw added, dropped or moved anywhere changes everything after it.
// Objects and triangles go into a digest as indices, never as addresses, which could differ
// between runs.
class CrossCheckWorld {
public:
    CrossCheckWorld() {
        std::vector<Vec3> vertices;
        std::vector<CollisionGeometry::IndexedTriangle> triangles;
        AddGrid(vertices, triangles, 40, 30, 1.0f, 0x1);
        AddMesh(vertices, triangles, {-20, -15, 0}, Quat{});
        vertices.clear();
        triangles.clear();
        AddGrid(vertices, triangles, 24, 24, 1.5f, 0x1 | 0x2);
        AddMesh(vertices, triangles, {30, 4, 2}, TurnedAbout({0, 0, 1}, 0.7f));
        vertices.clear();
        triangles.clear();
        // A soup over the first terrain: tilted, vertical, back-facing and sliver triangles.
        for (int i = 0; i < 300; ++i) {
            const uint32_t first = uint32_t(vertices.size());
            const Vec3 a{random.Coordinate(-18, 18), random.Coordinate(-13, 13),
                         random.Coordinate(-1, 6)};
            const float reach = (i % 5 == 0) ? 6.0f : 1.5f;
            Vec3 b{a.x + random.Range(-reach, reach), a.y + random.Range(-reach, reach),
                   a.z + random.Range(-reach, reach)};
            Vec3 c{a.x + random.Range(-reach, reach), a.y + random.Range(-reach, reach),
                   a.z + random.Range(-reach, reach)};
            // c falls 1e-4 beside the middle of a and b, which leaves a triangle of almost no
            // area.
            if (i % 7 == 0)
                c = {(a.x + b.x) * 0.5f + 1e-4f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
            // Comes last, so for i = 0 or 77, where both rules hold, the wall piece wins over the
            // sliver.
            if (i % 11 == 0) c = {a.x, a.y, a.z + 2.0f}; // a vertical wall piece
            vertices.insert(vertices.end(), {a, b, c});
            // 0x4000 shares no bit with the queries' usual filter of 0x1FFF; the sweeps ask for it
            // by itself every seventh time.
            const uint32_t flags = i % 3 == 0 ? 0x2u : i % 3 == 1 ? 0x1u : 0x4000u;
            triangles.push_back({first, first + 1, first + 2, flags});
        }
        AddMesh(vertices, triangles, {}, Quat{});
        // A mesh tilted on every axis.
        vertices.clear();
        triangles.clear();
        AddGrid(vertices, triangles, 10, 10, 1.0f, 0x1);
        AddMesh(vertices, triangles, {-5, 20, 3}, TurnedAbout({0.3f, -0.5f, 0.8f}, 2.1f));
        for (int i = 0; i < 40; ++i) {
            // Within braces the draws run left to right, but the order in which a call's arguments
            // are evaluated is left to the compiler, so the triangles themselves can differ from
            // one compiler to another.
            world.AddTriangle({random.Coordinate(-20, 40), random.Coordinate(-15, 30), 4.0f},
                              {random.Coordinate(-20, 40), random.Coordinate(-15, 30), 4.5f},
                              {random.Coordinate(-20, 40), random.Coordinate(-15, 30), 3.5f},
                              i % 2 ? 0x1u : 0x2u);
        }
        for (int i = 0; i < 60; ++i) {
            const Vec3 at{random.Coordinate(-20, 40), random.Coordinate(-15, 30),
                          random.Range(-1, 5)};
            // Each third box stays unturned; for the others z is at least 0.1, so the axis has a
            // length.
            const Quat turn =
                i % 3 == 0
                    ? Quat{}
                    : TurnedAbout({random.Range(-1, 1), random.Range(-1, 1), random.Range(0.1f, 1)},
                                  random.Range(0, 6.2f));
            const Vec3 size{random.Range(0.3f, 3), random.Range(0.3f, 3), random.Range(0.3f, 4)};
            boxes.push_back(
                std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x1, at, turn, size));
            world.AddObject(boxes.back().get());
        }
        world.RebuildTree();
        for (size_t i = 0; i < boxes.size(); i += 4) boxes[i]->MakeDynamic();
        // The loose triangles' mesh and everything else, in the order they were registered.
        objects = world.GetRegisteredObjects();
    }

    uint32_t ObjectIndex(const CollisionObject* o) const {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == o) return uint32_t(i);
        return 0xFFFFFFFFu;
    }
    uint32_t TriangleIndex(const CollisionObject* o, const CollisionTriangle* t) const {
        if (o == nullptr || t == nullptr) return 0xFFFFFFFFu;
        // The world holds only meshes and boxes, so whatever is not a mesh can be cast to a body.
        if (o->typeBits == CollisionObject::TypeMesh) {
            const auto& list = static_cast<const CollisionGeometry*>(o)->GetTriangles();
            return uint32_t(t - list.data());
        }
        const auto& list = *static_cast<const CollisionBody*>(o)->triangles;
        return uint32_t(t - list.data());
    }

    void AddSweep(Digest& digest, bool found, const CollisionResult& result) const {
        digest.Add(uint32_t(found));
        // Goes in even for a miss. The other fields do not, because the result is reused and may
        // still hold an earlier hit.
        digest.Add(result.distanceSquared);
        if (!found) return;
        digest.Add(ObjectIndex(result.nearestObject));
        digest.Add(result.point);
        digest.Add(TriangleIndex(result.nearestHit.hitObject, result.nearestHit.sourceTriangle));
        digest.Add(result.nearestHit.normal);
        digest.Add(result.nearestHit.worldA);
        digest.Add(result.nearestHit.worldB);
        digest.Add(result.nearestHit.worldC);
    }
    void AddOverlap(Digest& digest, bool found, const CollisionResult& result) const {
        digest.Add(uint32_t(found));
        // The count comes first and the contacts follow in the order they are listed, so a change
        // of order shows too. The cast chooses between the uint32_t and float overloads, which a
        // size_t would leave ambiguous.
        digest.Add(uint32_t(result.contacts.size()));
        for (const CollisionContact& c : result.contacts) {
            digest.Add(ObjectIndex(c.object));
            digest.Add(TriangleIndex(c.object, c.value));
        }
    }

    // Rays straight down, in short runs of neighbouring probes as a walking character casts them.
    void RaysDown(Digest& digest, int count) {
        CollisionQueryCache cache;
        CollisionQuery query;
        CollisionResult result;
        Vec3 at;
        for (int i = 0; i < count; ++i) {
            if (i % 8 == 0) at = {random.Coordinate(-22, 42), random.Coordinate(-17, 32), 0};
            at.x += random.Unit() < 0.5f ? 0.5f : random.Range(-0.3f, 0.3f);
            query.origin = {at.x, at.y, random.Range(-2, 12)};
            query.direction = {0, 0, -1};
            query.length = random.Range(1, 20);
            query.flags = (i % 5 == 0) ? CollisionQuery::StopAtFirst : 0;
            query.flagFilter = (i % 6 == 0) ? 0x2u : 0x1FFFu;
            // Two in three probes share one cache across changes of place, length, flags and
            // filter, so an entry kept too long could show in the digest.
            query.cache = (i % 3 == 0) ? nullptr : &cache;
            // The result is passed by reference and read inside AddSweep, after SweepTest has
            // filled it, whatever order the arguments are evaluated in.
            AddSweep(digest, world.SweepTest(query, result), result);
        }
    }

    void Sweeps(Digest& digest, int count) {
        CollisionQueryCache cache;
        CollisionQuery query;
        CollisionResult result;
        for (int i = 0; i < count; ++i) {
            query.origin = {random.Coordinate(-22, 42), random.Coordinate(-17, 32),
                            random.Coordinate(-1, 6)};
            Vec3 d{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
            switch (i % 4) {
            case 0:
                d = {d.x, d.y, 0};
                break; // horizontal
            case 1:
                d = {1, 0, 0};
                break; // along an axis
            case 2:
                d = {d.x, d.y, d.z * 0.05f};
                break; // grazing
            default:
                break;
            }
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // A zero direction cannot be normalised; the remaining draws of this turn are skipped
            // as well.
            if (length == 0.0f) continue;
            query.direction = {d.x / length, d.y / length, d.z / length};
            query.length = random.Range(0.5f, 40);
            query.flags = (i % 5 == 0) ? CollisionQuery::WantContact : 0;
            query.flagFilter = (i % 7 == 0) ? 0x4000u : 0x1FFFu;
            query.cache = (i % 2 == 0) ? nullptr : &cache;
            AddSweep(digest, world.SweepTest(query, result), result);
        }
    }

    void Overlaps(Digest& digest, int count) {
        CollisionQueryCache cache;
        // Never added to the world, so it cannot meet itself.
        CollisionBody probe(CollisionBody::KindBox, 0x1, {}, {}, {1, 1, 2});
        CollisionQuery query;
        query.shape = &probe;
        CollisionResult result;
        for (int i = 0; i < count; ++i) {
            probe.SetPosition(
                {random.Coordinate(-22, 42), random.Coordinate(-17, 32), random.Range(-2, 6)});
            // Even turns rotate about z, odd multiples of 3 tilt, and the rest are set back to the
            // identity, since the probe keeps its last rotation.
            if (i % 2 == 0)
                probe.SetRotation(TurnedAbout({0, 0, 1}, random.Range(0, 6.2f)));
            else if (i % 3 == 0)
                probe.SetRotation(TurnedAbout({random.Range(-1, 1), random.Range(-1, 1), 1},
                                              random.Range(0, 6.2f)));
            else
                probe.SetRotation(Quat{});
            probe.SetScale({random.Range(0.2f, 3), random.Range(0.2f, 3), random.Range(0.2f, 4)});
            // The setters only mark the probe dirty; without this the query could use the bounds
            // of the turn before.
            probe.UpdateIfDirty();
            query.flags = i % 4 == 0   ? CollisionQuery::StopAtFirst
                          : i % 4 == 1 ? CollisionQuery::WantContact
                                       : 0;
            query.flagFilter = (i % 6 == 0) ? 0x2u : 0x1FFFu;
            query.cache = (i % 3 == 0) ? nullptr : &cache;
            AddOverlap(digest, world.OverlapTest(query, result), result);
        }
    }

private:
    void AddMesh(const std::vector<Vec3>& vertices,
                 const std::vector<CollisionGeometry::IndexedTriangle>& triangles,
                 const Vec3& position, const Quat& rotation) {
        meshes.push_back(std::make_unique<CollisionGeometry>());
        CollisionGeometry& mesh = *meshes.back();
        mesh.SetTriangles(vertices, triangles);
        mesh.SetPosition(position);
        mesh.SetRotation(rotation);
        mesh.Refresh();
        world.AddObject(&mesh);
    }

    Seeded random;
    CollisionWorld world;
    // Held by pointer, so the addresses given to the world stay good while the vectors grow.
    std::vector<std::unique_ptr<CollisionGeometry>> meshes;
    std::vector<std::unique_ptr<CollisionBody>> boxes;
    std::vector<CollisionObject*> objects;
};

TEST(CollisionCrossCheck, RandomQueriesGiveTheRecordedAnswers) {
    // All three runs draw from this world's generator, so their order and counts are part of the
    // recorded digests: more rays down would change the sweeps and overlaps as well.
    CrossCheckWorld world;
    Digest down, sweeps, overlaps;
    world.RaysDown(down, 4000);
    world.Sweeps(sweeps, 3000);
    world.Overlaps(overlaps, 3000);
    // Each compiler's answers, recorded bit for bit: the two compilers' float code differs, so
    // their digests do too.
#if defined(__clang__)
    constexpr uint64_t DownDigest = 0x26fbc9fb05fd855bull, SweepDigest = 0x5ab5c1703ed25c6full,
                       OverlapDigest = 0xd311252990601504ull;
#else
    constexpr uint64_t DownDigest = 0x9beb613ca1f64bb2ull, SweepDigest = 0x1178c2640ee9efabull,
                       OverlapDigest = 0xe4baac76e5900bf6ull;
#endif
    EXPECT_EQ(down.value, DownDigest) << std::hex << down.value;
    EXPECT_EQ(sweeps.value, SweepDigest) << std::hex << sweeps.value;
    EXPECT_EQ(overlaps.value, OverlapDigest) << std::hex << overlaps.value;
}

} // namespace
