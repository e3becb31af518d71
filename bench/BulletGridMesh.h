#pragma once
// A height-field grid as Bullet's triangle-mesh shape, with the vertices and triangles that
// CollisionWriter::AddGrid makes from the origin: the peer of the collision benchmarks.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

struct BulletGridMesh {
    using HeightFunction = float (*)(uint32_t column, uint32_t row);

    BulletGridMesh(uint32_t gridCells, float gridCellSize, HeightFunction gridHeight)
        : cells(gridCells), cellSize(gridCellSize), height(gridHeight) {
        Build();
    }
    // Makes the arrays and the shape (with its bounding-volume tree) again.
    void Build() {
        vertices.clear();
        indices.clear();
        for (uint32_t r = 0; r <= cells; ++r)
            for (uint32_t c = 0; c <= cells; ++c)
                vertices.insert(vertices.end(),
                                {float(c) * cellSize, float(r) * cellSize, height(c, r)});
        const uint32_t n = cells;
        auto at = [n](uint32_t c, uint32_t r) { return int(r * (n + 1) + c); };
        for (uint32_t r = 0; r < cells; ++r)
            for (uint32_t c = 0; c < cells; ++c)
                indices.insert(indices.end(), {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r),
                                               at(c + 1, r + 1), at(c, r + 1)});
        array = std::make_unique<btTriangleIndexVertexArray>(
            int(indices.size() / 3), indices.data(), int(3 * sizeof(int)), int(vertices.size() / 3),
            vertices.data(), int(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    }

    uint32_t cells;
    float cellSize;
    HeightFunction height;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};
