#pragma once
// The line of gameplay hints that runs along the HUD while the player is in control. The hint
// texts and their drawing come with the HUD; until then it only counts the time it ran.
#include <cstdint>

class HintTicker {
public:
    void Update(int32_t stepMs) { runMs += stepMs; }
    int64_t GetRunMs() const { return runMs; }

private:
    int64_t runMs = 0;
};
