#pragma once
// The generated terrain of the collision benchmarks: a height-field grid of about 100,000
// triangles, and a deterministic spread of points over it.
#include "engine/core/Vec3.h"

#include <cmath>
#include <cstdint>

namespace terrain {

constexpr uint32_t Cells = 224; // 2 x 224 x 224 = 100,352 triangles
constexpr float CellSize = 4.0f;
constexpr float Extent = Cells * CellSize;

inline float Height(uint32_t c, uint32_t r) {
    return 6.0f * std::sin(float(c) * 0.11f) * std::cos(float(r) * 0.07f);
}

// Point i of a deterministic spread over a square terrain of the given extent, at height z.
inline Vec3 ProbeOver(int64_t i, float z, float extent) {
    const float u = std::fmod(float(i) * 0.618034f, 1.0f),
                v = std::fmod(float(i) * 0.414214f, 1.0f);
    return {(u * 0.9f + 0.05f) * extent, (v * 0.9f + 0.05f) * extent, z};
}

// Point i of the spread over this terrain.
inline Vec3 Probe(int i, float z) {
    return ProbeOver(i, z, Extent);
}

} // namespace terrain
