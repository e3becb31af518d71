#pragma once
// The collision geometry of the loaded models by name, shared by their instances. Created on
// first use and emptied at level teardown. The geometry records come with the model reader.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

class CollisionGeometry;

class CollisionGeometryCache {
public:
    static CollisionGeometryCache* GetInstance() { return instance.Get(); }
    static void Destroy() { instance.Destroy(); }
    static CollisionGeometryCache* PeekInstance() { return instance.Peek(); }

    void Add(const PooledString& name, std::shared_ptr<CollisionGeometry> geometry) {
        geometries[name] = std::move(geometry);
    }
    bool IsCached(const PooledString& name) const { return geometries.count(name) != 0; }
    size_t GetCount() const { return geometries.size(); }
    // Releases every geometry; instances that still hold one keep theirs alive.
    void Clear() { geometries.clear(); }

private:
    CollisionGeometryCache() = default;
    ~CollisionGeometryCache() = default;

    friend class LazyInstance<CollisionGeometryCache>;
    static LazyInstance<CollisionGeometryCache> instance;

    std::unordered_map<PooledString, std::shared_ptr<CollisionGeometry>, PooledStringHash>
        geometries;
};
