#pragma once
// The engine's linear ramp: master, group, play and stop, gain and pitch fades, in seconds.

struct LinearFade {
    float start = 0.0f;
    float target = 1.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool done = false;

    // start → target over the duration; target once the time has run out.
    float Value() const;
    void Step(float seconds);
    // From the current value towards a new target.
    void Restart(float newTarget, float seconds);
    // A ramp that already stands at full value: start 0, target 1, nothing to do.
    void Finish();
    float Remaining() const { return duration - elapsed; }
};
