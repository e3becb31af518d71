#pragma once
// One collision question as the caller describes it and reuses it, the answer it gets, and the
// per-prober cache of where its last question was answered.
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionHit.h"
#include "scene/collision/OctreeNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CollisionObject;
struct CollisionQuery;
struct FlatObjectNode;
struct FlatTriangleNode;

using CollisionTreeNode = OctreeNode<CollisionObject>;
using TriangleTreeNode = OctreeNode<CollisionTriangle>;

// The deepest nodes that held this prober's last question: of the static tree, and of each
// mesh's triangle tree. Each is kept with the number of the build of its tree (never reused in
// the process, a new one at each rebuild), so that a node of a tree rebuilt or freed since, or of
// a world or mesh made at a freed one's address, is never used again.
struct CollisionQueryCache {
    // The first meshes a prober meets are kept in place, each found by one compare (a hash
    // lookup per mesh test was a tenth of a cached ground probe); the rest go to the map. Both
    // hold values only, so that a copied cache stays sound.
    static constexpr size_t InlineMeshes = 4;
    struct MeshEntry {
        uint64_t build = 0; // 0: free (builds start at 1)
        const FlatTriangleNode* node = nullptr;
    };

    // The node kept for the mesh tree of build, made null when it is new; stays in place until
    // the cache goes.
    const FlatTriangleNode*& MeshNode(uint64_t build) {
        for (MeshEntry& entry : inlineMeshes) {
            if (entry.build == build) return entry.node;
            if (entry.build == 0) {
                entry.build = build;
                return entry.node;
            }
        }
        return moreMeshes.try_emplace(build, nullptr).first->second;
    }
    // The node kept for the mesh tree of build, or null.
    const FlatTriangleNode* KnownMeshNode(uint64_t build) const {
        for (const MeshEntry& entry : inlineMeshes)
            if (entry.build == build) return entry.node;
        const auto found = moreMeshes.find(build);
        return found == moreMeshes.end() ? nullptr : found->second;
    }
    // How many mesh trees the cache has met.
    size_t MeshCount() const {
        size_t count = moreMeshes.size();
        for (const MeshEntry& entry : inlineMeshes) count += entry.build != 0 ? 1 : 0;
        return count;
    }

    const FlatObjectNode* staticNode = nullptr;
    uint64_t staticBuild = 0; // the build of the static tree that staticNode belongs to

private:
    std::array<MeshEntry, InlineMeshes> inlineMeshes;
    std::unordered_map<uint64_t, const FlatTriangleNode*> moreMeshes; // by the mesh tree's build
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
