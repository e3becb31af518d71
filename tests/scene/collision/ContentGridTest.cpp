// The grid that a mesh's tree keeps its nodes' contents on: a walk may pass over a node only
// when the float test would, so every rounding must lean toward passing.
#include "scene/collision/ContentGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint16_t Top = uint16_t(ContentGrid::Steps);

TEST(ContentGrid, WhateverPassesInFloatsPassesOnTheGrid) {
    const ContentGrid grid({-449.0f, -449.0f, -449.0f}, {451.0f, 451.0f, 451.0f});
    // Pairs a <= b on and between grid lines, beyond the box and at its edges.
    const struct {
        float a, b;
    } pairs[] = {{0.0f, 0.0f},     {5.0f, 5.0f},        {5.0f, 5.0000005f},    {-449.0f, -449.0f},
                 {451.0f, 451.0f}, {-1000.0f, -500.0f}, {500.0f, 1000.0f},     {-Inf, -449.0f},
                 {451.0f, Inf},    {-Inf, Inf},         {0.013733f, 0.01374f}, {450.99f, 450.995f}};
    for (const auto& p : pairs)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(grid.Low(p.a, axis), grid.High(p.b, axis)) << p.a << " " << p.b;
    // A dense sweep of close pairs across the box.
    for (int i = 0; i < 200000; ++i) {
        const float a = -460.0f + float(i) * 0.0046f;
        for (const float gap : {0.0f, 1e-5f, 0.003f}) {
            ASSERT_LE(grid.Low(a, 0), grid.High(a + gap, 0)) << a;
            ASSERT_LE(grid.Low(a, 2), grid.High(a + gap, 2)) << a;
        }
    }
}

TEST(ContentGrid, ValuesBeyondTheBoxClampAndNaNLetsEveryTestPass) {
    const ContentGrid grid({0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f}); // no extent in z
    const struct {
        float v;
        uint16_t low, high;
    } cases[] = {{-Inf, 0, 0},      {-5.0f, 0, 0},   {0.0f, 0, 0}, {10.0f, Top, Top},
                 {20.0f, Top, Top}, {Inf, Top, Top}, {NaN, 0, Top}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid.Low(c.v, 0), c.low) << c.v;
        EXPECT_EQ(grid.High(c.v, 0), c.high) << c.v;
    }
    // Inside, a value's low and high bracket it one step apart at most.
    const uint16_t low = grid.Low(5.0f, 1), high = grid.High(5.0f, 1);
    EXPECT_LE(low, high);
    EXPECT_LE(high - low, 1);
    // Without extent the axis takes one step per unit from the box's low edge.
    EXPECT_EQ(grid.Low(3.5f, 2), 3);
    EXPECT_EQ(grid.High(3.5f, 2), 4);
    const ContentGrid::Box box = grid.Outward({-1.0f, 2.0f, 0.0f}, {NaN, 8.0f, Inf});
    EXPECT_EQ(box.lo[0], 0);
    EXPECT_EQ(box.hi[0], Top);
    EXPECT_EQ(box.hi[2], Top);
    EXPECT_LE(box.lo[1], box.hi[1]);
}

} // namespace
