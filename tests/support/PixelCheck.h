#pragma once
// Reading back what was drawn: one pixel of the bound framebuffer as RGBA bytes, and a
// comparison with a tolerance per channel for gtest.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

using Pixel = std::array<int, 4>;

inline Pixel ReadPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

// Each channel within tolerance of the expected one; an expected -1 takes any value (alpha
// blends too where blending is on).
constexpr int AnyAlpha = -1;
inline ::testing::AssertionResult Near(const Pixel& got, const Pixel& want, int tolerance = 6) {
    for (int i = 0; i < 4; ++i)
        if (want[size_t(i)] != AnyAlpha && std::abs(got[size_t(i)] - want[size_t(i)]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel " << got[0] << "," << got[1] << "," << got[2] << "," << got[3]
                   << " wanted " << want[0] << "," << want[1] << "," << want[2] << "," << want[3];
    return ::testing::AssertionSuccess();
}
