/*
 * Turns the listener's state and one voice's 3D settings into fixed-point values for distance,
 * cone, pan and pitch. The four public functions keep no state and don't depend on one another:
 * they start from the offset of ListenerToSource, work in floats and convert with ToFixed last.
 * Where the geometry gives no direction, cone and pitch stay at FixedOne and the pan is centred.
 */
#include "audio/Mixer3DState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
constexpr float MaxDistanceGain = 2.0f;
constexpr float FullCircleDegrees = 360.0f;
constexpr float HalfCircleDegrees = 180.0f;
constexpr double DegreesPerRadian = 180.0 / M_PI;
constexpr int32_t CentredPan = 11585; // sqrt(0.5) in fixed point
constexpr float MinDoppler = 0.001f;
constexpr float MaxDoppler = 2.9f;

// Truncation toward zero, as every float setting of the mixer is converted.
int32_t ToFixed(float value) {
    return int32_t(value * float(FixedOne));
}

float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Length(const float* v) {
    return std::sqrt(Dot(v, v));
}

// From the listener to the source; the source's own position when it is relative.
void ListenerToSource(const Source3DParameters& source, const Mixer3DState& state, float* out) {
    for (int i = 0; i < 3; ++i)
        out[i] =
            source.relative ? source.position[i] : source.position[i] - state.listenerPosition[i];
}

// With rolloff 1 this is ref / d: ref 1 and d 4 give 1 / (1 + 3) = 0.25. Nearer than ref the
// result can exceed 1, which DistanceGain caps; model 2 returns 1 there instead.
float InverseGain(float d, float ref, float rolloff) {
    const float denominator = ref + rolloff * (d - ref);
    return denominator <= 0 ? 1.0f : ref / denominator;
}

float LinearGain(float d, float ref, float max, float rolloff) {
    if (max - ref <= 0) return 1.0f;
    return std::max(0.0f, 1.0f - rolloff * (d - ref) / (max - ref));
}

float ExponentGain(float d, float ref, float rolloff) {
    if (rolloff <= 0 || ref <= 0) return 1.0f;
    return std::pow(d / ref, -rolloff);
}

float DistanceGainFloat(const Source3DParameters& source, const Mixer3DState& state) {
    float offset[3];
    ListenerToSource(source, state, offset);
    const float d = Length(offset);
    const float ref = source.referenceDistance;
    const float max = source.maxDistance;
    const float rolloff = source.rolloff;
    switch (state.distanceModel) {
    case 1:
        return InverseGain(d, ref, rolloff);
    case 2:
        return d < ref ? 1.0f : InverseGain(std::min(d, max), ref, rolloff);
    case 3:
        return LinearGain(d, ref, max, rolloff);
    case 4:
        // The inner max keeps the clamp's bounds in order, as std::clamp requires, when
        // maxDistance is below ref.
        return LinearGain(std::clamp(d, ref, std::max(ref, max)), ref, max, rolloff);
    case 5:
        return ExponentGain(d, ref, rolloff);
    case 6:
        return ExponentGain(std::clamp(d, ref, std::max(ref, max)), ref, rolloff);
    default:
        return 1.0f;
    }
}
} // namespace

Source3DParameters::Source3DParameters() : maxDistance(FLT_MAX) {}

int32_t DistanceGain(const Source3DParameters& source, const Mixer3DState& state) {
    const float gain = DistanceGainFloat(source, state);
    // NaN fails both comparisons of the clamp: treat it as silence.
    if (!(gain >= 0)) return 0;
    // Model 5 reaches infinity at distance 0 through pow(0, -rolloff); the cap turns that into
    // 32768.
    return ToFixed(std::min(gain, MaxDistanceGain));
}

int32_t ConeGain(const Source3DParameters& source, const Mixer3DState& state) {
    const float* dir = source.direction;
    if (source.coneInner >= FullCircleDegrees || (dir[0] == 0 && dir[1] == 0 && dir[2] == 0))
        return FixedOne;
    float toListener[3];
    ListenerToSource(source, state, toListener);
    // The cone angle is measured at the source, so the vector must point from there to the
    // listener.
    for (float& c : toListener) c = -c;
    const float dot = Dot(toListener, dir);
    const float lengths = Dot(toListener, toListener) * Dot(dir, dir);
    if (lengths <= 0) return FixedOne;
    const float cosine = std::clamp(std::sqrt(dot * dot / lengths), -1.0f, 1.0f);
    float angle = float(std::acos(cosine) * DegreesPerRadian);
    // The root above dropped the sign, leaving 0 to 90 degrees; with a negative dot, 60 becomes
    // 120.
    if (dot < 0) angle = HalfCircleDegrees - angle;
    const float inner = source.coneInner / 2;
    const float outer = source.coneOuter / 2;
    if (angle <= inner) return FixedOne;
    if (angle >= outer) return ToFixed(source.coneOuterGain);
    const float denominator = outer - inner;
    if (denominator <= 0) return FixedOne;
    // Linear between the half angles: inner 60, outer 120 and outer gain 0.5 at 45 degrees give
    // (15 + 15 * 0.5) / 30 = 0.75, or 12288.
    return ToFixed(((outer - angle) + (angle - inner) * source.coneOuterGain) / denominator);
}

PanPair PanGains(const Source3DParameters& source, const Mixer3DState& state) {
    float offset[3];
    ListenerToSource(source, state, offset);
    float cosine;
    if (source.relative) {
        const float length = Length(offset);
        if (length == 0) return {CentredPan, CentredPan};
        cosine = offset[0] / length;
    } else {
        const float* a = state.at;
        const float* u = state.up;
        // Cross product of at and up; the default vectors give (1, 0, 0).
        const float right[3] = {a[1] * u[2] - a[2] * u[1], a[2] * u[0] - a[0] * u[2],
                                a[0] * u[1] - a[1] * u[0]};
        const float lengths = Length(right) * Length(offset);
        if (lengths == 0) return {CentredPan, CentredPan};
        cosine = Dot(right, offset) / lengths;
    }
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    // The squares of left and right add up to 1: a cosine of 1 gives 0 and 16384, a cosine of 0
    // gives 11585 twice.
    const float p = std::sqrt(0.5f + 0.5f * cosine);
    return {ToFixed(std::sqrt(std::max(0.0f, 1.0f - p * p))), ToFixed(p)};
}

int32_t DopplerFactor(const Source3DParameters& source, const Mixer3DState& state) {
    if (state.dopplerFactor <= 0) return FixedOne;
    float u[3];
    ListenerToSource(source, state, u);
    for (float& c : u) c = -c;
    const float listenerSpeed = source.relative ? 0.0f : Dot(u, state.listenerVelocity);
    const float sourceSpeed = Dot(u, source.velocity);
    // u is not normalised, so both speeds carry its length as a factor and c must too; the ratio
    // cancels it. At distance 10 c is 3433, and a source approaching at 34.33 gives 3433 / 3089.7,
    // about 1.11.
    const float c = Length(u) * state.reducedSpeed;
    if (c - sourceSpeed <= 0) return FixedOne;
    const float factor = (c - std::min(listenerSpeed, c)) / (c - sourceSpeed);
    // Negated so that NaN lands here too.
    if (!(factor >= MinDoppler)) return ToFixed(MinDoppler);
    return ToFixed(std::min(factor, MaxDoppler));
}
