#include "fx/effects/Trail.h"

#include "engine/core/FastSqrt.h"
#include "fx/effects/TrailDef.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t White = 0xFFFFFF;

// A white trail that keeps its length and colours unless a test changes them.
void MakeWhite(TrailDef& def) {
    def.color1 = White;
    def.color2 = White;
}

// The pair at x across a ribbon one unit wide along y.
void AddAt(Trail& trail, float x) {
    trail.AddPointPair(TrailPoint(x, 0, 0), TrailPoint(x, 1, 0));
}

uint8_t Red(uint32_t vertexColour) {
    return uint8_t(vertexColour & 0xFF);
}

} // namespace

TEST(TrailTest, ASinglePairIsBlackAndFinishesUntilTheNextPair) {
    TrailDef def;
    MakeWhite(def);
    Trail trail;
    trail.Init(&def);
    AddAt(trail, 0);
    ASSERT_EQ(trail.GetPointCount(), 2);
    EXPECT_FALSE(trail.IsFinished());
    EXPECT_LT(trail.GetPairLength(0), 1e-19f);
    EXPECT_GT(trail.GetPairLength(0), 0.0f) << "FastSqrt(0) is not 0";
    trail.Update(40);
    EXPECT_EQ(trail.GetColor(0), 0u);
    EXPECT_EQ(trail.GetColor(1), 0u);
    EXPECT_TRUE(trail.IsFinished());
    AddAt(trail, 1);
    EXPECT_FALSE(trail.IsFinished());
}

TEST(TrailTest, SegmentLengthsCarryTheFastRoot) {
    EXPECT_EQ(FastSqrt(2.0f), 1.5f);
    EXPECT_NEAR(FastSqrt(0.04f), 0.205f, 1e-4f);
    TrailDef def;
    MakeWhite(def);
    Trail trail;
    trail.Init(&def);
    AddAt(trail, 0);
    trail.AddPointPair(TrailPoint(1, 1, 0), TrailPoint(1, 2, 0)); // the midpoint moves by (1, 1)
    EXPECT_EQ(trail.GetPairLength(1), 1.5f);
    EXPECT_NEAR(trail.GetLength(), 1.5f, 1e-6f);
}

TEST(TrailTest, PairsThatMoveTooLittleOrCrossAreDropped) {
    const struct {
        const char* what;
        TrailPoint first, second;
        bool kept;
    } cases[] = {
        {"0.19 away", {0.19f, 0, 0}, {0.19f, 1, 0}, false},
        {"0.21 away", {0.21f, 0, 0}, {0.21f, 1, 0}, true},
        {"edges swapped", {1, 1, 0}, {1, 0, 0}, false},
        {"w counts", {0, 0, 0, 0.21f}, {0, 1, 0, 0.21f}, true},
    };
    for (const auto& c : cases) {
        TrailDef def;
        MakeWhite(def);
        Trail trail;
        trail.Init(&def);
        AddAt(trail, 0);
        trail.Update(40); // finished: a dropped pair leaves it so
        trail.AddPointPair(c.first, c.second);
        EXPECT_EQ(trail.GetPointCount(), c.kept ? 4 : 2) << c.what;
        EXPECT_EQ(trail.IsFinished(), !c.kept) << c.what;
    }
}

TEST(TrailTest, WithoutADefinitionOrWhenFullPairsAreDropped) {
    Trail none;
    AddAt(none, 0);
    EXPECT_EQ(none.GetPointCount(), 0);
    none.Init(nullptr);
    EXPECT_EQ(none.GetDef(), nullptr);

    TrailDef def;
    MakeWhite(def);
    Trail trail;
    trail.Init(&def);
    for (int pair = 0; pair < 81; ++pair) AddAt(trail, float(pair));
    EXPECT_EQ(trail.GetPointCount(), Trail::MaxPoints);
    EXPECT_EQ(trail.GetPoint(Trail::MaxPoints - 2)[0], 79.0f) << "the 81st pair was dropped";
    trail.AddPointPairSmoothed(TrailPoint(100, 0, 0), TrailPoint(100, 1, 0));
    EXPECT_EQ(trail.GetPointCount(), Trail::MaxPoints);
}

TEST(TrailTest, ASmoothedAddKeepsThePairsThatMovedFarEnough) {
    const struct {
        float distance;
        int kept;
    } cases[] = {{1.0f, 5}, {2.0f, 9}};
    for (const auto& c : cases) {
        TrailDef def;
        MakeWhite(def);
        Trail trail;
        trail.Init(&def);
        trail.AddPointPairSmoothed(TrailPoint(0, 0, 0), TrailPoint(0, 1, 0)); // a plain first add
        ASSERT_EQ(trail.GetPointCount(), 2);
        trail.AddPointPairSmoothed(TrailPoint(c.distance, 0, 0), TrailPoint(c.distance, 1, 0));
        EXPECT_EQ(trail.GetPointCount(), 2 + 2 * c.kept) << c.distance;
        // The first edge keeps the ribbon's width from the second.
        const float* first = trail.GetPoint(trail.GetPointCount() - 2);
        const float* second = trail.GetPoint(trail.GetPointCount() - 1);
        EXPECT_NEAR(second[1] - first[1], 1.0f, 1e-5f) << c.distance;
    }
}

TEST(TrailTest, ZeroFadeLengthBlackensOnlyTheHead) {
    TrailDef def;
    MakeWhite(def);
    Trail trail;
    trail.Init(&def);
    for (int pair = 0; pair < 4; ++pair) AddAt(trail, float(pair));
    trail.Update(40);
    // The head pair (points 6 and 7) sits at distance 0: 0/0 brightness gives black, and so
    // does the tail pair, which sits at the visible length.
    for (int i : {0, 1, 6, 7}) EXPECT_EQ(trail.GetColor(i), 0u) << i;
    // The others lie inside the visible length at full brightness (255 x 65535 >> 16).
    for (int i : {2, 3, 4, 5}) EXPECT_EQ(trail.GetColor(i), 0xFEFEFEu) << i;
    EXPECT_FALSE(trail.IsFinished());
}

TEST(TrailTest, BrightnessRampsTowardsBothEnds) {
    TrailDef def;
    MakeWhite(def);
    def.headFadeLength = 2.0f;
    def.tailFadeLength = 2.0f;
    Trail trail;
    trail.Init(&def);
    for (int pair = 0; pair < 5; ++pair) AddAt(trail, float(pair)); // length about 4
    trail.Update(40);
    // Pair 3 is 1 from the head (c / 2), pair 1 is 1 from the tail end ((length - c) / 2).
    EXPECT_NEAR(Red(trail.GetColor(6)), 127, 1);
    EXPECT_NEAR(Red(trail.GetColor(2)), 127, 1);
    EXPECT_NEAR(Red(trail.GetColor(4)), 254, 1);
    // u runs from 0 at the head over the visible length; v across.
    EXPECT_EQ(trail.GetTexCoord(9)[0], 0.0f);
    EXPECT_NEAR(trail.GetTexCoord(0)[0], 1.0f, 1e-5f);
    EXPECT_EQ(trail.GetTexCoord(0)[1], 0.0f);
    EXPECT_EQ(trail.GetTexCoord(1)[1], 1.0f);
}

TEST(TrailTest, ColoursDecayPerChannelOncePerUpdate) {
    TrailDef def;
    MakeWhite(def);
    def.redFade = TrailDef::FadeSteps(1.0f);
    def.greenFade = TrailDef::FadeSteps(0.5f);
    def.blueFade = 0;
    Trail trail;
    trail.Init(&def);
    for (int pair = 0; pair < 3; ++pair) AddAt(trail, float(pair));
    trail.Update(40);
    EXPECT_EQ(trail.GetBaseColor(0), 0x007FFFu);
    trail.Update(1000); // the decay ignores the step length
    EXPECT_EQ(trail.GetBaseColor(0), 0x003FFFu);
}

TEST(TrailTest, LengthReductionShortensAndBlackensTheTail) {
    TrailDef def;
    MakeWhite(def);
    def.lengthReductionSpeed = 2.0f;
    Trail trail;
    trail.Init(&def);
    for (int pair = 0; pair < 3; ++pair) AddAt(trail, float(pair)); // lengths 1 and 1
    const float before = trail.GetLength();
    trail.Update(40);
    EXPECT_NEAR(before - trail.GetLength(), 0.08f, 1e-6f);
    // The tail pair is about 2 from the head, beyond the visible 1.92: black.
    EXPECT_EQ(trail.GetColor(0), 0u);
    EXPECT_NE(trail.GetColor(2), 0u);
    // Below 1 the middle pair is black too, and with it the whole ribbon.
    for (int step = 0; step < 30 && !trail.IsFinished(); ++step) trail.Update(40);
    EXPECT_TRUE(trail.IsFinished());
    EXPECT_LT(trail.GetLength(), 1.0f);
    EXPECT_GT(trail.GetLength(), 0.9f);
}

TEST(TrailTest, TextureLoopMapsUOverTheLoopLengthAndZeroFallsBackToTheLength) {
    for (float loop : {0.5f, 0.0f, -1.0f}) {
        TrailDef def;
        MakeWhite(def);
        def.textureLoop = true;
        def.loopLength = loop;
        Trail trail;
        trail.Init(&def);
        for (int pair = 0; pair < 3; ++pair) AddAt(trail, float(pair));
        trail.Update(40);
        const float c = trail.GetPairLength(2) + trail.GetPairLength(1);
        const float expected = loop > 0.0f ? c / loop : c / trail.GetLength();
        EXPECT_NEAR(trail.GetTexCoord(0)[0], expected, 1e-5f) << loop;
    }
}

TEST(TrailTest, ColourAndFadeConversionsSaturate) {
    EXPECT_EQ(TrailDef::PackColor(255.9f, 128.0f, 1.5f), 0xFF8001u);
    EXPECT_EQ(TrailDef::PackColor(300.0f, -5.0f, std::nanf("")), 0xFF0000u);
    const struct {
        float speed;
        int32_t steps;
    } cases[] = {{0.5f, 32768}, {1.0f, 65536}, {3.0f, 65536}, {-1.0f, 0}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(TrailDef::FadeSteps(c.speed), c.steps) << c.speed;
}
