/*
 * Opens a named file, builds a collision mesh from it and keeps a shared pointer to it, while
 * callers get a plain pointer that owns nothing.
 */
#include "scene/collision/CollisionGeometryCache.h"

#include "engine/core/FileSystem.h"
#include "engine/core/ResourceDeleter.h"
#include "engine/core/Stream.h"
#include "scene/collision/CollisionGeometry.h"

#include <algorithm>

LazyInstance<CollisionGeometryCache> CollisionGeometryCache::instance;

CollisionGeometry* CollisionGeometryCache::Load(const PooledString& name) {
    Stream* source = FileSystem::GetInstance()->Open(name);
    if (source == nullptr) return nullptr;
    source->Open();
    source->Seek(0);
    auto* made = new CollisionGeometry();
    made->SetName(name);
    std::shared_ptr<CollisionGeometry> mesh(made, zor::res::ResourceDeleter());
    mesh->SetStream(source);
    // The mesh is not in the list yet, so a refusal closes the stream here and the local pointer
    // hands the mesh to its deleter.
    if (mesh->Load() != 0) {
        source->Close();
        return nullptr;
    }
    geometries.push_back(mesh);
    return made;
}

void CollisionGeometryCache::Release(CollisionGeometry* mesh) {
    if (mesh == nullptr) return;
    // Comes before the erase, which may drop the last owner.
    if (Stream* source = mesh->GetStream()) source->Close();
    geometries.erase(std::remove_if(geometries.begin(), geometries.end(),
                                    [mesh](const auto& held) { return held.get() == mesh; }),
                     geometries.end());
}
