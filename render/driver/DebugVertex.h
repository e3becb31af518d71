#pragma once
// One vertex handed to the debug drawer: a world position, texture coordinates and an ARGB
// colour (alpha in the top byte).
#include <cstdint>

struct DebugVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
};
