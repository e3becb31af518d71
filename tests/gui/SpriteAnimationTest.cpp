// The animation player's tick table and the tween queue's carry, easing and angle reduction.
#include "gui/GlesSprite.h"
#include "gui/SpriteAnimPlayer.h"
#include "gui/SpriteTween.h"

#include "engine/core/MemoryStream.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Animation 0: two anim-frames of 2 ticks; 1: two of 0 ticks; 2: none.
std::unique_ptr<GlesSprite> Animated() {
    SpriteDescription d;
    d.AddModule(0, 0, 1, 1);
    d.AddFrame({{0, 0, 0, 0}});
    d.AddFrame({{0, 0, 0, 0}});
    d.AddAnimation({{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}});
    d.AddAnimation({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}});
    d.AddAnimation({});
    const std::vector<uint8_t> bytes = WriteSprite(d);
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("anim.bsprite"));
    stream.Open();
    auto sprite = std::make_unique<GlesSprite>();
    EXPECT_TRUE(sprite->Load(stream));
    return sprite;
}

} // namespace

TEST(SpriteAnimPlayerTest, TicksThroughAnimFramesLoopingOrStoppingOnTheLast) {
    auto sprite = Animated();
    struct Case {
        bool loop;
        std::vector<int32_t> frames;
    } cases[] = {
        {true, {0, 1, 1, 0, 0, 1, 1, 0, 0, 1}},
        {false, {0, 0, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SpriteAnimPlayer player(sprite.get());
        player.SetAnim(0, c.loop);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            player.Update(SpriteAnimPlayer::TickMs);
            EXPECT_EQ(player.GetFrame(), c.frames[i]) << c.loop << " update " << i + 1;
        }
    }
}

TEST(SpriteAnimPlayerTest, RefusedAnimationsStopThePlayer) {
    auto sprite = Animated();
    SpriteAnimPlayer player(sprite.get());
    for (int32_t index : {-1, 3, 2}) { // 2 has no anim-frames
        player.SetAnim(0, true);
        player.SetAnim(index, true);
        EXPECT_FALSE(player.IsPlaying()) << index;
    }
    // A loop of 0-tick anim-frames stays where it is.
    player.SetAnim(1, true);
    player.Update(1000);
    EXPECT_EQ(player.GetFrame(), 0);
    player.Reset();
    player.Update(30); // no sprite: nothing
}

TEST(SpriteTweenTest, KeyframesCarryTheirSurplusIntoTheNext) {
    SpriteTween tween;
    tween.Init(nullptr, -1, 0, 10, 20);
    EXPECT_EQ(tween.Advance(0.05f), 0); // empty queue

    tween.AddRotation(0.5f, 0.05f, 2);
    tween.AddRotation(-0.5f, 0.05f, 2);
    EXPECT_EQ(tween.Advance(0.05f), 1); // elapsed == duration: not yet finished
    EXPECT_EQ(tween.GetKeyframeCount(), 2u);
    EXPECT_EQ(tween.Advance(0.04f), 1); // finishes the first, 0.04 s into the second
    EXPECT_EQ(tween.GetKeyframeCount(), 1u);
    EXPECT_NEAR(tween.GetAngle(), SpriteTweenEasing(2)(0.04f, 0.5f, -0.5f, 0.05f), 1e-5f);
    EXPECT_EQ(tween.Advance(0.02f), 0);
    EXPECT_NEAR(tween.GetAngle(), 0.0f, 1e-5f);

    // A move queued behind another starts where the first ended.
    const float first[2] = {100, 20}, second[2] = {100, 60};
    tween.AddMove(first, 0.1f, 0);
    tween.AddMove(second, 0.1f, 1);
    tween.Advance(0.05f);
    EXPECT_NEAR(tween.GetX(), 55, 1e-3f);
    tween.Advance(0.06f); // 0.01 s into the second
    EXPECT_EQ(tween.GetX(), 100);
    EXPECT_GT(tween.GetY(), 20);
    EXPECT_EQ(tween.Advance(1.0f), 0);
    EXPECT_EQ(tween.GetY(), 60);
}

TEST(SpriteTweenTest, EasingCurvesMeetTheirEndsAndUnknownKindsAreLinear) {
    for (int32_t kind : {0, 1, 2, 3, 4, -1}) {
        auto ease = SpriteTweenEasing(kind);
        EXPECT_NEAR(ease(0, 5, 10, 2), 5, 1e-4f) << kind;
        EXPECT_NEAR(ease(2, 5, 10, 2), 15, 1e-4f) << kind;
    }
    EXPECT_EQ(SpriteTweenEasing(7)(1, 0, 10, 2), 5);
    EXPECT_GT(SpriteTweenEasing(2)(1.5f, 0, 10, 2), 10); // back ease-out overshoots
}
