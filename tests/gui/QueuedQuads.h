#pragma once
// What the 2D batch holds of the quads queued since it was last drawn.
#include "gui/SpriteBatch.h"

#include <algorithm>

// The horizontal extent of queued quad q, in pixels.
inline float QueuedQuadWidth(int q) {
    const float* p = SpriteBatchPositions() + q * 4 * SpriteBatchPositionFloats;
    float low = p[0], high = p[0];
    for (int v = 1; v < 4; ++v) {
        low = std::min(low, p[v * SpriteBatchPositionFloats]);
        high = std::max(high, p[v * SpriteBatchPositionFloats]);
    }
    return high - low;
}
