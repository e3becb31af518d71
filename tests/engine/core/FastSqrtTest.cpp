/*
 * Checks two fast approximations, a square root worked out on the float's bits and a reciprocal
 * root with a bounded relative error.
 */
#include "engine/core/FastSqrt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

TEST(FastSqrtTest, HalvesTheExponentBitsExactlyAsSpecifiedForTheseInputs) {
    const struct {
        float x;
        float root;
    } cases[] = {
        {4.0f, 2.0f}, {16.0f, 4.0f}, {0.25f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.5f}, {8.0f, 3.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(FastSqrt(c.x), c.root) << c.x;
    // Odd exponents below 1 shift arithmetically: 0.5 has bits 0x3F000000.
    EXPECT_EQ(std::bit_cast<uint32_t>(FastSqrt(0.5f)), 0x3F400000u);
}

TEST(FastSqrtTest, TheReciprocalIsOneRefinedEstimateWithinOnePercent) {
    EXPECT_EQ(FastInvSqrt(4.0f), 0.5f);
    for (float x : {0.01f, 0.37f, 2.0f, 3.0f, 1000.0f, 123456.0f}) {
        const float exact = 1.0f / std::sqrt(x);
        EXPECT_NEAR(FastInvSqrt(x), exact, exact * 0.01f) << x;
    }
}
