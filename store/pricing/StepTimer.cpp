#include "store/pricing/StepTimer.h"

void StepTimer::Advance(uint32_t stepMs) {
    if (!active) return;
    elapsedMs += stepMs;
    if (elapsedMs < periodMs) return;
    if (callback) callback();
    elapsedMs = 0;
    if (!repeating) active = false;
}
