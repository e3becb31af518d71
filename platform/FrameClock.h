#pragma once
// A wall clock that moves only when the host says a frame went by: from a fixed start, frame n
// reads start + n / fps seconds, so a run's times do not depend on how fast the machine draws.
// Installed through SetWallClock; any thread may read it.
#include "platform/Clock.h"

#include <cstdint>

namespace FrameClock {
// Installs the clock at startSeconds, frame 0, moving 1 / framesPerSecond seconds a frame.
void Start(int64_t startSeconds, int32_t framesPerSecond);
// Moves the clock frames frames on.
void Advance(int64_t frames);
int32_t FramesPerSecond();
// Of a rate's units (audio sample frames at 32000 a second), the ones that fall in frame
// frame: rate / fps on average, exactly rate units each second.
int32_t UnitsInFrame(int64_t frame, int32_t rate, int32_t framesPerSecond);
} // namespace FrameClock
