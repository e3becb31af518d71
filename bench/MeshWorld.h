#pragma once
// A mesh made with the collision-file writer, read back as a level's mesh file is, in a
// collision world of its own (the process's collision world while it lives).
#include "engine/core/MemoryStream.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"
#include "tools/lib/CollisionWriter.h"

#include <memory>
#include <vector>

struct MeshWorld {
    MeshWorld(const CollisionWriter& writer, const char* name) : bytes(writer.Bytes()) {
        stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                PooledString(name));
        stream->Open();
        mesh.SetStream(stream.get());
        mesh.Load();
        mesh.Refresh();
        world.AddObject(&mesh);
        world.RebuildTree();
    }
    ~MeshWorld() { stream->Close(); }
    CollisionWorld world;
    std::vector<uint8_t> bytes;
    std::unique_ptr<MemoryStream> stream;
    CollisionGeometry mesh;
};
