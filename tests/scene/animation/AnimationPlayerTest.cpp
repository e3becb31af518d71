/*
 * Tests the clock that moves an animation's time forward, without any animation data. Over
 * restarts a player for a given length; the tests then set ranges, speed or position and call
 * Advance, checking the new time together with previousTime, loopCount and finished.
 */
#include "scene/animation/AnimationPlayer.h"

#include <gtest/gtest.h>

namespace {

AnimationPlayer Over(int32_t lengthMs, bool looping) {
    AnimationPlayer player;
    player.Restart(lengthMs);
    player.looping = looping;
    return player;
}

TEST(AnimationPlayerTest, AStraightPlayerStopsOnItsLastFrame) {
    AnimationPlayer player = Over(1000, false);
    EXPECT_EQ(player.previousTime, AnimationPlayer::NotAdvanced);
    // 25 steps of 40 land exactly on 1000, so reaching the end is enough to finish. One more step
    // leaves time alone but moves previousTime up to it.
    for (int i = 0; i < 25; ++i) player.Advance(40);
    EXPECT_EQ(player.time, 1000);
    EXPECT_TRUE(player.finished);
    EXPECT_EQ(player.previousTime, 960);
    player.Advance(40);
    EXPECT_EQ(player.time, 1000);
    EXPECT_EQ(player.previousTime, 1000);
    EXPECT_EQ(player.loopCount, 0);
}

TEST(AnimationPlayerTest, StepsWrapIntoTheLoopRangeKeepingThePhase) {
    struct Case {
        const char* what;
        int32_t loopStart, loopEnd, rangeStart, from, step;
        int32_t expected;
    };
    // The part past the loop end is carried over from the later of loopStart and rangeStart: 590 +
    // 40 is 30 past 600, giving 230 or 330. A step of 900 ends 890 past, and 890 % 400 = 90 gives
    // 290. It still counts as one loop. An empty span has nothing to divide by and stays at 600.
    const Case cases[] = {
        {"whole range", 0, 1000, 0, 980, 40, 20},
        {"loop range", 200, 600, 0, 590, 40, 230},
        {"loop start below the range start", 100, 600, 300, 590, 40, 330},
        {"overshoot past a whole span", 200, 600, 0, 590, 900, 290},
        {"empty span", 600, 600, 0, 590, 40, 600},
    };
    for (const Case& c : cases) {
        AnimationPlayer player = Over(1000, true);
        player.loopStart = c.loopStart;
        player.loopEnd = c.loopEnd;
        player.rangeStart = c.rangeStart;
        player.time = c.from;
        player.Advance(c.step);
        EXPECT_EQ(player.time, c.expected) << c.what;
        EXPECT_EQ(player.previousTime, c.from) << c.what;
        EXPECT_EQ(player.loopCount, 1) << c.what;
        EXPECT_TRUE(player.finished) << c.what;
    }
}

TEST(AnimationPlayerTest, SpeedScalesTheStepWithTruncation) {
    struct Case {
        float speed;
        int32_t expected;
    };
    // 40 * 0.01 is 0.4 and truncates to no movement. A negative speed takes time below the range
    // start, to -40, without wrapping.
    for (const Case& c : {Case{0.3f, 12}, Case{0.01f, 0}, Case{2.0f, 80}, Case{-1.0f, -40}}) {
        AnimationPlayer player = Over(1000, true);
        player.speed = c.speed;
        player.Advance(40);
        EXPECT_EQ(player.time, c.expected) << c.speed;
        EXPECT_EQ(player.elapsedTime, c.expected) << c.speed;
        EXPECT_FALSE(player.finished) << "nothing wraps at the range start";
    }
}

TEST(AnimationPlayerTest, SeekClampsAndElapsedTimeOutlivesRestarts) {
    AnimationPlayer player = Over(1000, true);
    player.rangeStart = 100;
    player.Seek(5000);
    EXPECT_EQ(player.time, 1000);
    player.Seek(50);
    EXPECT_EQ(player.time, 100);
    EXPECT_EQ(player.previousTime, 1000);
    // The 30 steps add 1200 and pass the end, so loopCount and finished are set before Restart
    // clears them. The seeks add nothing to elapsedTime.
    for (int i = 0; i < 30; ++i) player.Advance(40);
    player.Restart(500);
    EXPECT_EQ(player.elapsedTime, 1200);
    EXPECT_EQ(player.time, 0);
    EXPECT_EQ(player.loopCount, 0);
    EXPECT_FALSE(player.finished);
    EXPECT_EQ(player.rangeEnd, 500);
}

} // namespace
