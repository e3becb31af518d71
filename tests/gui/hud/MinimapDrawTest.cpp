// The minimap's drawing arithmetic without a renderer: the frame's swing after a turn, where
// icons land and how large, the route line lists and their clamp per screen class, and the map's
// texture matrix.
#include "game/objects/RaceDef.h"
#include "gui/hud/Minimap.h"
#include "gui/hud/MinimapScreenClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float Pi = 3.1415927f;

// A minimap 100 units wide centred at (240, 160), showing 50 world units at zoom 0.
struct DrawFixture {
    Minimap minimap;

    explicit DrawFixture(int32_t screenWidth = 960, int32_t screenHeight = 640,
                         float pixels = 2.0f) {
        minimap.width = 100;
        minimap.height = 100;
        minimap.centreX = 240;
        minimap.centreY = 160;
        minimap.minArea = 50.0f;
        minimap.maxArea = 100.0f;
        minimap.SetScreen(&MinimapScreenClass::Of(screenWidth, screenHeight), pixels);
    }
};

MapRoute::Polar At(float distance, float angle) {
    return {distance, angle};
}

size_t Segments(const std::vector<float>& vertices) {
    return vertices.size() / 8;
}

} // namespace

TEST(MinimapDraw, FrameSwingsAfterASuddenTurnAndDampsOut) {
    Minimap minimap;
    EXPECT_NEAR(minimap.FrameSwing(1.0f, 40), 0.0f, 1e-6f) << "the first draw: no turn";
    EXPECT_NEAR(minimap.FrameSwing(1.05f, 40), 1.5f * std::sin(Pi + 0.4f) / (Pi + 0.4f), 1e-6f);
    // A turn to the left by more than 0.1: no offset now, then 1.5 sin(phi) / phi from pi on.
    EXPECT_EQ(minimap.FrameSwing(0.5f, 40), 0.0f);
    for (float phi : {Pi, Pi + 0.4f, Pi + 0.8f, Pi + 1.2f})
        EXPECT_NEAR(minimap.FrameSwing(0.5f, 40), 1.5f * std::sin(phi) / phi, 1e-5f) << phi;
    // A turn the other way swings the other way.
    minimap.FrameSwing(1.5f, 40);
    minimap.FrameSwing(1.5f, 40);
    EXPECT_NEAR(minimap.FrameSwing(1.5f, 40), -1.5f * std::sin(Pi + 0.4f) / (Pi + 0.4f), 1e-5f);
}

TEST(MinimapDraw, IconsShrinkBeyondTheRadiusAndStopAtTheCutOff) {
    DrawFixture f;
    f.minimap.FrameSwing(0.0f, 0);
    MinimapIconEntry icon;
    icon.distance = 25.0f; // half the radius, straight along bearing 0
    Minimap::IconPlacement place = f.minimap.PlaceIcon(icon, 0.0f);
    ASSERT_TRUE(place.shown);
    EXPECT_FLOAT_EQ(place.scale, 0.25f);
    EXPECT_FLOAT_EQ(place.x, 240.0f - 25.0f);
    EXPECT_FLOAT_EQ(place.y, 160.0f);

    // Twice the radius with maxArea twice it: at the rim, smaller, and only when always shown.
    icon.distance = 100.0f;
    EXPECT_FALSE(f.minimap.PlaceIcon(icon, 0.0f).shown) << "beyond the cut-off of 62.5";
    icon.alwaysShown = true;
    icon.angle = Pi / 2;
    place = f.minimap.PlaceIcon(icon, 0.0f);
    ASSERT_TRUE(place.shown);
    EXPECT_FLOAT_EQ(place.scale, 0.25f * std::max(0.5f, 1.0f - 0.5f * 50.0f / 100.0f));
    EXPECT_NEAR(place.x, 240.0f - 50.0f * Minimap::cosTable[90], 1e-4f);
    EXPECT_NEAR(place.y, 160.0f - 50.0f * Minimap::sinTable[90], 1e-4f);
    // A distance past any level and a bearing that is no number land on the rim, smallest.
    icon.distance = 1.0e30f;
    icon.angle = std::nanf("");
    place = f.minimap.PlaceIcon(icon, 0.0f);
    EXPECT_TRUE(std::isfinite(place.x) && std::isfinite(place.y));
    EXPECT_FLOAT_EQ(place.scale, 0.125f);
    // Negative bearings wrap into the table.
    icon.angle = -Pi / 2;
    EXPECT_NEAR(f.minimap.PlaceIcon(icon, 0.0f).y, 160.0f - 50.0f * Minimap::sinTable[270], 1e-4f);
}

TEST(MinimapDraw, RouteLinesFromTheCentreAlongTheRoute) {
    DrawFixture f;
    MapRoute route;
    const Vec3 player{0.0f, 0.0f, 0.0f};
    std::vector<float> v;

    // No points: centre to target.
    f.minimap.BuildRouteLines(v, route, {-10.0f, 0.0f, 0.0f}, player, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(Segments(v), 1u);
    EXPECT_EQ(v[0], 481.0f);
    EXPECT_EQ(v[1], 321.0f);

    // A straight route: centre -> nearest, the segments between, the last -> target.
    route.points.resize(3);
    route.polar = {At(10, 0), At(20, 0.1f), At(30, 0.2f)};
    f.minimap.BuildRouteLines(v, route, {}, player, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Segments(v), 1u + 2u + 1u);

    // Both ends beyond the radius (50): that segment is left out; one end out is kept.
    route.points.resize(4);
    route.polar = {At(10, 0), At(60, 0.1f), At(70, 0.2f), At(80, 0.3f)};
    f.minimap.BuildRouteLines(v, route, {}, player, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Segments(v), 1u + 1u + 1u);

    // Every bearing turns by more than a quarter from the nearest point on: one centre line.
    route.polar = {At(10, 0), At(10, 2.0f), At(10, 0.0f), At(10, -2.0f)};
    f.minimap.BuildRouteLines(v, route, {}, player, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Segments(v), 1u);

    // A race: only the circuit's own segments.
    Minimap& m = f.minimap;
    const RaceDef race;
    m.race = &race;
    route.polar = {At(10, 0), At(20, 0.1f), At(30, 0.2f), At(40, 0.3f)};
    m.BuildRouteLines(v, route, {}, player, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Segments(v), 3u);
    m.race = nullptr;
}

TEST(MinimapDraw, RouteVerticesAreClampedPerScreenClass) {
    struct Case {
        int32_t w, h;
        bool clamped;
    };
    const Case cases[] = {{960, 640, false},
                          {480, 320, false},
                          {1024, 552, true},
                          {1280, 752, true},
                          {1234, 567, true}};
    for (const Case& c : cases) {
        DrawFixture f(c.w, c.h, 2.0f);
        MapRoute route;
        std::vector<float> v;
        // Far to the left of the centre at (480, 320): x beyond the box on a clamping class.
        f.minimap.BuildRouteLines(v, route, {50.0f, 0.0f, 0.0f}, {}, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(v.size(), 8u);
        // Bearing pi: to the right of the centre, at 480 + 100.
        const float x = v[4];
        if (c.clamped) {
            // Into the box, then 5 toward the centre (the vertex lies a hair above it).
            const MinimapScreenClass& screen = MinimapScreenClass::Of(c.w, c.h);
            EXPECT_FLOAT_EQ(x, float(screen.minX - screen.shift)) << c.w;
        } else {
            EXPECT_FLOAT_EQ(x, 480.0f + 100.0f) << c.w;
        }
    }
    // The shift toward the centre for a vertex above it and too far away.
    DrawFixture f(1024, 552, 4.0f);
    f.minimap.centreX = 210;
    f.minimap.centreY = 50;
    MapRoute route;
    std::vector<float> v;
    // Bearing -pi/2 (270 degrees): y = (50 + 50) * 4 = 400 below the centre's 200, x = 840 on
    // the centre's column; both move 5, y toward the centre.
    f.minimap.BuildRouteLines(v, route, {0.0f, -50.0f, 0.0f}, {}, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[4], 835.0f, 0.1f);
    EXPECT_NEAR(v[5], 395.0f, 0.1f);
    // Near the centre nothing moves.
    f.minimap.BuildRouteLines(v, route, {0.0f, -16.0f, 0.0f}, {}, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(v[4], 840.0f, 0.1f);
    EXPECT_NEAR(v[5], 200.0f + 64.0f, 0.1f);
}

TEST(MinimapDraw, MapMatrixScalesTurnsAndMovesTheQuad) {
    Minimap minimap;
    minimap.minArea = 100.0f;
    minimap.levelWidth = 1000.0f;
    minimap.mapTexWidth = minimap.mapTexHeight = 500.0f;
    minimap.unitsPerTexel = 2.0f;
    minimap.mapOffsetX = 0.0f;
    minimap.mapOffsetY = 0.0f;
    // Seen from (500, 250) with the view angle pi (no turn): the quad's (s, t) goes to
    // k (s - 1/2, t - 1/2) + (u, -v), k = 0.2, u = 0.5, v = 0.25.
    const std::array<float, 16> t = minimap.MapTextureMatrix({500.0f, 250.0f, 0.0f}, Pi);
    auto apply = [&t](float s, float u) {
        return std::array<float, 2>{s * t[0] + u * t[4] + t[12], s * t[1] + u * t[5] + t[13]};
    };
    const auto centre = apply(0.5f, 0.5f);
    EXPECT_NEAR(centre[0], 0.5f, 1e-5f);
    EXPECT_NEAR(centre[1], -0.25f, 1e-5f);
    const auto corner = apply(1.0f, 1.0f);
    EXPECT_NEAR(corner[0], 0.5f + 0.1f, 1e-5f);
    EXPECT_NEAR(corner[1], -0.25f + 0.1f, 1e-5f);
    // A quarter turn of the view turns the quad's axes.
    const std::array<float, 16> q = minimap.MapTextureMatrix({500.0f, 250.0f, 0.0f}, Pi / 2);
    EXPECT_NEAR(q[0], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(q[1]), 0.2f, 1e-5f);
}
