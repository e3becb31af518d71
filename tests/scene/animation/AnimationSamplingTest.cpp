/*
 * Tests the values sampled between keys. Small descriptions are written to bytes and loaded, then
 * sampled through Animation, while FindKey and DecodeUv are also called directly. Key times count
 * steps of 8 ms but samples are asked for in milliseconds. A cursor, when set, remembers the last
 * key found and must change only the speed of a search, not its result.
 */
#include "scene/animation/AnimationCursor.h"
#include "scene/animation/AnimationKeys.h"
#include "tests/scene/animation/AnimationTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float SampleX(Animation& a, uint32_t ms) {
    Vec3 v;
    a.SamplePosition(v, 0, ms);
    return v.x;
}

TEST(AnimationSamplingTest, PositionsInterpolateHoldAndClamp) {
    struct Case {
        const char* what;
        std::vector<uint16_t> times;
        std::vector<float> xs;
        uint32_t ms;
        float expected;
    };
    // Key time 12 is 96 ms, so 48 ms is half way and 50 ms gives 96 * 50 / 96 = 50. A held key
    // keeps its value through 95 ms and jumps at 96. Of two keys at 80 ms the later one wins.
    // Minus 5 becomes a huge unsigned time and so gives the last key.
    const Case cases[] = {
        {"one key at any time", {40}, {3.0f}, 1000, 3.0f},
        {"half way", {0, 12}, {0.0f, 2.0f}, 48, 1.0f},
        {"finer than the key grid", {0, 12}, {0.0f, 96.0f}, 50, 50.0f},
        {"after the last key", {0, 12}, {0.0f, 2.0f}, 100, 2.0f},
        {"on a key", {0, 12}, {0.0f, 2.0f}, 0, 0.0f},
        {"a held key", {0x8000, 12}, {1.0f, 2.0f}, 95, 1.0f},
        {"after a held key", {0x8000, 12}, {1.0f, 2.0f}, 96, 2.0f},
        {"before the first key", {10, 20}, {4.0f, 8.0f}, 8, 4.0f},
        {"equal first times", {10, 10, 20}, {4.0f, 5.0f, 8.0f}, 80, 5.0f},
        {"a negative time", {0, 12}, {0.0f, 2.0f}, uint32_t(-5), 2.0f},
    };
    for (const Case& c : cases) {
        AnimationDescription d;
        d.nodes.push_back(NodeWithPositions("n", c.times, c.xs));
        LoadedAnimation a(WriteAnimation(d));
        EXPECT_FLOAT_EQ(SampleX(a.animation, c.ms), c.expected) << c.what;
    }
}

TEST(AnimationSamplingTest, KeySearchTakesTheLastOfEqualTimesAndChecksTheCursor) {
    const uint16_t times[] = {0, 5, 5, 9, 12};
    // The count limits the search: with 4 keys the time 12 is not seen. 40 ms is step 5, held by
    // keys 1 and 2, and the later is taken; 32 ms is step 4, still on key 0.
    EXPECT_EQ(animkeys::FindKey(times, 4, 5 * 8, nullptr), 2u);
    EXPECT_EQ(animkeys::FindKey(times, 4, 4 * 8, nullptr), 0u);
    EXPECT_EQ(animkeys::FindKey(times, 5, 200, nullptr), 4u);
    // 80 ms is step 10, between 9 and 12, so key 3. Slot 3 starts at 72 ms and is no use for 8 ms.
    // Slot 1 is a valid start from which the search goes on to key 4. The slot is rewritten with
    // the result in each case.
    struct Case {
        int32_t slot;
        uint32_t ms;
        uint32_t expected;
    };
    // A slot of -1, past the keys or later than the time is not used.
    for (const Case& c : {Case{-1, 80, 3}, Case{7, 80, 3}, Case{3, 8, 0}, Case{1, 100, 4}}) {
        int32_t slot = c.slot;
        EXPECT_EQ(animkeys::FindKey(times, 5, c.ms, &slot), c.expected) << c.slot;
        EXPECT_EQ(slot, int32_t(c.expected));
    }
}

AnimationDescription TwoRotations(const Quat& a, const Quat& b, bool compressed) {
    AnimationDescription d;
    AnimationNodeDescription node;
    node.name = "n";
    node.compressedRotations = compressed;
    node.rotation.times = {0, AnimationKeyTime(80)};
    node.rotation.values = {a, b};
    d.nodes.push_back(node);
    return d;
}

TEST(AnimationSamplingTest, RotationsBlendByTheSignOfTheirDot) {
    const float s = std::sqrt(0.5f);
    const Quat a{s, 0.0f, 0.0f, s};
    const Quat minusA{-s, 0.0f, 0.0f, -s};
    // Both keys are the same rotation with opposite signs, so their dot is -1. The result takes
    // the sign of the nearer key: plus at 0.3, minus at 0.7. The formula for a dot of -0.5 would
    // give plus both times.
    LoadedAnimation opposite(WriteAnimation(TwoRotations(a, minusA, false)));
    Quat q;
    opposite->SampleRotation(q, 0, 24); // f = 0.3
    EXPECT_NEAR(q.x, s, 2e-3f);
    EXPECT_NEAR(q.w, s, 2e-3f);
    opposite->SampleRotation(q, 0, 56); // f = 0.7
    EXPECT_NEAR(q.x, -s, 2e-3f);

    // dot = -0.5: (1 - f) a - f b, normalised.
    const Quat b{std::sqrt(0.75f), 0.0f, 0.0f, -0.5f};
    LoadedAnimation apart(WriteAnimation(TwoRotations(Quat{0, 0, 0, 1}, b, false)));
    apart->SampleRotation(q, 0, 40); // f = 0.5
    // Before normalising x is -0.433 and w is 0.75, with length 0.866, so the result is about
    // (-0.5, 0.866).
    const float x = -0.5f * b.x, w = 0.5f + 0.25f;
    const float length = std::sqrt(x * x + w * w);
    EXPECT_NEAR(q.x, x / length, 2e-2f);
    EXPECT_NEAR(q.w, w / length, 2e-2f);
}

TEST(AnimationSamplingTest, StoredRotationsAreRenormalisedOnlyWhenBlended) {
    // An 8-byte key of length 0.5 stays as stored on a key and is renormalised between keys.
    const Quat half{0.0f, 0.0f, 0.0f, 0.5f};
    LoadedAnimation a(WriteAnimation(TwoRotations(half, half, false)));
    Quat q;
    a->SampleRotation(q, 0, 80);
    EXPECT_NEAR(q.w, 0.5f, 1e-4f);
    a->SampleRotation(q, 0, 40);
    EXPECT_NEAR(q.w, 1.0f, 2e-2f);
}

TEST(AnimationSamplingTest, TheCursorFollowsForwardPlayAndSurvivesJumpsBack) {
    AnimationDescription d;
    std::vector<uint16_t> times;
    std::vector<float> xs;
    // Keys lie 5 steps or 40 ms apart with x equal to the index, so the expected value is ms / 40
    // and the last key is at 1960 ms.
    for (uint16_t i = 0; i < 50; ++i) {
        times.push_back(uint16_t(i * 5));
        xs.push_back(float(i));
    }
    d.nodes.push_back(NodeWithPositions("n", times, xs));
    LoadedAnimation a(WriteAnimation(d));
    AnimationCursor cursor;
    a->activeCursor = &cursor;
    for (uint32_t ms = 0; ms <= 1960; ms += 40)
        EXPECT_NEAR(SampleX(a.animation, ms), ms / 40.0f, 1e-4f);
    EXPECT_EQ(cursor.keys[AnimationCursor::PositionSlot], 49);
    // Slot 49 now lies after the requested time, so it is dropped and the search settles on key
    // 10.
    EXPECT_NEAR(SampleX(a.animation, 400), 10.0f, 1e-4f);
    EXPECT_EQ(cursor.keys[AnimationCursor::PositionSlot], 10);
    cursor.Reset();
    EXPECT_EQ(cursor.keys[AnimationCursor::RotationSlot], AnimationCursor::NoKey);
    // The animation holds a plain pointer to a local that is destroyed before it, so the pointer
    // is cleared first.
    a->activeCursor = nullptr;
}

TEST(AnimationSamplingTest, UvChannelsDecodeFixedPoint) {
    AnimationDescription d;
    AnimationLayerDescription layer;
    layer.uvOffset.times = {0, AnimationKeyTime(800)};
    layer.uvOffset.values = {UvValue{0.0f, 0.0f}, UvValue{1.0f, -2.0f}};
    layer.uvAngle.times = {0, AnimationKeyTime(80)};
    layer.uvAngle.values = {0.0f, 1.0f};
    layer.uvScale.constant = UvValue{2.0f, 0.5f};
    d.textures.push_back({"water", {layer}});
    LoadedAnimation a(WriteAnimation(d));
    UvPair uv;
    // 200 of 800 ms is a quarter of the way, giving 1 * 0.25 and -2 * 0.25; the angle at 20 of 80
    // ms is a quarter too.
    EXPECT_EQ(a->SampleUvOffset(uv, 0, 0, 200), 1);
    EXPECT_NEAR(uv.u, 0.25f, 1e-4f);
    EXPECT_NEAR(uv.v, -0.5f, 1e-4f);
    float angle;
    a->SampleUvAngle(angle, 0, 0, 20);
    EXPECT_NEAR(angle, 0.25f, 1e-4f);
    a->SampleUvScale(uv, 0, 0, 20);
    EXPECT_FLOAT_EQ(uv.u, 2.0f);
    EXPECT_FLOAT_EQ(uv.v, 0.5f);
    // One unit is 4096 steps, so a stored value is exact to 1/4096.
    EXPECT_FLOAT_EQ(animkeys::DecodeUv(4096), 1.0f);
}

} // namespace
