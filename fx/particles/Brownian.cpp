/*
 * Kicks particles in random directions at random intervals. Read loads the ranges of strength and
 * interval; Apply counts down each particle's own timer and, once it runs out, draws the next
 * interval and a kick. The kicks come from randomState, which runs on from particle to particle
 * and call to call, so their order affects the result.
 */
#include "fx/particles/Brownian.h"

#include "engine/core/DataReader.h"
#include "engine/core/Random.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/ParticleRandom.h"

#include <algorithm>

namespace ps {
namespace {

// The timer falls by this much at every step, whatever the step length.
constexpr int32_t TimerFallPerStep = 50;
// Bits 2 to 17 of an engine draw pick the interval.
constexpr int32_t IntervalDrawShift = 2;
constexpr uint32_t IntervalDrawMask = 0xFFFF;
constexpr uint32_t IntervalFractionShift = 16;
constexpr uint32_t MinInterval = 1;

} // namespace

bool Brownian::Read(DataReader& in) {
    float low = 0.0f, high = 0.0f;
    uint32_t shortest = 0, longest = 0;
    if (!in.FiniteF32(low, "brownian strength") || !in.FiniteF32(high, "brownian strength") ||
        !in.U32(shortest) || !in.U32(longest))
        return false;
    // Reached only when all four values were read, so a failed read changes nothing. Each maximum
    // is raised to its minimum, which keeps the unsigned interval difference in Apply from
    // wrapping.
    minStrength = std::max(low, MinForceStrength);
    maxStrength = std::max(high, minStrength);
    minIntervalMs = shortest == 0 ? MinInterval : shortest;
    maxIntervalMs = std::max(longest, minIntervalMs);
    return true;
}

void Brownian::Apply(const std::vector<Particle*>& particles, float seconds) {
    const float a = seconds * minStrength;
    const float c = seconds * maxStrength;
    for (Particle* p : particles) {
        // A timer of 120 goes to 70, then 20, and the third step kicks.
        const int32_t t = p->brownianTimer - TimerFallPerStep;
        if (t > 0) {
            p->brownianTimer = static_cast<int16_t>(t);
            continue;
        }
        const uint32_t u =
            (static_cast<uint32_t>(RandomNextOnce()) >> IntervalDrawShift) & IntervalDrawMask;
        // A range of 100 to 300 with u = 32768 gives 200.
        const uint32_t interval =
            minIntervalMs + (((maxIntervalMs - minIntervalMs) * u) >> IntervalFractionShift);
        // Intervals beyond the 16-bit timer wrap and read back negative: they kick next step.
        p->brownianTimer = static_cast<int16_t>(static_cast<uint16_t>(interval));
        const uint32_t r1 = NextParticleRandom(randomState);
        const uint32_t r2 = NextParticleRandom(r1);
        const uint32_t r3 = NextParticleRandom(r2);
        const uint32_t r4 = NextParticleRandom(r3);
        randomState = r4;
        constexpr float Centre = 3.0f, Low = 2.0f, Half = 0.5f;
        const Vec3 kick{ParticleRandomFloat(r1) - Centre, ParticleRandomFloat(r2) - Centre,
                        ParticleRandomFloat(r3) - Centre};
        // A draw of 2 gives the minimum strength and 4 the maximum, both scaled by the step
        // length.
        const float k = a + (c - a) * Half * (ParticleRandomFloat(r4) - Low);
        AddScaled(p->velocity, kick, k);
    }
}

} // namespace ps
