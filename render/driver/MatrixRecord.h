#pragma once
// One of the renderer's matrices with the version that consumers compare to know whether what
// they derived or uploaded from it is stale.
#include "engine/core/Matrix4.h"

#include <cstdint>

struct MatrixRecord {
    Matrix4 matrix;
    uint32_t version = 0;
    bool identity = true; // last reset to the identity
};
