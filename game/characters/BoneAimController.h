#pragma once
// The upper-body aim layer of a character: the shooting animation played over its state, which
// the weapon code times its shots against. The layer's bones come with the aiming code; until
// then it keeps its timing only: where it started, how fast it runs and how long it is.
#include <cstdint>

class BoneAimController {
public:
    // Starts the layer at the weight; restart moves its start to clockMs.
    void StartAim(float newWeight, bool restart, int32_t clockMs) {
        weight = newWeight;
        if (restart) startTimeMs = clockMs;
        ++startCount;
    }
    // Whether the layer runs at clockMs: its elapsed time within its length.
    bool IsAimPlaying(int32_t clockMs) const {
        const float elapsed = float(clockMs - startTimeMs) * speed;
        return elapsed >= 0.0f && elapsed < float(lengthMs);
    }
    // A time of the state's animation on the layer's timeline; unchanged without an animation.
    int32_t MapAimTime(int32_t timeMs) const {
        if (lengthMs <= 0) return timeMs;
        return int32_t(uint32_t(int32_t(float(timeMs) * speed)) % uint32_t(lengthMs));
    }
    int32_t GetAimAnimationLength() const { return lengthMs; }
    int32_t GetAimStartTime() const { return startTimeMs; }
    void SetAimSpeed(float newSpeed) { speed = newSpeed; }
    float GetAimSpeed() const { return speed; }

    // The animation's length in ms, 0 without one.
    int32_t lengthMs = 0;
    float weight = 0.0f;
    // A shot was fired: the layer poses again at once.
    bool forceAimUpdate = false;
    int32_t startCount = 0;

private:
    int32_t startTimeMs = 0;
    float speed = 1.0f;
};
