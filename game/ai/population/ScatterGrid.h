#pragma once
// The cells of a scatter batch: the outline's bounding box cut into at most 100 by 100 cells,
// each holding the compact records of the props placed in it, and the orientation matrices the
// records share through a 24-bit key of their ground normal.
#include "engine/core/Matrix4.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CollisionBody;

// One placed prop. Position relative to the centre of the grid's bounds; scale in tenths,
// rotation about the vertical in tenths of a radian.
struct ScatterInstance {
    float position[3] = {0.0f, 0.0f, 0.0f};
    int8_t scale = 0;
    int8_t rotation = 0;
    int8_t itemIndex = 0;
    int16_t matrixIndex = 0;
    CollisionBody* body = nullptr; // owned by the batch
};

struct ScatterCell {
    float distanceSquared = 0.0f; // to the camera, written by each rebuild
    float centreX = 0.0f;
    float centreY = 0.0f;
    std::vector<ScatterInstance> instances;
};

class ScatterGrid {
public:
    static constexpr float StartCellSize = 10.0f;
    static constexpr int32_t MaxCellsPerAxis = 100;
    // The matrix index is 16 bits wide.
    static constexpr size_t MaxMatrices = 32768;

    // How a cell meets the outline.
    enum CellClass { Outside = 0, Crossing = 1, Inside = 2 };

    // A cell's lower-left corner and its two edges (x and y).
    struct Frame {
        Vec3 corner, edge1, edge2;
    };

    ScatterGrid() = default;
    ~ScatterGrid();
    ScatterGrid(const ScatterGrid&) = delete;
    ScatterGrid& operator=(const ScatterGrid&) = delete;

    // Frees the old cells and lays the grid over the box.
    void Init(const Vec3& boundsMin, const Vec3& boundsMax);
    // Every cell and matrix goes (the records' bodies are the batch's to delete first).
    void Clear();
    Frame CellFrame(int32_t column, int32_t row) const;
    // How many of the cell's corners lie in the outline: none, some or all four.
    CellClass ClassifyCell(const std::vector<Vec3>& outline, int32_t column, int32_t row) const;
    // Appends a record at the ground point with the shared matrix of its normal key and returns
    // it; null (nothing added) when the key is new and the matrices are full.
    ScatterInstance* AddInstance(const Vec3& normal, const Vec3& point, int32_t itemIndex,
                                 uint32_t normalKey);

    int32_t Columns() const { return columns; }
    int32_t Rows() const { return rows; }
    float CellWidth() const { return cellWidth; }
    float CellHeight() const { return cellHeight; }
    float OriginX() const { return originX; }
    float OriginY() const { return originY; }
    const Vec3& BoundsMin() const { return boundsMin; }
    const Vec3& BoundsMax() const { return boundsMax; }
    Vec3 BoundsCentre() const;
    // Null until the cell gets its first record, and outside the grid.
    ScatterCell* GetCell(int32_t column, int32_t row) const;
    const Matrix4& GetMatrix(int32_t index) const { return matrices[size_t(index)]; }
    size_t MatrixCount() const { return matrices.size(); }

private:
    Vec3 boundsMin, boundsMax;
    float originX = 0.0f, originY = 0.0f;
    float cellWidth = StartCellSize, cellHeight = StartCellSize;
    float inverseWidth = 1.0f / StartCellSize, inverseHeight = 1.0f / StartCellSize;
    int32_t columns = 0, rows = 0;
    std::vector<std::unique_ptr<ScatterCell>> cells;
    std::map<uint32_t, int16_t> orientationCache;
    std::vector<Matrix4> matrices;
};
