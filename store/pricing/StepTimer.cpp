#include "store/pricing/StepTimer.h"

void StepTimer::Advance(uint32_t stepMs) {
    if (!active) return;
    elapsedMs += stepMs;
    if (elapsedMs < periodMs) return;
    // Settled before the call, and called from a copy: a callback may re-arm or replace this
    // very timer, which must then stay as the callback left it.
    elapsedMs = 0;
    if (!repeating) active = false;
    if (Callback fire = callback) fire();
}
