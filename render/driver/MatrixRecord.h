#pragma once
// One of the renderer's matrices with the version that consumers compare to know whether what
// they derived or uploaded from it is stale.
#include "engine/core/Matrix4.h"
#include "render/driver/UniformSemantic.h"

#include <cstdint>

// Records by semantic id, up to the last matrix id; the settable ones (world, view, projection
// and the eight texture matrices) are the ids from world to the last texture matrix.
constexpr int MatrixRecordCount = SemanticViewProjI + 1;
constexpr int FirstSettableMatrix = SemanticWorld;
constexpr int SettableMatrixCount = SemanticTexture7 - SemanticWorld + 1;
static_assert(MatrixRecordCount == 26 && SettableMatrixCount == 11);

struct MatrixRecord {
    Matrix4 matrix;
    uint32_t version = 0;
    bool identity = true; // last reset to the identity
};
