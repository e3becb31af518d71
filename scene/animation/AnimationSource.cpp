/*
 * Samples one track at even steps into a table by calling the virtual single-time samplers, with a
 * cursor active for the whole run.
 */
#include "scene/animation/AnimationSource.h"

#include "scene/animation/AnimationCursor.h"

template <typename Value, typename Sampler>
int32_t AnimationSource::SampleTable(std::vector<Value>& out, uint32_t fromMs, uint32_t toMs,
                                     uint32_t stepMs, Sampler sample) {
    if (toMs == 0) toMs = lengthMs;
    if (stepMs < MinimumTableStepMs || fromMs >= toMs) return 0;
    // A lower bound: 0 to 25 ms in steps of 10 reserves 2 but appends 3 values, at 0, 10 and 20.
    out.reserve(out.size() + (toMs - fromMs) / stepMs);
    // Times only rise here, so cached key indices spare repeated searches. The cursor is cleared
    // afterwards, which leaves none active for later callers.
    activeCursor = GetCursor();
    for (uint32_t t = fromMs; t < toMs; t += stepMs) {
        Value value;
        sample(value, t);
        out.push_back(value);
    }
    activeCursor = nullptr;
    return 1;
}

int32_t AnimationSource::SamplePositions(std::vector<Vec3>& out, int32_t track, uint32_t fromMs,
                                         uint32_t toMs, uint32_t stepMs) {
    return SampleTable(out, fromMs, toMs, stepMs,
                       [&](Vec3& value, uint32_t t) { SamplePosition(value, track, t); });
}

int32_t AnimationSource::SampleRotations(std::vector<Quat>& out, int32_t track, uint32_t fromMs,
                                         uint32_t toMs, uint32_t stepMs) {
    return SampleTable(out, fromMs, toMs, stepMs,
                       [&](Quat& value, uint32_t t) { SampleRotation(value, track, t); });
}
