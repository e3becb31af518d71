#pragma once
// A height-field grid mesh of the benchmarks in a collision world of its own.
#include "bench/MeshWorld.h"

#include <cstdint>

struct GridMeshWorld : MeshWorld {
    // cells x cells squares of cellSize from the origin, two triangles each, at height(c, r).
    GridMeshWorld(uint32_t cells, float cellSize, float (*height)(uint32_t, uint32_t))
        : MeshWorld(Grid(cells, cellSize, height), "grid") {}

    static CollisionWriter Grid(uint32_t cells, float cellSize,
                                float (*height)(uint32_t, uint32_t)) {
        CollisionWriter writer;
        writer.AddGrid({0, 0, 0}, cells, cells, cellSize, 0x1, height);
        return writer;
    }
};
