/*
 * Checks the debug drawing helpers by reading back the line vertices and colours they leave in a
 * drawer. The helpers draw through a global drawer that a test must first set.
 */
#include "scene/graph/DebugDrawHelpers.h"
#include "render/driver/DebugDrawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The drawer keeps ARGB colours with red and blue exchanged, in the byte order of GL.
uint32_t AsStored(uint32_t argb) {
    // Alpha and green stay in place while the outer two bytes swap: 0xFF123456 becomes 0xFF563412.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// Without a renderer the drawer keeps what it is given until a flush discards it.
class DebugDrawHelpersTest : public ::testing::Test {
protected:
    // The drawer dies with the fixture, so the global pointer to it is cleared first.
    void TearDown() override { SetDebugDrawer(nullptr); }
    float At(uint32_t vertex, int component) const {
        // Each vertex takes four floats, hence the stride of 4.
        return drawer.LinePositions()[vertex * 4 + uint32_t(component)];
    }
    DebugDrawer drawer;
};

TEST_F(DebugDrawHelpersTest, NothingIsDrawnWithoutADrawer) {
    const uint32_t colour = 0xFF123456;
    DebugDrawLine({0, 0, 0}, {1, 1, 1}, &colour);
    DebugDrawBox({0, 0, 0}, {1, 1, 1}, &colour);
    DebugDrawAxes({}, {}, 1, 1);
    DebugDrawFrame({}, {}, 1, colour);
    DebugDrawDirection({}, {}, 1, colour);
    EXPECT_EQ(drawer.LineVertexCount(), 0u);
}

TEST_F(DebugDrawHelpersTest, AxesAreZRedXGreenAndForwardBlue) {
    SetDebugDrawer(&drawer);
    DebugDrawAxes({1, 2, 3}, {}, 2, 0.5f);
    ASSERT_EQ(drawer.LineVertexCount(), 6u);
    // Every line has two vertices, so the odd indices are the far ends. Alpha 0.5 is 127.5 of 255,
    // cut to 0x7F.
    const struct {
        uint32_t end;
        float x, y, z;
        uint32_t colour;
    } ends[] = {{1, 1, 2, 5, 0x7FFF0000}, {3, 3, 2, 3, 0x7F00FF00}, {5, 1, 0, 3, 0x7F0000FF}};
    for (const auto& e : ends) {
        EXPECT_FLOAT_EQ(At(e.end, 0), e.x);
        EXPECT_FLOAT_EQ(At(e.end, 1), e.y);
        EXPECT_FLOAT_EQ(At(e.end, 2), e.z);
        EXPECT_EQ(drawer.LineColors()[e.end], AsStored(e.colour));
    }
}

TEST_F(DebugDrawHelpersTest, FramesAndDirectionsFollowTheRotation) {
    SetDebugDrawer(&drawer);
    const float half = float(M_PI / 4);
    // A quaternion holds half the angle, so pi / 4 makes a quarter turn.
    const Quat quarterAboutZ{0, 0, -std::sin(half), std::cos(half)};
    DebugDrawDirection({0, 0, 0}, quarterAboutZ, 3, 0xFFFFFFFF);
    DebugDrawFrame({0, 0, 0}, {}, 4, 0xFF00FF00);
    ASSERT_EQ(drawer.LineVertexCount(), 8u);
    // Forward (0, -1, 0) turned a quarter about z.
    EXPECT_NEAR(std::hypot(At(1, 0), At(1, 1)), 3.0f, 1e-5f);
    EXPECT_NEAR(At(1, 2), 0.0f, 1e-6f);
    // The frame's vertices follow the direction's two. Its up and side lines are half the given
    // size, 2 of 4, while forward has the full 4.
    EXPECT_FLOAT_EQ(At(3, 2), 2.0f);
    EXPECT_FLOAT_EQ(At(5, 0), 2.0f);
    EXPECT_FLOAT_EQ(At(7, 1), -4.0f);
}

} // namespace
