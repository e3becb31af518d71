#pragma once
// One of the renderer's matrices with the version that consumers compare to know whether what
// they derived or uploaded from it is stale.
#include "engine/core/Matrix4.h"

#include <cstdint>

// Records by semantic id 0 .. 25; the settable ones (world, view, projection and the eight
// texture matrices) start at id 2.
constexpr int MatrixRecordCount = 26;
constexpr int FirstSettableMatrix = 2;
constexpr int SettableMatrixCount = 11;

struct MatrixRecord {
    Matrix4 matrix;
    uint32_t version = 0;
    bool identity = true; // last reset to the identity
};
