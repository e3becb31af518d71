/*
 * Lifts weak nonzero strengths: 0.004 becomes 0.01, and -0.004 becomes -0.01.
 */
#include "fx/particles/ParticleForce.h"

#include <cmath>

namespace ps {

float SignedMinimumStrength(float s) {
    if (s == 0.0f || std::fabs(s) >= MinForceStrength) return s;
    return std::copysign(MinForceStrength, s);
}

} // namespace ps
