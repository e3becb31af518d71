#pragma once
// The debug frame-rate readout over the gameplay view. The figure is frames per second over the
// last window of about 0.3 s of the system clock, so that it stays readable while it changes.
#include <cstdint>

class FrameRateDisplay {
public:
    // Counts this frame (the first call only takes the time) and draws "N fps".
    void Draw();
    int32_t GetShownRate() const { return int32_t(shownRate); }

    static constexpr double UpdateIntervalSeconds = 0.3;
    static constexpr double InitialRate = 100.0;
    // In the 960-unit virtual screen.
    static constexpr int32_t ReadoutX = 150;
    static constexpr int32_t ReadoutY = 0;

private:
    bool started = false;
    int64_t lastMs = 0;
    double totalSeconds = 0.0;
    double nextUpdateSeconds = UpdateIntervalSeconds;
    double lastUpdateSeconds = 0.0;
    int32_t framesSinceUpdate = 0;
    double shownRate = InitialRate;
};
