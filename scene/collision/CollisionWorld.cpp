#include "scene/collision/CollisionWorld.h"

#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionTests.h"

#include <algorithm>
#include <atomic>
#include <cmath>

using namespace collision;

namespace {

// How the static tree sorts objects: static ones by their world bounds.
struct ObjectShape {
    bool Takes(const CollisionObject& o) const { return o.isStatic; }
    bool Inside(const CollisionObject& o, const CollisionTreeNode& n) const {
        return BoxInside(o.worldMin, o.worldMax, n.min, n.max);
    }
    bool Overlaps(const CollisionObject& o, const CollisionTreeNode& n) const {
        return BoxesOverlap(o.worldMin, o.worldMax, n.min, n.max);
    }
    bool Encloses(const CollisionObject& o, const CollisionTreeNode& n) const {
        return BoxInside(n.min, n.max, o.worldMin, o.worldMax);
    }
};

// The number of the next build of a static tree, of any world of the process.
std::atomic<uint64_t> nextStaticBuild{1};

bool SpheresTouch(const Vec3& a, float ra, const Vec3& b, float rb) {
    const float reach = ra + rb;
    return DistanceSquared(a, b) < reach * reach;
}

} // namespace

CollisionWorld::CollisionWorld() : staticBuild(nextStaticBuild.fetch_add(1)) {}

CollisionWorld::~CollisionWorld() {
    staticRoot.Clear();
    dynamicNode.Clear();
}

void CollisionWorld::AddObject(CollisionObject* object) {
    if (object == nullptr) return;
    if (!object->isStatic && IsBuilt()) {
        InsertDynamic(object);
    } else {
        objects.push_back(object);
        // A static object that comes after the build (a spawned prop, a scattered item) is
        // sorted in before the next query instead of waiting for a rebuild nobody calls.
        if (IsBuilt()) staticStale = true;
    }
    object->world = this;
}

void CollisionWorld::RemoveObject(CollisionObject* object) {
    if (object == nullptr) return;
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    staticRoot.Remove(object);
    dynamicNode.Remove(object);
}

void CollisionWorld::InsertDynamic(CollisionObject* object) {
    if (IsBuilt() && object->enabled && !object->isStatic) dynamicNode.items.push_back(object);
}

void CollisionWorld::RemoveDynamic(CollisionObject* object) {
    if (!IsBuilt()) return;
    auto& list = dynamicNode.items;
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) list.erase(found);
}

void CollisionWorld::MoveToDynamic(CollisionObject* object) {
    // One still waiting for the stale tree is in no leaf yet.
    if (staticRoot.Remove(object) || staticStale) InsertDynamic(object);
}

void CollisionWorld::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint32_t flags) {
    const uint32_t first = uint32_t(looseVertices.size());
    looseVertices.insert(looseVertices.end(), {a, b, c});
    looseTriangles.push_back({first, first + 1, first + 2, flags});
    if (IsBuilt()) staticStale = true;
}

void CollisionWorld::RebuildTree() {
    BuildStaticTree();
    dynamicNode.Clear();
    dynamicNode.min = staticRoot.min;
    dynamicNode.max = staticRoot.max;
    dynamicNode.isLeaf = true;
    for (CollisionObject* o : objects)
        if (o && !o->isStatic) InsertDynamic(o);
}

void CollisionWorld::RefreshStaticTree() {
    if (!staticStale) return;
    // The dynamic list stays as it is: the dynamic objects added since the build are in no
    // registration list to list them again from.
    BuildStaticTree();
    dynamicNode.min = staticRoot.min;
    dynamicNode.max = staticRoot.max;
}

void CollisionWorld::BuildStaticTree() {
    staticStale = false;
    if (!looseTriangles.empty()) {
        if (!looseMesh) {
            looseMesh = std::make_unique<CollisionGeometry>();
            objects.push_back(looseMesh.get());
            looseMesh->world = this;
        }
        looseMesh->SetTriangles(looseVertices, looseTriangles);
        looseMesh->Refresh();
    }
    std::vector<CollisionObject*> working = objects;
    staticRoot.Clear();
    staticBuild = nextStaticBuild.fetch_add(1);
    bool any = false;
    Vec3 unionMin{-1, -1, -1}, unionMax{1, 1, 1};
    for (CollisionObject* o : working) {
        if (o == nullptr || !o->isStatic) continue;
        unionMin = any ? Min(unionMin, o->worldMin) : o->worldMin;
        unionMax = any ? Max(unionMax, o->worldMax) : o->worldMax;
        any = true;
    }
    if (!working.empty()) {
        staticRoot.MakeRootCube(unionMin, unionMax);
        const bool big = std::sqrt(staticRoot.DiagonalSquared()) > OctreeSplitRule::BigDiagonal;
        for (CollisionObject* o : working)
            if (o) o->visitStamp = 0;
        std::vector<CollisionObject*> candidates = working;
        BuildOctree(staticRoot, candidates, big, ObjectShape{});
    }
}

size_t CollisionWorld::Prepare(CollisionQuery& query, CollisionResult& result) {
    RefreshStaticTree();
    switchedOff.clear();
    for (CollisionObject* o : query.ignore) {
        if (o == nullptr || !o->enabled) continue;
        o->enabled = false;
        if (!o->isStatic) o->UpdateInWorld();
        switchedOff.push_back(o);
    }
    query.stamp = CollisionQuery::NextStamp();
    result.hit = false;
    result.contacts.clear();
    result.nearestObject = nullptr;
    return switchedOff.size();
}

void CollisionWorld::Complete(CollisionQuery&, CollisionResult& result, size_t count) {
    if (!result.contacts.empty() && LengthSquared(result.normal) != 0.0f)
        Vec3Normalize(result.normal);
    for (size_t i = 0; i < count; ++i) {
        CollisionObject* o = switchedOff[i];
        o->enabled = true;
        if (!o->isStatic) o->UpdateInWorld();
    }
    switchedOff.clear();
}

const CollisionTreeNode* CollisionWorld::CachedStaticNode(const CollisionQueryCache& cache) const {
    return cache.staticBuild == staticBuild ? cache.staticNode : nullptr;
}

void CollisionWorld::Remember(CollisionQueryCache& cache, const CollisionTreeNode& node) const {
    cache.staticNode = &node;
    cache.staticBuild = staticBuild;
}

bool CollisionWorld::Unvisited(const CollisionObject& o, const CollisionQuery& query) const {
    return o.enabled && o.visitStamp != query.stamp && o.Passes(query.typeMask, query.flagFilter);
}

bool CollisionWorld::OverlapTest(CollisionQuery& query, CollisionResult& result) {
    if (query.shape == nullptr) return false;
    const size_t count = Prepare(query, result);
    CollisionObject& shape = *query.shape;
    inStaticPass = false;
    bool found = OverlapWalk(dynamicNode, query, result);
    if (!(found && (query.flags & CollisionQuery::StopAtFirst))) {
        inStaticPass = true;
        const CollisionTreeNode* start = &staticRoot;
        if (query.cache) {
            const CollisionTreeNode* cached = CachedStaticNode(*query.cache);
            if (cached && BoxInside(shape.worldMin, shape.worldMax, cached->min, cached->max))
                start = cached;
            else
                query.cache->staticNode = nullptr;
        }
        found = OverlapWalk(*start, query, result) || found;
    }
    Complete(query, result, count);
    return found;
}

bool CollisionWorld::OverlapWalk(const CollisionTreeNode& node, CollisionQuery& query,
                                 CollisionResult& result) {
    CollisionObject& shape = *query.shape;
    if (inStaticPass && query.cache && query.cache->staticNode != &node &&
        BoxInside(shape.worldMin, shape.worldMax, node.min, node.max))
        Remember(*query.cache, node);
    shape.visitStamp = query.stamp;
    const bool stopAtFirst = (query.flags & CollisionQuery::StopAtFirst) != 0;
    const bool wantContact = (query.flags & CollisionQuery::WantContact) != 0;
    bool found = false;
    if (node.isLeaf) {
        for (CollisionObject* o : node.items) {
            // A mesh overlap gives the shape a fresh stamp, so its own stamp cannot keep it
            // from meeting itself.
            if (o == &shape || !Unvisited(*o, query) ||
                !SpheresTouch(shape.worldCentre, shape.radius, o->worldCentre, o->radius))
                continue;
            o->visitStamp = query.stamp;
            const CollisionTriangle* contact = nullptr;
            if (!shape.Overlap(&query, *o, wantContact ? &contact : nullptr, query.flagFilter))
                continue;
            result.contacts.push_back({o, contact});
            result.hit = true;
            found = true;
            if (stopAtFirst) return true;
        }
    }
    for (const auto& child : node.children) {
        if (!BoxesOverlap(shape.worldMin, shape.worldMax, child->min, child->max)) continue;
        if (OverlapWalk(*child, query, result)) {
            found = true;
            if (stopAtFirst) return true;
        }
    }
    return found;
}

bool CollisionWorld::QueryContacts(CollisionQuery& query, CollisionResult& result) {
    const size_t count = Prepare(query, result);
    bool found = SphereWalk(dynamicNode, query, result);
    if (!(found && (query.flags & CollisionQuery::StopAtFirst)))
        found = SphereWalk(staticRoot, query, result) || found;
    Complete(query, result, count);
    return found;
}

bool CollisionWorld::SphereWalk(const CollisionTreeNode& node, CollisionQuery& query,
                                CollisionResult& result) {
    const bool stopAtFirst = (query.flags & CollisionQuery::StopAtFirst) != 0;
    bool found = false;
    if (node.isLeaf) {
        for (CollisionObject* o : node.items) {
            if (!Unvisited(*o, query) ||
                !SpheresTouch(o->worldCentre, o->radius, query.origin, query.radius))
                continue;
            o->visitStamp = query.stamp;
            result.contacts.push_back({o, nullptr});
            result.hit = true;
            found = true;
            if (stopAtFirst) return true;
        }
    }
    const Vec3 reach{query.radius, query.radius, query.radius};
    const Vec3 min = Sub(query.origin, reach), max = Add(query.origin, reach);
    for (const auto& child : node.children) {
        if (!BoxesOverlap(min, max, child->min, child->max)) continue;
        if (SphereWalk(*child, query, result)) {
            found = true;
            if (stopAtFirst) return true;
        }
    }
    return found;
}

bool CollisionWorld::SweepTest(CollisionQuery& query, CollisionResult& result) {
    result.distanceSquared = CollisionQuery::NoLength;
    const size_t count = Prepare(query, result);
    const Vec3 end = query.End();
    const SegmentHalves halves(query.origin, end);
    inStaticPass = false;
    bool found = SegmentWalk(dynamicNode, query, end, halves, result);
    inStaticPass = true;
    const CollisionTreeNode* start = &staticRoot;
    if (query.cache) {
        const CollisionTreeNode* cached = CachedStaticNode(*query.cache);
        if (cached && PointInside(query.origin, cached->min, cached->max) &&
            PointInside(end, cached->min, cached->max))
            start = cached;
        else
            query.cache->staticNode = nullptr;
    }
    found = SegmentWalk(*start, query, end, halves, result) || found;
    Complete(query, result, count);
    return found;
}

bool CollisionWorld::SegmentWalk(const CollisionTreeNode& node, CollisionQuery& query,
                                 const Vec3& end, const SegmentHalves& halves,
                                 CollisionResult& result) {
    if (inStaticPass && query.cache && query.cache->staticNode != &node &&
        PointInside(query.origin, node.min, node.max) && PointInside(end, node.min, node.max))
        Remember(*query.cache, node);
    bool found = false;
    if (node.isLeaf) {
        CollisionHit hit;
        for (CollisionObject* o : node.items) {
            if (!Unvisited(*o, query) ||
                o->radiusSquared < SegmentCentreDistanceSquared(query.origin, query.direction,
                                                                query.length, o->worldCentre))
                continue;
            o->visitStamp = query.stamp;
            Vec3 point;
            if (!o->RayTest(query, point, hit, query.flagFilter)) continue;
            if (query.filter && !query.filter(query, *o, point, hit, query.filterData)) continue;
            const float d = DistanceSquared(point, query.origin);
            if (!(d < result.distanceSquared)) continue;
            result.distanceSquared = d;
            result.nearestObject = o;
            result.point = point;
            result.nearestHit = hit;
            found = true;
        }
    }
    for (size_t i = 0; i < node.children.size(); ++i) {
        const auto& box = node.childBoxes[i];
        if (!halves.SlabsMeet(box.centre, box.half) ||
            box.reachSquared < SegmentCentreDistanceSquared(query.origin, query.direction,
                                                            query.length, box.centre) ||
            !halves.CrossesMeet(box.centre, box.half))
            continue;
        found = SegmentWalk(*node.children[i], query, end, halves, result) || found;
    }
    return found;
}

bool CollisionWorld::RayCast(const Vec3& origin, const Vec3& direction, float length,
                             Vec3& hitPoint, CollisionHit& hit) {
    if (rayQuery.resetPending) rayQuery.ResetFilters();
    rayQuery.flagFilter = rayFlags;
    rayQuery.origin = origin;
    rayQuery.radius = 1.0f;
    rayQuery.direction = direction;
    rayQuery.length = length;
    if (!SweepTest(rayQuery, rayResult)) return false;
    hitPoint = rayResult.point;
    hit = rayResult.nearestHit;
    return true;
}
