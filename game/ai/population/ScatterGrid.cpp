/*
 * Lays a uniform grid over a box, tells how each cell meets an outline, and files placed props
 * into the cell under their ground point. Init sets the cell counts, sizes and origin that the
 * other methods work from, so it has to run before records can be added. A record holds an index
 * into one shared matrix list instead of its own orientation, so records stay small and props on
 * similar ground share a matrix.
 */
#include "game/ai/population/ScatterGrid.h"

#include "engine/core/Quat.h"
#include "engine/core/Saturate.h"
#include "game/ai/population/AreaOutline.h"

#include <algorithm>

namespace {

// The direction the orientation matrices look along.
constexpr Vec3 LookDirection{0.0f, -1.0f, 0.0f};

} // namespace

ScatterGrid::~ScatterGrid() = default;

void ScatterGrid::Clear() {
    // The records' body pointers are raw, so dropping the cells deletes no body.
    cells.clear();
    orientationCache.clear();
    matrices.clear();
    columns = rows = 0;
}

void ScatterGrid::Init(const Vec3& minimum, const Vec3& maximum) {
    cells.clear();
    cellWidth = cellHeight = StartCellSize;
    const float extentX = maximum.x - minimum.x, extentY = maximum.y - minimum.y;
    columns = TruncateToInt32(extentX / cellWidth);
    rows = TruncateToInt32(extentY / cellHeight);
    // Large boxes get wider cells instead of more of them: 2500 units would give 250 columns, so
    // the width becomes 25 and the count 100.
    if (columns > MaxCellsPerAxis) {
        cellWidth = extentX * 0.01f;
        columns = TruncateToInt32(extentX / cellWidth);
    }
    if (rows > MaxCellsPerAxis) {
        cellHeight = extentY * 0.01f;
        rows = TruncateToInt32(extentY / cellHeight);
    }
    // A box of NaNs or negative extent gives no cells rather than a huge array.
    columns = std::clamp(columns, 0, MaxCellsPerAxis);
    rows = std::clamp(rows, 0, MaxCellsPerAxis);
    inverseWidth = 1.0f / cellWidth;
    inverseHeight = 1.0f / cellHeight;
    boundsMin = minimum;
    boundsMax = maximum;
    originX = minimum.x;
    originY = minimum.y;
    // Every entry starts as a null pointer; AddInstance makes a cell when its first record
    // arrives.
    cells.resize(size_t(columns) * size_t(rows));
}

Vec3 ScatterGrid::BoundsCentre() const {
    return {(boundsMin.x + boundsMax.x) * 0.5f, (boundsMin.y + boundsMax.y) * 0.5f,
            (boundsMin.z + boundsMax.z) * 0.5f};
}

ScatterCell* ScatterGrid::GetCell(int32_t column, int32_t row) const {
    // Without the column test, a column equal to the count would silently read the first cell of
    // the next row.
    if (column < 0 || row < 0 || column >= columns || row >= rows) return nullptr;
    return cells[size_t(column) + size_t(columns) * size_t(row)].get();
}

ScatterGrid::Frame ScatterGrid::CellFrame(int32_t column, int32_t row) const {
    return {{originX + float(column) * cellWidth, originY + float(row) * cellHeight, 0.0f},
            {cellWidth, 0.0f, 0.0f},
            {0.0f, cellHeight, 0.0f}};
}

ScatterGrid::CellClass ScatterGrid::ClassifyCell(const std::vector<Vec3>& outline, int32_t column,
                                                 int32_t row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return Outside;
    int inside = 0;
    for (int32_t i = column; i <= column + 1; ++i)
        for (int32_t j = row; j <= row + 1; ++j)
            if (PointInOutline(outline, originX + float(i) * cellWidth,
                               originY + float(j) * cellHeight))
                ++inside;
    return inside == 0 ? Outside : inside == 4 ? Inside : Crossing;
}

ScatterInstance* ScatterGrid::AddInstance(const Vec3& normal, const Vec3& point, int32_t itemIndex,
                                          uint32_t normalKey) {
    if (columns <= 0 || rows <= 0) return nullptr;
    int16_t matrixIndex = 0;
    // The first normal seen for a key fixes the matrix; later normals with that key reuse it, even
    // when the list is full.
    auto found = orientationCache.find(normalKey);
    if (found != orientationCache.end()) {
        matrixIndex = found->second;
    } else {
        if (matrices.size() >= MaxMatrices) return nullptr;
        Quat rotation;
        QuaternionLookRotation(rotation, LookDirection, normal);
        matrices.emplace_back();
        QuaternionToMatrix(matrices.back(), rotation);
        matrixIndex = int16_t(matrices.size() - 1);
        orientationCache.emplace(normalKey, matrixIndex);
    }
    // Truncation can leave a strip past the last whole cell, which the clamp assigns to that cell:
    // 37 units give 3 columns, and a point at 35 goes from column 3 to 2.
    const int32_t column =
        std::clamp(TruncateToInt32((point.x - originX) * inverseWidth), 0, columns - 1);
    const int32_t row =
        std::clamp(TruncateToInt32((point.y - originY) * inverseHeight), 0, rows - 1);
    std::unique_ptr<ScatterCell>& cell = cells[size_t(column) + size_t(columns) * size_t(row)];
    if (!cell) {
        cell = std::make_unique<ScatterCell>();
        cell->centreX = originX + (float(column) + 0.5f) * cellWidth;
        cell->centreY = originY + (float(row) + 0.5f) * cellHeight;
    }
    const Vec3 centre = BoundsCentre();
    ScatterInstance record;
    record.position[0] = point.x - centre.x;
    record.position[1] = point.y - centre.y;
    record.position[2] = point.z - centre.z;
    record.itemIndex = int8_t(itemIndex);
    record.matrixIndex = matrixIndex;
    cell->instances.push_back(record);
    // The pointer leads into the cell's vector, so a later record in the same cell may invalidate
    // it.
    return &cell->instances.back();
}
