#include "platform/FrameClock.h"

#include <atomic>

namespace {
constexpr int64_t MicrosecondsPerSecond = 1000000;

std::atomic<int64_t> startMicroseconds{0};
std::atomic<int32_t> fps{60};
std::atomic<int64_t> frames{0};

// Where the units of frames 0 .. frame-1 end, rounded down.
int64_t UnitsBefore(int64_t frame, int64_t rate, int64_t perSecond) {
    return frame * rate / perSecond;
}

WallTime ReadFrameClock() {
    const int64_t us =
        startMicroseconds.load() + UnitsBefore(frames.load(), MicrosecondsPerSecond, fps.load());
    return {us / MicrosecondsPerSecond, int32_t(us % MicrosecondsPerSecond)};
}
} // namespace

namespace FrameClock {

void Start(int64_t startSeconds, int32_t framesPerSecond) {
    startMicroseconds = startSeconds * MicrosecondsPerSecond;
    fps = framesPerSecond > 0 ? framesPerSecond : 1;
    frames = 0;
    SetWallClock(&ReadFrameClock);
}

void Advance(int64_t count) {
    if (count > 0) frames += count;
}

int32_t FramesPerSecond() {
    return fps.load();
}

int32_t UnitsInFrame(int64_t frame, int32_t rate, int32_t framesPerSecond) {
    if (frame < 0 || rate <= 0 || framesPerSecond <= 0) return 0;
    return int32_t(UnitsBefore(frame + 1, rate, framesPerSecond) -
                   UnitsBefore(frame, rate, framesPerSecond));
}

} // namespace FrameClock
