/*
 * Keeps the solid objects of a world and answers overlap, sphere and segment queries about them.
 * Static objects are sorted into an octree that is flattened for the walks, while moving ones sit
 * in a plain list that is searched first. Each query runs Prepare, the dynamic list, the static
 * walk and then Complete; Prepare also rebuilds a stale tree and switches off the ignored objects,
 * which Complete switches on again. Stamps keep an object from being tested twice in one query,
 * and build numbers keep cached nodes from outliving their tree. The list of switched-off objects
 * belongs to the world, so one query must finish before the next begins.
 */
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
    // Objects that are not static are left out of the tree even when they are in the list given to
    // the build.
    bool Takes(const CollisionObject& o) const { return o.isStatic; }
    bool Inside(const CollisionObject& o, const CollisionTreeNode& n) const {
        return BoxInside(o.worldMin, o.worldMax, n.min, n.max);
    }
    bool Overlaps(const CollisionObject& o, const CollisionTreeNode& n) const {
        return BoxesOverlap(o.worldMin, o.worldMax, n.min, n.max);
    }
    // The reverse of Inside: the whole node lies within the object's bounds.
    bool Encloses(const CollisionObject& o, const CollisionTreeNode& n) const {
        return BoxInside(n.min, n.max, o.worldMin, o.worldMax);
    }
};

// The number of the next build of a static tree, of any world of the process.
std::atomic<uint64_t> nextStaticBuild{1};

// Asks for the cache lines of what the candidate filter and the sphere tests read of o.
void PrefetchFilterFields(const CollisionObject& o) {
    // Only a hint to the processor; leaving it out changes speed, not results.
    __builtin_prefetch(&o.enabled);
    __builtin_prefetch(&o.radiusSquared);
}

bool SpheresTouch(const Vec3& a, float ra, const Vec3& b, float rb) {
    // Comparing squares avoids a square root. Radii 1 and 2 reach 3, so centres 2.9 apart touch
    // (8.41 < 9) and centres exactly 3 apart do not.
    const float reach = ra + rb;
    return DistanceSquared(a, b) < reach * reach;
}

} // namespace

CollisionWorld::CollisionWorld() : staticBuild(nextStaticBuild.fetch_add(1)) {}

CollisionWorld::~CollisionWorld() {
    staticRoot.Clear();
    staticTree.Clear();
    dynamicNode.Clear();
}

void CollisionWorld::AddObject(CollisionObject* object) {
    if (object == nullptr) return;
    // Before the first build, dynamic objects are registered with the rest, and RebuildTree puts
    // them in the dynamic list.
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
    // Takes out every entry of the object, should it have been added more than once. The build
    // number stays, so cached nodes remain in use after a removal.
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    staticTree.Remove(object);
    dynamicNode.Remove(object);
}

void CollisionWorld::InsertDynamic(CollisionObject* object) {
    // An object that is disabled, still static or added before the build is passed over silently.
    // There is no check for one already listed.
    if (IsBuilt() && object->enabled && !object->isStatic) dynamicNode.items.push_back(object);
}

void CollisionWorld::RemoveDynamic(CollisionObject* object) {
    if (!IsBuilt()) return;
    auto& list = dynamicNode.items;
    auto found = std::find(list.begin(), list.end(), object);
    // Not being listed is fine, for instance when the object was disabled.
    if (found != list.end()) list.erase(found);
}

// The caller clears isStatic first, or InsertDynamic turns the object away. One that is neither in
// the tree nor possibly waiting for it is left alone, so a second call does not list it twice.
void CollisionWorld::MoveToDynamic(CollisionObject* object) {
    // One still waiting for the stale tree is in no leaf yet.
    if (staticTree.Remove(object) || staticStale) InsertDynamic(object);
}

void CollisionWorld::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint32_t flags) {
    // Each triangle brings its own three vertices: with 6 stored already, the new one gets indices
    // 6, 7 and 8.
    const uint32_t first = uint32_t(looseVertices.size());
    looseVertices.insert(looseVertices.end(), {a, b, c});
    looseTriangles.push_back({first, first + 1, first + 2, flags});
    if (IsBuilt()) staticStale = true;
}

// The full build, which also fills the dynamic list afresh from the registered objects.
// InsertDynamic does nothing until IsBuilt holds, so the loop comes last.
void CollisionWorld::RebuildTree() {
    BuildStaticTree();
    dynamicNode.Clear();
    dynamicNode.min = staticRoot.min;
    dynamicNode.max = staticRoot.max;
    dynamicNode.isLeaf = true;
    for (CollisionObject* o : objects)
        if (o && !o->isStatic) InsertDynamic(o);
}

// Called at the start of each query, so that many additions between two queries cost a single
// build.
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
        // The loose triangles share one mesh, made once and then refilled. It has to join objects
        // before they are copied below, or this build would miss it.
        if (!looseMesh) {
            looseMesh = std::make_unique<CollisionGeometry>();
            objects.push_back(looseMesh.get());
            looseMesh->world = this;
        }
        looseMesh->SetTriangles(looseVertices, looseTriangles);
        // Comes after SetTriangles and before the bounds are united, which read the mesh's
        // worldMin and worldMax.
        looseMesh->Refresh();
    }
    std::vector<CollisionObject*> working = objects;
    staticRoot.Clear();
    // A new number at each build makes CachedStaticNode refuse the nodes remembered from the tree
    // replaced here.
    staticBuild = nextStaticBuild.fetch_add(1);
    bool any = false;
    Vec3 unionMin{-1, -1, -1}, unionMax{1, 1, 1};
    for (CollisionObject* o : working) {
        if (o == nullptr || !o->isStatic) continue;
        // The first static object replaces the starting bounds instead of joining them: a lone
        // object from 10 to 20 gives 10 to 20, not -1 to 20. Without static objects the bounds
        // stay at -1 to 1.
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
    // The walks read the flat copy; the built nodes below the root are not needed again.
    staticTree.Build(staticRoot);
    staticRoot.Clear();
}

size_t CollisionWorld::Prepare(CollisionQuery& query, CollisionResult& result) {
    // Has to precede NextStamp and the walks: a rebuild clears the objects' stamps and replaces
    // the nodes.
    RefreshStaticTree();
    switchedOff.clear();
    for (CollisionObject* o : query.ignore) {
        // Only objects that were enabled are noted, so Complete does not switch on one that the
        // caller had off. An object named twice in ignore is already off the second time and is
        // noted once.
        if (o == nullptr || !o->enabled) continue;
        o->enabled = false;
        // The enabled byte is changed first, since UpdateInWorld acts on it to take the object off
        // the dynamic list.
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
    // A zero normal has no direction and is left as it is.
    if (!result.contacts.empty() && LengthSquared(result.normal) != 0.0f)
        Vec3Normalize(result.normal);
    for (size_t i = 0; i < count; ++i) {
        CollisionObject* o = switchedOff[i];
        o->enabled = true;
        // Puts the object back in the dynamic list, again after its enabled byte has been set.
        if (!o->isStatic) o->UpdateInWorld();
    }
    switchedOff.clear();
}

const FlatObjectNode* CollisionWorld::CachedStaticNode(const CollisionQueryCache& cache) const {
    // The number is compared before the node is used, because a node of an older build may point
    // into freed storage. A new cache holds 0, which no build has.
    return cache.staticBuild == staticBuild ? cache.staticNode : nullptr;
}

// The node and its build number are written together; a node with another build's number would be
// refused or, worse, wrongly accepted.
void CollisionWorld::Remember(CollisionQueryCache& cache, const FlatObjectNode& node) const {
    cache.staticNode = &node;
    cache.staticBuild = staticBuild;
}

bool CollisionWorld::Unvisited(const CollisionObject& o, const CollisionQuery& query) const {
    // Only asks; the list functions set the stamp themselves once an object has passed the sphere
    // test.
    return o.enabled && o.visitStamp != query.stamp && o.Passes(query.typeMask, query.flagFilter);
}

bool CollisionWorld::OverlapTest(CollisionQuery& query, CollisionResult& result) {
    // Returns before Prepare, so result keeps whatever it held.
    if (query.shape == nullptr) return false;
    const size_t count = Prepare(query, result);
    CollisionObject& shape = *query.shape;
    shape.visitStamp = query.stamp;
    bool found = OverlapList(dynamicNode.items.data(), dynamicNode.items.size(), query, result);
    if (!(found && (query.flags & CollisionQuery::StopAtFirst))) {
        const FlatObjectNode* start = &staticTree.Root();
        if (query.cache) {
            const FlatObjectNode* cached = CachedStaticNode(*query.cache);
            // The cached node serves as the start only while it holds the shape's whole bounds.
            // Otherwise the walk starts at the root and fills the emptied cache again on its way
            // down.
            if (cached && BoxInside(shape.worldMin, shape.worldMax, staticTree.Min(*cached),
                                    staticTree.Max(*cached)))
                start = cached;
            else
                query.cache->staticNode = nullptr;
        }
        // The walk stands first in the expression, because with found first a dynamic hit would
        // skip the static tree.
        found = OverlapWalk(*start, query, result) || found;
    }
    Complete(query, result, count);
    return found;
}

bool CollisionWorld::OverlapWalk(const FlatObjectNode& node, CollisionQuery& query,
                                 CollisionResult& result) {
    CollisionObject& shape = *query.shape;
    // Runs before the children are visited, so each deeper node that holds the shape replaces its
    // parent in the cache.
    if (query.cache && query.cache->staticNode != &node &&
        BoxInside(shape.worldMin, shape.worldMax, staticTree.Min(node), staticTree.Max(node)))
        Remember(*query.cache, node);
    // Set again at each node, as an overlap test in an earlier list may have changed the shape's
    // stamp.
    shape.visitStamp = query.stamp;
    const bool stopAtFirst = (query.flags & CollisionQuery::StopAtFirst) != 0;
    bool found = OverlapList(staticTree.Items(node), node.itemCount, query, result);
    if (found && stopAtFirst) return true;
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const FlatObjectNode& child = staticTree.Node(node.firstChild + i);
        if (!BoxesOverlap(shape.worldMin, shape.worldMax, staticTree.Min(child),
                          staticTree.Max(child)))
            continue;
        if (OverlapWalk(child, query, result)) {
            found = true;
            if (stopAtFirst) return true;
        }
    }
    return found;
}

bool CollisionWorld::OverlapList(CollisionObject* const* list, size_t count, CollisionQuery& query,
                                 CollisionResult& result) {
    CollisionObject& shape = *query.shape;
    const bool stopAtFirst = (query.flags & CollisionQuery::StopAtFirst) != 0;
    const bool wantContact = (query.flags & CollisionQuery::WantContact) != 0;
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        CollisionObject* o = list[i];
        // A mesh overlap gives the shape a fresh stamp, so its own stamp cannot keep it from
        // meeting itself.
        if (o == &shape || !Unvisited(*o, query) ||
            !SpheresTouch(shape.worldCentre, shape.radius, o->worldCentre, o->radius))
            continue;
        // Stamped before the exact test, so an object that fails it is not tried again from
        // another node.
        o->visitStamp = query.stamp;
        const CollisionTriangle* contact = nullptr;
        // contact stays null unless WantContact is set, and then the entry below carries no
        // triangle.
        if (!shape.Overlap(&query, *o, wantContact ? &contact : nullptr, query.flagFilter))
            continue;
        result.contacts.push_back({o, contact});
        result.hit = true;
        found = true;
        if (stopAtFirst) return true;
    }
    return found;
}

// Compares bounding spheres only: an object is reported when its sphere reaches the query's, even
// if its actual shape does not. The cache is not used.
bool CollisionWorld::QueryContacts(CollisionQuery& query, CollisionResult& result) {
    const size_t count = Prepare(query, result);
    bool found = SphereList(dynamicNode.items.data(), dynamicNode.items.size(), query, result);
    if (!(found && (query.flags & CollisionQuery::StopAtFirst)))
        found = SphereWalk(staticTree.Root(), query, result) || found;
    Complete(query, result, count);
    return found;
}

bool CollisionWorld::SphereWalk(const FlatObjectNode& node, CollisionQuery& query,
                                CollisionResult& result) {
    const bool stopAtFirst = (query.flags & CollisionQuery::StopAtFirst) != 0;
    bool found = SphereList(staticTree.Items(node), node.itemCount, query, result);
    if (found && stopAtFirst) return true;
    // Nodes are chosen by the box around the sphere, which is larger at the corners; SphereList
    // then makes the exact sphere comparison.
    const Vec3 reach{query.radius, query.radius, query.radius};
    const Vec3 min = Sub(query.origin, reach), max = Add(query.origin, reach);
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const FlatObjectNode& child = staticTree.Node(node.firstChild + i);
        if (!BoxesOverlap(min, max, staticTree.Min(child), staticTree.Max(child))) continue;
        if (SphereWalk(child, query, result)) {
            found = true;
            if (stopAtFirst) return true;
        }
    }
    return found;
}

bool CollisionWorld::SphereList(CollisionObject* const* list, size_t count, CollisionQuery& query,
                                CollisionResult& result) {
    const bool stopAtFirst = (query.flags & CollisionQuery::StopAtFirst) != 0;
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        CollisionObject* o = list[i];
        if (!Unvisited(*o, query) ||
            !SpheresTouch(o->worldCentre, o->radius, query.origin, query.radius))
            continue;
        o->visitStamp = query.stamp;
        result.contacts.push_back({o, nullptr});
        result.hit = true;
        found = true;
        if (stopAtFirst) return true;
    }
    return found;
}

bool CollisionWorld::SweepTest(CollisionQuery& query, CollisionResult& result) {
    // Prepare leaves this field alone, so it is reset here. It is compared with squared distances,
    // so hits 1000 units or more from the origin are not taken, however long the segment.
    result.distanceSquared = CollisionQuery::NoLength;
    const size_t count = Prepare(query, result);
    const Vec3 end = query.End();
    const SegmentHalves halves(query.origin, end);
    bool found = SegmentList(dynamicNode.items.data(), dynamicNode.items.size(), query, result);
    const FlatObjectNode* start = &staticTree.Root();
    if (query.cache) {
        const FlatObjectNode* cached = CachedStaticNode(*query.cache);
        // A box is convex, so with both ends inside it the whole segment is.
        if (cached && PointInside(query.origin, staticTree.Min(*cached), staticTree.Max(*cached)) &&
            PointInside(end, staticTree.Min(*cached), staticTree.Max(*cached)))
            start = cached;
        else
            query.cache->staticNode = nullptr;
    }
    // Runs even after a dynamic hit, since a static object may be nearer. The distance already in
    // result carries over, and only a nearer hit replaces it.
    found = SegmentWalk(*start, query, end, halves, result) || found;
    Complete(query, result, count);
    return found;
}

bool CollisionWorld::SegmentWalk(const FlatObjectNode& node, CollisionQuery& query, const Vec3& end,
                                 const SegmentHalves& halves, CollisionResult& result) {
    if (query.cache && query.cache->staticNode != &node &&
        PointInside(query.origin, staticTree.Min(node), staticTree.Max(node)) &&
        PointInside(end, staticTree.Min(node), staticTree.Max(node)))
        Remember(*query.cache, node);
    bool found = SegmentList(staticTree.Items(node), node.itemCount, query, result);
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const FlatObjectNode& child = staticTree.Node(node.firstChild + i);
        // Three rejections, cheapest idea first: the box axes, the sphere around the node, then
        // the cross products. A child is entered only if it passes them all; a hit already found
        // does not cut the walk short.
        if (!halves.SlabsMeet(child.centre, child.half) ||
            child.reachSquared < SegmentCentreDistanceSquared(query.origin, query.direction,
                                                              query.length, child.centre) ||
            !halves.CrossesMeet(child.centre, child.half))
            continue;
        found = SegmentWalk(child, query, end, halves, result) || found;
    }
    return found;
}

bool CollisionWorld::SegmentList(CollisionObject* const* list, size_t count, CollisionQuery& query,
                                 CollisionResult& result) {
    if (count == 0) return false;
    // The objects lie apart from each other and from the list: asking for all of them before
    // the first test overlaps their cache misses.
    for (size_t i = 0; i < count; ++i) PrefetchFilterFields(*list[i]);
    bool found = false;
    // One hit record for the list, as the objects' tests leave it.
    CollisionHit hit;
    for (size_t i = 0; i < count; ++i) {
        CollisionObject* o = list[i];
        if (!Unvisited(*o, query) ||
            o->radiusSquared < SegmentCentreDistanceSquared(query.origin, query.direction,
                                                            query.length, o->worldCentre))
            continue;
        o->visitStamp = query.stamp;
        Vec3 point;
        if (!o->RayTest(query, point, hit, query.flagFilter)) continue;
        // The filter is asked before distances are compared, so it also sees hits that are not the
        // nearest. After a refusal the object is not tried for a farther point, as it is already
        // stamped.
        if (query.filter && !query.filter(query, *o, point, hit, query.filterData)) continue;
        const float d = DistanceSquared(point, query.origin);
        // After a hit at squared distance 25, one at 9 replaces it and one at 16 is then ignored;
        // a tie keeps the earlier object.
        if (!(d < result.distanceSquared)) continue;
        result.distanceSquared = d;
        result.nearestObject = o;
        result.point = point;
        result.nearestHit = hit;
        found = true;
    }
    return found;
}

// Reuses the world's own rayQuery and rayResult, so its ignore list and other settings carry over
// between casts. On a miss, hitPoint and hit are left untouched.
bool CollisionWorld::RayCast(const Vec3& origin, const Vec3& direction, float length,
                             Vec3& hitPoint, CollisionHit& hit) {
    if (rayQuery.resetPending) rayQuery.ResetFilters();
    // Follows ResetFilters, which would otherwise put the default flag filter back over rayFlags.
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
