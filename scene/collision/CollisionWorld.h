#pragma once
// Every collision object of the running level: static ones sorted once into an octree, dynamic
// ones in a flat list, and the overlap, contact, sweep and ray queries that walk both.
// Constructing it makes it the collision world; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionTests.h"
#include "scene/collision/FlatObjectTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CollisionWorld : public InstanceHolder<CollisionWorld> {
public:
    // The flag filter of ray casts that the level sets up.
    static constexpr uint32_t DefaultRayFlags = 0x1FFF;

    CollisionWorld();
    ~CollisionWorld();

    // Before the first RebuildTree every object waits for it. After it a dynamic object joins
    // the dynamic list at once, and a static one (or a loose triangle) the static tree, which
    // the next query sorts again.
    void AddObject(CollisionObject* object);
    // Out of the registration list, every static leaf and the dynamic list.
    void RemoveObject(CollisionObject* object);
    // Sorts the registered static objects into the octree and lists the dynamic ones.
    void RebuildTree();
    void InsertDynamic(CollisionObject* object);
    void RemoveDynamic(CollisionObject* object);
    void MoveToDynamic(CollisionObject* object);
    bool IsBuilt() const { return dynamicNode.isLeaf; }

    // A loose triangle of static geometry (level data without a mesh file); all of them form
    // one mesh that joins the world at the next RebuildTree.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint32_t flags);

    // The objects whose shapes overlap query.shape, dynamic ones first.
    bool OverlapTest(CollisionQuery& query, CollisionResult& result);
    // The objects whose bounding spheres touch the sphere origin, radius.
    bool QueryContacts(CollisionQuery& query, CollisionResult& result);
    // The nearest accepted hit along origin + t direction, t in [0, length]; ties go to the
    // first found.
    bool SweepTest(CollisionQuery& query, CollisionResult& result);
    // SweepTest with rayFlags; false, with the outputs untouched, when nothing is hit. Callers
    // pass a unit direction.
    bool RayCast(const Vec3& origin, const Vec3& direction, float length, Vec3& hitPoint,
                 CollisionHit& hit);

    // The static tree's root as the build made it: its bounds and leaf mark (the nodes below it
    // are freed once laid out in the flat tree, which the walks read).
    const CollisionTreeNode& GetStaticRoot() const { return staticRoot; }
    const FlatObjectTree& GetStaticTree() const { return staticTree; }
    const std::vector<CollisionObject*>& GetDynamicObjects() const { return dynamicNode.items; }
    const std::vector<CollisionObject*>& GetRegisteredObjects() const { return objects; }

    uint32_t rayFlags = DefaultRayFlags;

private:
    // The walks of the static tree, and the tests of one list (a leaf's or the dynamic one).
    bool OverlapWalk(const FlatObjectNode& node, CollisionQuery& query, CollisionResult& result);
    bool OverlapList(CollisionObject* const* list, size_t count, CollisionQuery& query,
                     CollisionResult& result);
    bool SphereWalk(const FlatObjectNode& node, CollisionQuery& query, CollisionResult& result);
    bool SphereList(CollisionObject* const* list, size_t count, CollisionQuery& query,
                    CollisionResult& result);
    bool SegmentWalk(const FlatObjectNode& node, CollisionQuery& query, const Vec3& end,
                     const SegmentHalves& halves, CollisionResult& result);
    bool SegmentList(CollisionObject* const* list, size_t count, CollisionQuery& query,
                     CollisionResult& result);
    // The static tree of every registered static object and loose triangle.
    void BuildStaticTree();
    // Sorts the static tree again when objects came since it was built.
    void RefreshStaticTree();
    // Switches the ignored objects off and back on around a query.
    size_t Prepare(CollisionQuery& query, CollisionResult& result);
    void Complete(CollisionQuery& query, CollisionResult& result, size_t switchedOff);
    // The candidate filter without its stamp: enabled, not yet visited by this query, of a type
    // and flags it takes. The walks stamp an object only once it has also passed the sphere test
    // after it: one turned down stays unstamped, and the same tests turn it down again wherever
    // else it is met, so the answers are those of stamping every candidate.
    bool Unvisited(const CollisionObject& object, const CollisionQuery& query) const;
    // The cache's static node when it is of the tree built last, else null.
    const FlatObjectNode* CachedStaticNode(const CollisionQueryCache& cache) const;
    void Remember(CollisionQueryCache& cache, const FlatObjectNode& node) const;

    std::vector<CollisionObject*> objects;
    CollisionTreeNode staticRoot; // only the root's bounds and leaf mark outlive the build
    FlatObjectTree staticTree;
    uint64_t staticBuild; // the number of the static tree's build, never reused in the process
    CollisionTreeNode dynamicNode;             // its leaf mark says the world is built
    bool staticStale = false;                  // static objects came after the tree was built
    std::vector<CollisionObject*> switchedOff; // by the running query's ignore list

    std::vector<Vec3> looseVertices;
    std::vector<CollisionGeometry::IndexedTriangle> looseTriangles;
    std::unique_ptr<CollisionGeometry> looseMesh;

    CollisionQuery rayQuery;
    CollisionResult rayResult;
};
