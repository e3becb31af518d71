/*
 * Checks a wall clock that moves by counted frames instead of real time, and the split of a
 * per-second rate into whole units per frame. Start sets the second and the frame rate, Advance
 * moves on by a number of frames, and ReadWallClock shows the result.
 */
#include "platform/FrameClock.h"

#include <gtest/gtest.h>

namespace {

class FrameClockTest : public ::testing::Test {
protected:
    // The wall clock is shared by the process, so a test must not leave its frame clock behind for
    // the next one.
    void TearDown() override { SetWallClock(nullptr); }
};

TEST_F(FrameClockTest, TheTimeMovesOneFrameAtATimeFromTheStart) {
    FrameClock::Start(1800000000, 60);
    struct Case {
        int64_t frames;
        int64_t seconds;
        int32_t microseconds;
    };
    int64_t at = 0;
    for (const Case& c : {Case{0, 1800000000, 0}, Case{1, 1800000000, 16666},
                          Case{2, 1800000000, 33333}, Case{59, 1800000000, 983333},
                          Case{60, 1800000001, 0}, Case{3600 * 60 + 1, 1800003600, 16666}}) {
        // The table counts frames from the start but Advance takes a step, so going from frame 60
        // to 216001 passes 215941.
        FrameClock::Advance(c.frames - at);
        at = c.frames;
        const WallTime now = ReadWallClock();
        EXPECT_EQ(now.seconds, c.seconds) << c.frames;
        EXPECT_EQ(now.microseconds, c.microseconds) << c.frames;
    }
    // Backwards is no move; a new start begins at its frame 0.
    FrameClock::Advance(-5);
    EXPECT_EQ(ReadWallClock().seconds, 1800003600);
    EXPECT_EQ(ReadWallClock().microseconds, 16666);
    FrameClock::Start(1800000600, 200);
    FrameClock::Advance(3);
    EXPECT_EQ(ReadWallClock().seconds, 1800000600);
    EXPECT_EQ(ReadWallClock().microseconds, 15000);
    EXPECT_EQ(FrameClock::FramesPerSecond(), 200);
}

TEST_F(FrameClockTest, EachSecondsFramesHoldExactlyTheRatesUnits) {
    struct Case {
        int32_t rate, fps, smallest, largest;
    };
    for (const Case& c : {Case{32000, 60, 533, 534}, Case{32000, 200, 160, 160},
                          Case{32000, 7, 4571, 4572}, Case{44100, 60, 735, 735}}) {
        int64_t total = 0;
        for (int64_t frame = 0; frame < int64_t(c.fps) * 10; ++frame) {
            const int32_t units = FrameClock::UnitsInFrame(frame, c.rate, c.fps);
            EXPECT_GE(units, c.smallest);
            EXPECT_LE(units, c.largest);
            total += units;
            // A single frame may round, but a full second must lose nothing: at 60 frames, 40 of
            // 533 units and 20 of 534 make 32000.
            if ((frame + 1) % c.fps == 0) {
                EXPECT_EQ(total, int64_t(c.rate) * ((frame + 1) / c.fps));
            }
        }
    }
    EXPECT_EQ(FrameClock::UnitsInFrame(-1, 32000, 60), 0);
    EXPECT_EQ(FrameClock::UnitsInFrame(0, 32000, 0), 0);
}

} // namespace
