#pragma once
// The loaded collision meshes, kept alive until the level object that loaded one releases it.
// Created on first use and emptied when a world comes and goes. A name loaded twice gives two
// meshes.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"

#include <cstddef>
#include <memory>
#include <vector>

class CollisionGeometry;

class CollisionGeometryCache {
public:
    static CollisionGeometryCache* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static CollisionGeometryCache* PeekInstance() { return instance.Peek(); }

    // Reads the named file through the file system; null when no source has it or it is
    // refused.
    CollisionGeometry* Load(const PooledString& name);
    // Closes the mesh's stream and drops every entry that holds it.
    void Release(CollisionGeometry* mesh);
    size_t GetCount() const { return geometries.size(); }
    // Releases every geometry; holders of a shared one keep theirs alive.
    void Clear() { geometries.clear(); }

private:
    CollisionGeometryCache() = default;
    ~CollisionGeometryCache() = default;

    friend class LazyInstance<CollisionGeometryCache>;
    static LazyInstance<CollisionGeometryCache> instance;

    std::vector<std::shared_ptr<CollisionGeometry>> geometries;
};
