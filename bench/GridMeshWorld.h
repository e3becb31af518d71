#pragma once
// A height-field grid mesh of the benchmarks, written with the collision-file writer and read
// as a level's mesh is read, alone in a collision world of its own.
#include "engine/core/MemoryStream.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionWorld.h"
#include "tools/lib/CollisionWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GridMeshWorld {
    // cells x cells squares of cellSize from the origin, two triangles each, at height(c, r).
    GridMeshWorld(uint32_t cells, float cellSize, float (*height)(uint32_t, uint32_t)) {
        CollisionWriter writer;
        writer.AddGrid({0, 0, 0}, cells, cells, cellSize, 0x1, height);
        bytes = writer.Bytes();
        stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                PooledString("grid"));
        stream->Open();
        mesh.SetStream(stream.get());
        mesh.Load();
        mesh.Refresh();
        world.AddObject(&mesh);
        world.RebuildTree();
    }
    ~GridMeshWorld() { stream->Close(); }
    CollisionWorld world;
    std::vector<uint8_t> bytes;
    std::unique_ptr<MemoryStream> stream;
    CollisionGeometry mesh;
};
