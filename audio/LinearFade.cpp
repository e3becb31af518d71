/*
 * Works out a fade from its elapsed time; a restart begins at the value reached, so the level does
 * not jump.
 */
#include "audio/LinearFade.h"

float LinearFade::Value() const {
    if (elapsed < duration)
        return duration > 0.0f ? start + (target - start) * elapsed / duration : start;
    return target;
}

void LinearFade::Step(float seconds) {
    // done is set one step after the time runs out, so the target value is applied before anyone
    // acts on the end.
    if (elapsed < duration)
        elapsed += seconds;
    else
        done = true;
}

void LinearFade::Restart(float newTarget, float seconds) {
    start = Value();
    target = newTarget;
    elapsed = 0.0f;
    duration = seconds;
    done = false;
}

void LinearFade::Finish() {
    *this = LinearFade{};
    done = true;
}
