#include "scene/collision/CollisionGeometry.h"

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionTests.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <initializer_list>

using namespace collision;

// A segment walk of the triangle tree: the segment in the mesh frame and the query's filters.
struct MeshSegmentWalk {
    LocalSegment segment;
    Vec3 end;
    SegmentHalves halves{{}, {}};
    float full = 0.0f; // the segment's squared length as the segment test measures it
    // The segment's bounds widened by what rounding can move a hit by; a triangle whose reach
    // they miss cannot be hit.
    Vec3 reachMin, reachMax;
    // On the tree's grid: the reach, and the origin seen from above for the vertical walk.
    ContentGrid::Box gridReach;
    ContentGrid::Point gridPoint;
    uint32_t stamp = 0;
    uint32_t flagFilter = 0;
    bool caching = false;
    bool vertical = false; // straight down: a 2D point-in-triangle and a height
};

namespace {

std::atomic<uint64_t> nextSerial{1};

constexpr float OneThird = 0.33333334f;

void TriangleBounds(const CollisionTriangle& t, Vec3& min, Vec3& max) {
    min = Min(*t.vertexA, Min(*t.vertexB, *t.vertexC));
    max = Max(*t.vertexA, Max(*t.vertexB, *t.vertexC));
}

// How the triangle tree sorts triangles.
struct TriangleShape {
    bool Takes(const CollisionTriangle&) const { return true; }
    bool Inside(const CollisionTriangle& t, const TriangleTreeNode& n) const {
        return PointInside(*t.vertexA, n.min, n.max) && PointInside(*t.vertexB, n.min, n.max) &&
               PointInside(*t.vertexC, n.min, n.max);
    }
    bool Overlaps(const CollisionTriangle& t, const TriangleTreeNode& n) const {
        const Vec3 g = Scale(Add(*t.vertexA, Add(*t.vertexB, *t.vertexC)), OneThird);
        const float reach = std::sqrt(std::fmax(DistanceSquared(g, *t.vertexA),
                                                std::fmax(DistanceSquared(g, *t.vertexB),
                                                          DistanceSquared(g, *t.vertexC)))) +
                            std::sqrt(n.DiagonalSquared()) * 0.5f;
        if (DistanceSquared(n.Centre(), g) >= reach * reach) return false;
        if (PointInside(*t.vertexA, n.min, n.max) || PointInside(*t.vertexB, n.min, n.max) ||
            PointInside(*t.vertexC, n.min, n.max))
            return true;
        return TriangleAabbOverlap(*t.vertexA, *t.vertexB, *t.vertexC, n.min, n.max);
    }
    bool Encloses(const CollisionTriangle& t, const TriangleTreeNode& n) const {
        Vec3 min, max;
        TriangleBounds(t, min, max);
        return BoxInside(n.min, n.max, min, max);
    }
};

// Whether the 2D cross product side of an edge with the origin leaves the origin on the side of
// the third vertex (third the edge's cross product with it); an origin on the edge's line passes.
bool SameSide(float side, float third) {
    if (side == 0.0f) return true;
    return third != 0.0f && (side > 0.0f) == (third > 0.0f);
}

// The vertical segment test: the origin's (x, y) within the triangle seen from above (edges
// included), and the plane's height there between the end and the origin.
bool VerticalTriangle(const MeshSegmentWalk& walk, const PreparedTriangle& t,
                      const PreparedTriangle::Thirds& thirds, float& height) {
    const Vec3& o = walk.segment.origin;
    const Vec3& n = t.normal;
    if (!walk.segment.bothSides && Dot(n, walk.segment.direction) >= 0.0f) return false;
    if (n.z == 0.0f) return false;
    const Vec3& a = t.a;
    // Edges A->B, A->C and C->B, each against its third vertex.
    if (!SameSide(t.ab.x * (o.y - a.y) - t.ab.y * (o.x - a.x), thirds.ab) ||
        !SameSide(t.ac.x * (o.y - a.y) - t.ac.y * (o.x - a.x), thirds.ac) ||
        !SameSide(t.cbX * (o.y - t.cY) - t.cbY * (o.x - t.cX), thirds.cb))
        return false;
    height = a.z + (n.x * (a.x - o.x) + n.y * (a.y - o.y)) / n.z;
    return walk.end.z <= height && height <= o.z;
}

// The largest magnitude among the components of the vectors (a NaN is passed over).
float Magnitude(std::initializer_list<Vec3> vectors) {
    float m = 0.0f;
    auto take = [&m](float f) {
        const float a = std::fabs(f);
        m = a > m ? a : m;
    };
    for (const Vec3& v : vectors) take(v.x), take(v.y), take(v.z);
    return m;
}

// How far rounding in the tests can move an answer, with coordinates up to magnitude: generous.
float QuerySlack(float magnitude) {
    return PreparedTriangle::CoordinateSlack * 10.0f * (1.0f + magnitude);
}

// How far outside the segment's bounds a hit of the segment test can lie, with the segment's
// coordinates and length up to magnitude M (u = 2^-24, the float rounding unit). A hit point
// p = o + d t (each component rounded twice: within 4uM of the line) lies within fl |p - o| and
// fl |p - e| of both ends, each at most fl |e - o| = L (1 + 6u): p lies within 6uL + 4uM of the
// segment along it, and e itself within 2uM of the line, so p lies within the bounds widened
// by 20uM. The projection of p onto the triangle's plane is the point that the triangle's own
// reach holds (the edge test decides on it alone); p lies off the plane by the rounding in
// t = (n.a - n.o) / s and in p, at most 16u (M + |a|), |a| being within M plus the triangle's
// size, whose part the triangle's reach covers. So a hit's plane point lies within 36uM of the
// bounds; the slack is 336u (1 + M), nine times that.
float SegmentSlack(float magnitude) {
    return 2e-5f * (1.0f + magnitude);
}

// Asks for the cache lines of count leaf entries from first.
void PrefetchEntries(const FlatTriangleTree::LeafEntry* first, size_t count) {
    constexpr size_t PerLine = 64 / sizeof(FlatTriangleTree::LeafEntry);
    for (size_t k = 0; k < count; k += PerLine) __builtin_prefetch(first + k);
    __builtin_prefetch(first + count - 1);
}

} // namespace

CollisionGeometry::CollisionGeometry() : serial(nextSerial.fetch_add(1)) {
    typeBits = TypeMesh;
}

bool CollisionGeometry::SetStream(Stream* source) {
    stream = source;
    Refresh();
    return true;
}

int32_t CollisionGeometry::Load() {
    if (stream == nullptr) return -1;
    uint32_t version = 0;
    if (stream->ReadU32(version) != 4 || version != Version) {
        LogPrintf("CollisionGeometry: %s has version %u, not %u", GetName().c_str(), version,
                  Version);
        return -1;
    }
    if (!ReadBody(*stream)) return -1;
    return 0;
}

bool CollisionGeometry::ReadBody(Stream& source) {
    const uint64_t size = source.GetSize();
    // Each count is checked against what is left, in 64 bits, before anything is taken.
    auto count = [&](uint32_t& n, uint32_t entryBytes) {
        if (source.ReadU32(n) != 4) return false;
        return uint64_t(source.Tell()) + uint64_t(n) * entryBytes <= size;
    };
    uint32_t n = 0, m = 0, t = 0;
    if (!count(n, VertexBytes)) {
        LogPrintf("CollisionGeometry: %s is cut in its vertices", GetName().c_str());
        return false;
    }
    std::vector<Vec3> copied(n);
    uint32_t memorySize = 0;
    const uint8_t* memory = source.GetMemory(memorySize);
    const Vec3* block = nullptr;
    const uint8_t* here = memory ? memory + source.Tell() : nullptr;
    if (here != nullptr && reinterpret_cast<uintptr_t>(here) % alignof(Vec3) == 0) {
        // In place: the stream keeps its bytes while it stays open.
        block = reinterpret_cast<const Vec3*>(here);
        source.Skip(int32_t(n * VertexBytes));
        copied.clear();
    } else if (n > 0) {
        if (source.Read(copied.data(), n * VertexBytes) != int32_t(n * VertexBytes)) return false;
        block = copied.data();
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (std::isfinite(block[i].x) && std::isfinite(block[i].y) && std::isfinite(block[i].z))
            continue;
        LogPrintf("CollisionGeometry: %s has a vertex that is not a finite number",
                  GetName().c_str());
        return false;
    }
    if (!count(m, SkippedEntryBytes)) {
        LogPrintf("CollisionGeometry: %s is cut in its second array", GetName().c_str());
        return false;
    }
    source.Skip(int32_t(m * SkippedEntryBytes));
    if (!count(t, TriangleBytes)) {
        LogPrintf("CollisionGeometry: %s is cut in its triangles", GetName().c_str());
        return false;
    }
    std::vector<IndexedTriangle> read(t);
    for (IndexedTriangle& record : read) {
        uint16_t a = 0, b = 0, c = 0, unused = 0;
        source.ReadU16(a);
        source.ReadU16(b);
        source.ReadU16(c);
        source.ReadU16(unused);
        source.ReadU32(record.flags);
        record = {a, b, c, record.flags};
        if (a >= n || b >= n || c >= n) {
            LogPrintf("CollisionGeometry: %s has a triangle index past its %u vertices",
                      GetName().c_str(), n);
            return false;
        }
    }
    ownedVertices = std::move(copied);
    TakeTriangles(ownedVertices.empty() ? block : ownedVertices.data(), n, read);
    return true;
}

void CollisionGeometry::TakeTriangles(const Vec3* block, uint32_t n,
                                      const std::vector<IndexedTriangle>& triangles) {
    vertices = block;
    vertexCount = n;
    triangleRecords.assign(triangles.size(), CollisionTriangle{});
    collisionFlags = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        CollisionTriangle& record = triangleRecords[i];
        record.vertexA = vertices + triangles[i].a;
        record.vertexB = vertices + triangles[i].b;
        record.vertexC = vertices + triangles[i].c;
        record.flags = triangles[i].flags;
        collisionFlags |= triangles[i].flags;
    }
}

bool CollisionGeometry::SetTriangles(const std::vector<Vec3>& newVertices,
                                     const std::vector<IndexedTriangle>& triangles) {
    for (const IndexedTriangle& t : triangles)
        if (t.a >= newVertices.size() || t.b >= newVertices.size() || t.c >= newVertices.size())
            return false;
    ownedVertices = newVertices;
    TakeTriangles(ownedVertices.data(), uint32_t(ownedVertices.size()), triangles);
    return true;
}

void CollisionGeometry::Refresh() {
    dirty = DirtyAll;
    Update();
}

void CollisionGeometry::UpdateIfDirty() {
    if (dirty != 0) Update();
    dirty = 0;
}

void CollisionGeometry::Update() {
    if ((dirty & DirtyScale) != 0) {
        ComputeLocalBounds();
        RebuildTree();
    }
    if ((dirty & (DirtyPosition | DirtyRotation)) != 0) UpdateWorldBounds();
    dirty = 0;
}

void CollisionGeometry::ComputeLocalBounds() {
    for (uint32_t i = 0; i < vertexCount; ++i) {
        localMin = i == 0 ? vertices[i] : Min(localMin, vertices[i]);
        localMax = i == 0 ? vertices[i] : Max(localMax, vertices[i]);
    }
    radiusSquared = DistanceSquared(localMax, localMin) * 0.25f;
    radius = std::sqrt(radiusSquared);
    localCentre = Mid(localMin, localMax);
}

void CollisionGeometry::RebuildTree() {
    root.Clear();
    preparedTriangles.clear();
    preparedThirds.clear();
    slotStamps.clear();
    flat.Clear();
    // The nodes that query caches hold are gone: the new tree is known by a new number.
    serial = nextSerial.fetch_add(1);
    if (triangleRecords.empty()) return; // the walks start at the flat tree's empty root
    std::vector<CollisionTriangle*> candidates;
    candidates.reserve(triangleRecords.size());
    Vec3 unionMin, unionMax;
    for (CollisionTriangle& t : triangleRecords) {
        Vec3 min, max;
        TriangleBounds(t, min, max);
        unionMin = candidates.empty() ? min : Min(unionMin, min);
        unionMax = candidates.empty() ? max : Max(unionMax, max);
        candidates.push_back(&t);
    }
    root.MakeRootCube(unionMin, unionMax);
    const bool big = std::sqrt(root.DiagonalSquared()) > OctreeSplitRule::BigDiagonal;
    BuildOctree(root, candidates, big, TriangleShape{});
    std::vector<PreparedTriangle::Reach> reaches;
    reaches.reserve(triangleRecords.size());
    for (const CollisionTriangle& t : triangleRecords)
        reaches.push_back(PreparedTriangle::ReachOf(*t.vertexA, *t.vertexB, *t.vertexC));
    flat.Build(root, triangleRecords.data(), reaches);
    preparedTriangles.reserve(flat.SlotRecords().size());
    preparedThirds.reserve(flat.SlotRecords().size());
    for (const uint32_t record : flat.SlotRecords()) {
        const CollisionTriangle& t = triangleRecords[record];
        preparedTriangles.push_back(PreparedTriangle::From(*t.vertexA, *t.vertexB, *t.vertexC));
        preparedThirds.push_back(PreparedTriangle::ThirdsOf(*t.vertexA, *t.vertexB, *t.vertexC));
    }
    slotStamps.assign(flat.SlotRecords().size(), 0); // every triangle starts unvisited
}

const FlatTriangleNode* CollisionGeometry::CachedStart(CollisionQueryCache* cache, const Vec3& min,
                                                       const Vec3& max,
                                                       const FlatTriangleNode**& slot) const {
    slot = nullptr;
    if (cache == nullptr) return &flat.Root();
    slot = &cache->MeshNode(serial);
    const FlatTriangleNode* node = *slot;
    if (node != nullptr && BoxInside(min, max, flat.Min(*node), flat.Max(*node))) return node;
    *slot = nullptr;
    return &flat.Root();
}

void CollisionGeometry::Remember(const FlatTriangleNode** slot, const FlatTriangleNode* node) {
    if (slot != nullptr && node != nullptr) *slot = node;
}

bool CollisionGeometry::RayTest(const CollisionQuery& query, Vec3& point, CollisionHit& hit,
                                uint32_t flagFilter) {
    if (radiusSquared <
        SegmentCentreDistanceSquared(query.origin, query.direction, query.length, worldCentre))
        return false;
    MeshSegmentWalk walk;
    walk.segment = {ToLocal(query.origin, position, rotation),
                    RotateInverse(rotation, query.direction), query.length, query.BothSides()};
    walk.end = walk.segment.End();
    walk.halves = SegmentHalves(walk.segment.origin, walk.end);
    walk.full = DistanceSquared(walk.end, walk.segment.origin);
    const float slack = SegmentSlack(Magnitude({walk.segment.origin, walk.end}) + query.length);
    walk.reachMin = Sub(Min(walk.segment.origin, walk.end), {slack, slack, slack});
    walk.reachMax = Add(Max(walk.segment.origin, walk.end), {slack, slack, slack});
    walk.stamp = query.stamp;
    walk.flagFilter = flagFilter;
    walk.caching = query.cache != nullptr;
    walk.vertical = walk.segment.direction.z == -1.0f;
    if (walk.vertical)
        walk.gridPoint = flat.Grid().Flat(walk.segment.origin.x, walk.segment.origin.y);
    else
        walk.gridReach = flat.Grid().Outward(walk.reachMin, walk.reachMax);
    const FlatTriangleNode** slot = nullptr;
    const FlatTriangleNode* start = CachedStart(query.cache, Min(walk.segment.origin, walk.end),
                                                Max(walk.segment.origin, walk.end), slot);
    const FlatTriangleNode* working = start == &flat.Root() ? nullptr : start;
    const bool found = WalkSegment(*start, walk, true, working, point, hit);
    Remember(slot, working);
    return found;
}

bool CollisionGeometry::WalkSegment(const FlatTriangleNode& node, const MeshSegmentWalk& walk,
                                    bool mayHold, const FlatTriangleNode*& working, Vec3& point,
                                    CollisionHit& hit) const {
    const LocalSegment& s = walk.segment;
    const bool holds = walk.caching && mayHold &&
                       PointInside(s.origin, flat.Min(node), flat.Max(node)) &&
                       PointInside(walk.end, flat.Min(node), flat.Max(node));
    if (holds) working = &node;
    // In a tree whose children lie within their parents, a child of a node that does not hold
    // the whole segment cannot hold it either.
    const bool childMayHold = holds || !flat.Nested();
    bool found = false;
    uint8_t meets[FlatTriangleTree::MaxChildren];
    if (node.childCount > 0) {
        if (walk.vertical)
            flat.ChildrenHoldPoint(node, walk.gridPoint, meets);
        else
            flat.ChildrenOverlapBox(node, walk.gridReach, meets);
    }
    // The children to enter, all chosen first (the tests read nothing a walk changes), so that
    // what each will read first is fetched while the walk is still in the one before it.
    uint8_t enter[FlatTriangleTree::MaxChildren];
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const FlatTriangleNode& child = flat.Node(node.firstChild + i);
        enter[i] = 0;
        // A child whose triangles all lie out of the segment's reach is passed over before its
        // box tests, unless the walk could remember it for the next query (it holds the whole
        // segment), as it would have remembered it on entering.
        if (meets[i] == 0 && !(walk.caching && childMayHold &&
                               PointInside(s.origin, flat.Min(child), flat.Max(child)) &&
                               PointInside(walk.end, flat.Min(child), flat.Max(child))))
            continue;
        if (!walk.halves.SlabsMeet(child.centre, child.half) ||
            child.reachSquared <
                SegmentCentreDistanceSquared(s.origin, s.direction, s.length, child.centre) ||
            !walk.halves.CrossesMeet(child.centre, child.half))
            continue;
        enter[i] = 1;
        flat.PrefetchContents(child, walk.vertical);
    }
    for (uint32_t i = 0; i < node.childCount; ++i)
        if (enter[i] != 0)
            found = WalkSegment(flat.Node(node.firstChild + i), walk, childMayHold, working, point,
                                hit) ||
                    found;
    if (node.itemCount == 0) return found;
    float nearest = CollisionQuery::NoLength;
    if (hit.HoldsHit()) nearest = DistanceSquared(ToLocal(point, position, rotation), s.origin);
    // A triangle out of reach is passed over before its record is read: it cannot be hit, so
    // meeting it again in another leaf changes nothing.
    const ReachColumns& reaches = flat.LeafReaches();
    const FlatTriangleTree::LeafEntry* entries = flat.LeafEntries().data() + node.firstItem;
    const size_t count = node.itemCount;
    uint8_t pass[ReachColumns::Run];
    for (size_t run = 0; run < count; run += ReachColumns::Run) {
        const size_t n = std::min(ReachColumns::Run, count - run);
        // The entries, stamps and prepared terms of a leaf's passing triangles lie apart in
        // memory the size of the mesh: fetched ahead, their cache misses overlap the pass and
        // each other instead of following one another.
        PrefetchEntries(entries + run, n);
        if (walk.vertical)
            reaches.HoldPoint(node.firstItem + run, n, s.origin.x, s.origin.y, pass);
        else
            reaches.OverlapBox(node.firstItem + run, n, walk.reachMin, walk.reachMax, pass);
        ReachColumns::ForEachPassed(pass, n, [&](size_t k) {
            const uint32_t slot = entries[run + k].slot;
            __builtin_prefetch(&slotStamps[slot]);
            __builtin_prefetch(&preparedTriangles[slot]);
            return false;
        });
        ReachColumns::ForEachPassed(pass, n, [&](size_t k) {
            const FlatTriangleTree::LeafEntry& entry = entries[run + k];
            if ((walk.flagFilter & entry.flags) == 0) return false;
            const uint32_t slot = entry.slot;
            if (slotStamps[slot] == walk.stamp) return false;
            slotStamps[slot] = walk.stamp;
            const PreparedTriangle& prepared = preparedTriangles[slot];
            Vec3 p;
            float d = nearest;
            if (walk.vertical) {
                float h = 0.0f;
                if (!VerticalTriangle(walk, prepared, preparedThirds[slot], h)) return false;
                p = {s.origin.x, s.origin.y, h};
                d = (s.origin.z - h) * (s.origin.z - h);
                if (!(d < nearest)) return false;
            } else if (!SegmentPreparedTriangle(s, walk.end, walk.full, prepared, d, p)) {
                return false;
            }
            nearest = d;
            hit.hitObject = const_cast<CollisionGeometry*>(this);
            hit.sourceTriangle =
                const_cast<CollisionTriangle*>(&triangleRecords[flat.SlotRecords()[slot]]);
            hit.Fill();
            point = ToWorld(p, position, rotation);
            found = true;
            return false;
        });
    }
    return found;
}

bool CollisionGeometry::Overlap(CollisionQuery* query, CollisionObject& other,
                                const CollisionTriangle** contact, uint32_t flagFilter) {
    const float reach = radius + other.radius;
    if (!(DistanceSquared(worldCentre, other.worldCentre) < reach * reach)) return false;
    if (other.typeBits != TypeBox) return false;
    const auto& box = static_cast<const CollisionBody&>(other);
    if (box.kind != CollisionBody::KindBox) return false;
    const Vec3 centre = ToLocal(box.worldCentre, position, rotation);
    const Vec3 a = ToLocal(box.worldMin, position, rotation);
    const Vec3 b = ToLocal(box.worldMax, position, rotation);
    const Vec3 localMinimum = Min(a, b), localMaximum = Max(a, b);
    CollisionQueryCache* cache = query ? query->cache : nullptr;
    const FlatTriangleNode** slot = nullptr;
    const FlatTriangleNode* start = CachedStart(cache, localMinimum, localMaximum, slot);
    const FlatTriangleNode* working = start == &flat.Root() ? nullptr : start;
    const bool found = WalkBox(*start, box, centre, localMinimum, localMaximum, cache != nullptr,
                               working, contact, flagFilter);
    Remember(slot, working);
    if (query) query->scratchNode = working;
    return found;
}

bool CollisionGeometry::WalkBox(const FlatTriangleNode& node, const CollisionBody& box,
                                const Vec3& centre, const Vec3& localMinimum,
                                const Vec3& localMaximum, bool caching,
                                const FlatTriangleNode*& working, const CollisionTriangle** contact,
                                uint32_t flagFilter) {
    if (caching && &node != working &&
        BoxInside(localMinimum, localMaximum, flat.Min(node), flat.Max(node)))
        working = &node;
    const Vec3 reach{box.radius, box.radius, box.radius};
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const FlatTriangleNode& child = flat.Node(node.firstChild + i);
        if (!BoxesOverlap(Sub(centre, reach), Add(centre, reach), flat.Min(child), flat.Max(child)))
            continue;
        if (WalkBox(child, box, centre, localMinimum, localMaximum, caching, working, contact,
                    flagFilter))
            return true;
    }
    if (node.itemCount == 0) return false;
    // The box lies within its bounding sphere: a triangle whose reach misses the sphere's cube,
    // widened by what rounding in the transforms can move a vertex by, cannot touch it.
    const float slack =
        QuerySlack(box.radius + Magnitude({centre, position, box.position, box.worldCentre}));
    const Vec3 wide{box.radius + slack, box.radius + slack, box.radius + slack};
    const Vec3 sphereMin = Sub(centre, wide), sphereMax = Add(centre, wide);
    const FlatTriangleTree::LeafEntry* entries = flat.LeafEntries().data() + node.firstItem;
    const size_t count = node.itemCount;
    uint8_t pass[ReachColumns::Run];
    for (size_t run = 0; run < count; run += ReachColumns::Run) {
        const size_t n = std::min(ReachColumns::Run, count - run);
        flat.LeafReaches().OverlapBox(node.firstItem + run, n, sphereMin, sphereMax, pass);
        const bool touched = ReachColumns::ForEachPassed(pass, n, [&](size_t k) {
            const FlatTriangleTree::LeafEntry& entry = entries[run + k];
            if ((flagFilter & entry.flags) == 0) return false;
            const uint32_t slot = entry.slot;
            if (slotStamps[slot] == box.visitStamp) return false;
            slotStamps[slot] = box.visitStamp;
            CollisionTriangle* t = &triangleRecords[flat.SlotRecords()[slot]];
            if (!BoxTriangleOverlapTransformed(box, *t, position, rotation)) return false;
            if (contact) *contact = t;
            return true;
        });
        if (touched) return true;
    }
    return false;
}

namespace {

// Corner positions this close in every component are one vertex for the outline.
constexpr float OutlineTolerance = 0.00005f;

bool Contains(const std::array<uint32_t, 3>& corners, uint32_t v) {
    return corners[0] == v || corners[1] == v || corners[2] == v;
}

} // namespace

void CollisionGeometry::BuildOutline(std::vector<Vec3>& out) const {
    const size_t count = triangleRecords.size();
    if (vertexCount < 3 || count == 0) return;
    // Each corner as the last vertex at its position.
    auto match = [&](const Vec3& p) {
        uint32_t found = 0;
        for (uint32_t v = 0; v < vertexCount; ++v) {
            const Vec3& q = vertices[v];
            if (std::fabs(q.x - p.x) <= OutlineTolerance &&
                std::fabs(q.y - p.y) <= OutlineTolerance &&
                std::fabs(q.z - p.z) <= OutlineTolerance)
                found = v;
        }
        return found;
    };
    std::vector<std::array<uint32_t, 3>> corners(count);
    for (size_t i = 0; i < count; ++i) {
        const CollisionTriangle& t = triangleRecords[i];
        corners[i] = {match(*t.vertexA), match(*t.vertexB), match(*t.vertexC)};
    }
    auto shared = [&](size_t g, uint32_t v) {
        size_t n = 0;
        for (size_t j = 0; j < count; ++j)
            if (j != g && Contains(corners[j], v)) ++n;
        return n;
    };
    // Start at a corner no other triangle uses: a tip of the polygon.
    size_t current = 0;
    std::vector<uint32_t> ring = {corners[0][0], corners[0][1], corners[0][2]};
    for (size_t g = 0; g < count; ++g) {
        const auto& c = corners[g];
        int tip = -1;
        for (int k = 0; k < 3 && tip < 0; ++k)
            if (shared(g, c[size_t(k)]) == 0) tip = k;
        if (tip < 0) continue;
        current = g;
        ring = {c[size_t(tip)], c[size_t(tip + 1) % 3], c[size_t(tip + 2) % 3]};
        break;
    }
    std::vector<bool> visited(count, false);
    std::deque<std::pair<size_t, size_t>> branches; // (from, to)
    ptrdiff_t window = 0;
    auto ringHas = [&](ptrdiff_t at, const std::array<uint32_t, 3>& c) {
        return at >= 0 && size_t(at) < ring.size() && Contains(c, ring[size_t(at)]);
    };
    for (;;) {
        visited[current] = true;
        size_t next = count;
        for (size_t j = 0; j < count; ++j) {
            if (visited[j]) continue;
            int common = 0;
            for (uint32_t v : corners[current]) common += Contains(corners[j], v) ? 1 : 0;
            if (common < 2) continue;
            if (next == count)
                next = j;
            else
                branches.emplace_back(current, j);
        }
        size_t from = current;
        if (next == count) {
            // Resume at a queued branch; the ring edge it shares sets the window.
            while (!branches.empty() && visited[branches.front().second]) branches.pop_front();
            if (branches.empty()) break;
            from = branches.front().first;
            next = branches.front().second;
            branches.pop_front();
            for (size_t k = 1; k < ring.size(); ++k) {
                if (Contains(corners[next], ring[k - 1]) && Contains(corners[next], ring[k])) {
                    window = ptrdiff_t(k) - 2;
                    break;
                }
            }
        }
        int t = -1;
        for (int p = 0; p < 3; ++p)
            if (!ringHas(window + p, corners[next])) t = p;
        uint32_t v = corners[next][0];
        for (uint32_t c : corners[next])
            if (!Contains(corners[from], c)) v = c;
        ptrdiff_t pos = t == 0 ? window + 2 : t == 1 ? window : window + 1;
        pos = std::clamp<ptrdiff_t>(pos, 0, ptrdiff_t(ring.size()));
        ring.insert(ring.begin() + pos, v);
        if (t == 0) ++window;
        current = next;
    }
    for (uint32_t v : ring) out.push_back(vertices[v]);
}
