/*
 * Averages the frame rate over short windows of clock time and draws the latest average each
 * frame.
 */
#include "app/game/FrameRateDisplay.h"

#include "engine/core/System.h"
#include "scene/graph/DebugDrawHelpers.h"

#include <cstdio>

namespace {

constexpr double SecondsPerMs = 0.001;

} // namespace

void FrameRateDisplay::Draw() {
    const int64_t now = System::GetTimeMs();
    if (started) {
        totalSeconds += double(now - lastMs) * SecondsPerMs;
        ++framesSinceUpdate;
        // With 16 ms frames the 19th reaches 0.304 s, so the rate is 19 / 0.304 = 62.5, drawn as
        // 62; the next window ends at 0.604 s.
        if (totalSeconds >= nextUpdateSeconds) {
            const double window = totalSeconds - lastUpdateSeconds;
            if (window > 0.0) shownRate = double(framesSinceUpdate) / window;
            framesSinceUpdate = 0;
            lastUpdateSeconds = totalSeconds;
            nextUpdateSeconds = totalSeconds + UpdateIntervalSeconds;
        }
    }
    started = true;
    lastMs = now;
    char text[32];
    std::snprintf(text, sizeof text, "%d fps", GetShownRate());
    DebugDrawText2D(ReadoutX, ReadoutY, text);
}
