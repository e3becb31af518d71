#pragma once
// Where the playback of one animation stands: its time, speed, played range and loop range,
// and whether it has reached its end. Its owner steps it by the logic step and samples the
// animation at time; the player knows nothing of the animation itself.
#include <cstdint>

struct AnimationPlayer {
    static constexpr int32_t NotAdvanced = -1;

    // The whole length as range and loop range, then Rewind.
    void Restart(int32_t lengthMs);
    // The whole length as range and loop range; the time stays.
    void SetWholeRange(int32_t lengthMs);
    // Back to the start of the range; ranges, speed, the flags and elapsedTime stay.
    void Rewind();
    // One step of stepMs scaled by speed (truncated): stops at the range end or wraps into the
    // loop range carrying the overshoot.
    void Advance(int32_t stepMs);
    // Moves to timeMs within the range.
    void Seek(int32_t timeMs);

    int32_t time = 0;
    int32_t previousTime = NotAdvanced;
    // Every advance since construction: never wraps, never reset.
    int32_t elapsedTime = 0;
    float speed = 1.0f;
    int32_t rangeStart = 0;
    int32_t rangeEnd = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    int32_t loopCount = 0;
    bool looping = true;
    // Set at the first end or wrap; stays until a restart.
    bool finished = false;
    // Owners step the player only while it is set.
    bool playing = true;
    // A cinematic holds the player where it is: owners do not step it while set.
    bool held = false;
};
