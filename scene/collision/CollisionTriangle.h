#pragma once
// A triangle as the collision shapes share it: three vertices stored elsewhere (a box's corners,
// a mesh's vertex block, a hit record's copies) and the surface and collision flags.
#include "engine/core/Vec3.h"

#include <cstdint>

struct CollisionTriangle {
    uint32_t visitStamp = 0; // the query that tested it last
    const Vec3* vertexA = nullptr;
    const Vec3* vertexB = nullptr;
    const Vec3* vertexC = nullptr;
    uint32_t flags = 0;
};
