#pragma once
// A triangle mesh as a collision shape: read from a collision-geometry file (or given its
// triangles), placed by position and rotation, searched through its own triangle octree.
//
// File (little-endian): u32 version 100; u32 n, n vertices of three f32; u32 m, m entries of
// 12 bytes (skipped); u32 t, t triangles of u16 a, b, c, u16 (unused), u32 surface flags.
#include "engine/core/Resource.h"
#include "scene/collision/CollisionObject.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/FlatTriangleTree.h"
#include "scene/collision/PreparedTriangle.h"

#include <cstdint>
#include <vector>

class CollisionBody;
struct MeshSegmentWalk;

class CollisionGeometry : public CollisionObject, public Resource {
public:
    static constexpr uint32_t Version = 100;
    static constexpr uint32_t VertexBytes = 12;
    static constexpr uint32_t SkippedEntryBytes = 12;
    static constexpr uint32_t TriangleBytes = 12;

    // A triangle given by vertex indices, as the file stores it.
    struct IndexedTriangle {
        uint32_t a = 0, b = 0, c = 0;
        uint32_t flags = 0;
    };

    CollisionGeometry();

    void Refresh() override;
    void UpdateIfDirty() override;
    void Update() override;
    bool RayTest(const CollisionQuery& query, Vec3& point, CollisionHit& hit,
                 uint32_t flagFilter) override;
    bool Overlap(CollisionQuery* query, CollisionObject& box, const CollisionTriangle** contact,
                 uint32_t flagFilter) override;
    int32_t GetTouchValue(uint32_t) const override { return 0; }
    void ClearTouchValue() override {}

    // Remembers the stream and refreshes; true.
    bool SetStream(Stream* source) override;
    // 0 when the file was read; -1, logged, for another version, a cut or an index past the
    // vertices.
    int32_t Load() override;
    void Unload() override {}

    // Gives the mesh its own copy of vertices and triangles (a tool or a test builds one so);
    // false, changing nothing, when an index is not below the vertex count.
    bool SetTriangles(const std::vector<Vec3>& vertices,
                      const std::vector<IndexedTriangle>& triangles);

    // The boundary of a flat mesh that triangulates a simple polygon, as a ring of vertex
    // positions appended to out: the part edge-connected to the start triangle; nothing for
    // fewer than three vertices or no triangle.
    void BuildOutline(std::vector<Vec3>& out) const;

    uint32_t GetVertexCount() const { return vertexCount; }
    const Vec3* GetVertices() const { return vertices; }
    const std::vector<CollisionTriangle>& GetTriangles() const { return triangleRecords; }
    const TriangleTreeNode& GetRoot() const { return root; }
    // The number of the triangle tree's build: never reused in the process, a new one each time
    // the tree is rebuilt.
    uint64_t GetSerial() const { return serial; }

private:
    bool ReadBody(Stream& source);
    // Points the triangle records into block (n vertices) and gathers their flags.
    void TakeTriangles(const Vec3* block, uint32_t n,
                       const std::vector<IndexedTriangle>& triangles);
    void ComputeLocalBounds();
    void RebuildTree();
    // The triangle-tree node to start from, from the query's cache (may be null); slot is where
    // the cache keeps this mesh's node (null without a cache), for Remember.
    const FlatTriangleNode* CachedStart(CollisionQueryCache* cache, const Vec3& min,
                                        const Vec3& max, const FlatTriangleNode**& slot) const;
    static void Remember(const FlatTriangleNode** slot, const FlatTriangleNode* node);
    // mayHold: false when the node is known not to hold the whole segment (its parent does not).
    bool WalkSegment(const FlatTriangleNode& node, const MeshSegmentWalk& walk, bool mayHold,
                     const FlatTriangleNode*& working, Vec3& point, CollisionHit& hit) const;
    bool WalkBox(const FlatTriangleNode& node, const CollisionBody& box, const Vec3& centre,
                 const Vec3& localMin, const Vec3& localMax, bool caching,
                 const FlatTriangleNode*& working, const CollisionTriangle** contact,
                 uint32_t flagFilter);

    const Vec3* vertices = nullptr;
    uint32_t vertexCount = 0;
    std::vector<Vec3> ownedVertices; // when the stream keeps no memory of its own
    std::vector<CollisionTriangle> triangleRecords;
    // Made with the tree: the tree laid out for the walks, and by its slots (FlatTriangleTree)
    // each triangle's prepared terms and the stamp of the last walk that tested it.
    std::vector<PreparedTriangle> preparedTriangles;
    std::vector<PreparedTriangle::Thirds> preparedThirds;
    mutable std::vector<uint32_t> slotStamps;
    TriangleTreeNode root;
    FlatTriangleTree flat;
    uint64_t serial;
};
