#pragma once
// One collision question as the caller describes it and reuses it, the answer it gets, and the
// per-prober cache of where its last question was answered.
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionHit.h"
#include "scene/collision/OctreeNode.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CollisionObject;
struct CollisionQuery;
struct FlatTriangleNode;

using CollisionTreeNode = OctreeNode<CollisionObject>;
using TriangleTreeNode = OctreeNode<CollisionTriangle>;

// The deepest nodes that held this prober's last question: of the static tree, and of each
// mesh's triangle tree. Each is kept with the number of the build of its tree (never reused in
// the process, a new one at each rebuild), so that a node of a tree rebuilt or freed since, or of
// a world or mesh made at a freed one's address, is never used again.
struct CollisionQueryCache {
    const CollisionTreeNode* staticNode = nullptr;
    uint64_t staticBuild = 0; // the build of the static tree that staticNode belongs to
    std::unordered_map<uint64_t, const FlatTriangleNode*> meshNodes; // by the mesh tree's build
};

// A segment hit counts only when the filter, if any, returns true.
using CollisionFilter = bool (*)(const CollisionQuery& query, CollisionObject& object,
                                 const Vec3& point, const CollisionHit& hit, uintptr_t data);

struct CollisionQuery {
    // The engine-wide default flag filter; the game sets it at start.
    static uint32_t defaultFlagFilter;
    static constexpr uint32_t StopAtFirst = 0x1;
    static constexpr uint32_t WantContact = 0x2;
    static constexpr uint32_t AllTypes = 0xFFFF;
    static constexpr float NoLength = 999999.0f;

    // Takes the stamp of a new query from the process-wide counter (32 bits: a stamp repeats
    // only after four billion queries).
    static uint32_t NextStamp();

    // The defaults of flags, filters, type mask, cache and scratch slot.
    void ResetFilters();
    // Segment tests take faces from both sides when a flag bit asks for it.
    bool BothSides() const { return (flags & (StopAtFirst | WantContact)) != 0; }
    Vec3 End() const {
        return {origin.x + direction.x * length, origin.y + direction.y * length,
                origin.z + direction.z * length};
    }

    CollisionQueryCache* cache = nullptr;
    const FlatTriangleNode* scratchNode = nullptr;
    uint32_t flags = 0;
    uint32_t flagFilter = defaultFlagFilter;
    uint32_t typeMask = AllTypes;
    bool resetPending = true;
    CollisionFilter filter = nullptr;
    uintptr_t filterData = 0;
    std::vector<CollisionObject*> ignore;
    Vec3 origin;
    float radius = 1.0f;
    Vec3 direction{0, 0, -1};
    float length = NoLength;
    CollisionObject* shape = nullptr;
    uint32_t stamp = 0;
};

struct CollisionContact {
    CollisionObject* object = nullptr;
    const CollisionTriangle* value = nullptr; // the touched triangle when asked for
};

struct CollisionResult {
    bool hit = false;
    std::vector<CollisionContact> contacts;
    Vec3 normal;
    CollisionObject* nearestObject = nullptr;
    Vec3 point;
    CollisionHit nearestHit;
    float distanceSquared = CollisionQuery::NoLength;
};
