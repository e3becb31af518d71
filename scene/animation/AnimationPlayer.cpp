/*
 * Moves the play time by scaled steps and decides at the range or loop end whether to stop or
 * wrap.
 */
#include "scene/animation/AnimationPlayer.h"

#include <algorithm>

void AnimationPlayer::Restart(int32_t lengthMs) {
    SetWholeRange(lengthMs);
    Rewind();
}

void AnimationPlayer::SetWholeRange(int32_t lengthMs) {
    rangeStart = 0;
    rangeEnd = lengthMs;
    loopStart = 0;
    loopEnd = lengthMs;
}

void AnimationPlayer::Rewind() {
    time = 0;
    previousTime = NotAdvanced;
    loopCount = 0;
    finished = false;
}

void AnimationPlayer::Advance(int32_t stepMs) {
    const int32_t advance = int32_t(float(stepMs) * speed);
    previousTime = time;
    elapsedTime += advance;
    time += advance;
    const int32_t limit = looping ? std::min(rangeEnd, loopEnd) : rangeEnd;
    if (time < limit) return;
    finished = true;
    if (!looping) {
        time = rangeEnd;
        return;
    }
    ++loopCount;
    const int32_t wrapStart = std::max(loopStart, rangeStart);
    const int32_t span = loopEnd - wrapStart;
    // With range 0 to 1000 and loop 200 to 1000, a step of 30 from 990 reaches 1020 and wraps to
    // 200 + 20 % 800 = 220. An empty loop span avoids the modulo by zero.
    time = span > 0 ? wrapStart + (time - limit) % span : wrapStart;
}

void AnimationPlayer::Seek(int32_t timeMs) {
    previousTime = time;
    time = std::min(std::max(timeMs, rangeStart), rangeEnd);
}
