/*
 * Loads a particle definition and hands its values to new particles. Read takes the angle range,
 * keys, material and fade distances in stream order, and the number of keys sets the lifetime;
 * InitParticle stamps life, spin sign and start angle into a particle, and KeyForAge finds the key
 * for its age. A failed Read can leave the definition partly filled.
 */
#include "fx/particles/ParticleDef.h"

#include "engine/core/DataReader.h"
#include "engine/core/Random.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleAngles.h"
#include "fx/particles/ParticleMaterialBlocks.h"

#include <algorithm>
#include <limits>

namespace ps {
namespace {

// Eleven 4-byte fields, as ReadKeys takes them; the count is checked with this size before the
// table is allocated.
constexpr uint32_t KeyBytes = 44;
// RandomNext's low 16 bits at or above this give a negative spin.
constexpr int32_t NegativeSpinFrom = 0x8000;
constexpr int32_t LowBits = 0xFFFF;

// Half a turn, 3.14159 radians, becomes 1024 units and a full turn 2048.
int32_t ClampedAngle(float radians) {
    return RadiansToAngleUnits(std::clamp(radians, 0.0f, FullTurnRadians));
}

// Radians per second to angle units; rates beyond the int range saturate, NaN is 0.
int32_t SpinRateUnits(float radians) {
    constexpr float MaxRadians = 6.0e6f; // x 325.96 stays below 2^31
    if (!(radians == radians)) return 0;
    return RadiansToAngleUnits(std::clamp(radians, -MaxRadians, MaxRadians));
}

} // namespace

bool ParticleDef::Read(DataReader& in) {
    float angleA = 0.0f, angleB = 0.0f;
    uint32_t mode = 0;
    if (!in.F32(angleA) || !in.F32(angleB) || !in.U8(randomSpin) || !in.U32(mode) ||
        !in.F32(auxScale))
        return false;
    // NaN is neither below 0 nor above the turn: it counts as 0.
    if (!(angleA == angleA)) angleA = 0.0f;
    if (!(angleB == angleB)) angleB = 0.0f;
    startAngleMin = ClampedAngle(std::min(angleA, angleB));
    startAngleMax = ClampedAngle(std::max(angleA, angleB));
    orientation = static_cast<uint8_t>(mode);
    if (!ReadKeys(in) || !ReadMaterialBlocks(in, material)) return false;
    return in.F32(fadeNear) && in.F32(fadeFar) && in.F32(auxValue) && in.U8(auxFlag);
}

bool ParticleDef::ReadKeys(DataReader& in) {
    uint32_t count = 0;
    if (!in.U32(count) || !in.CanHold(count, KeyBytes, "particle keys")) return false;
    keys.assign(count, ParticleKey{});
    for (ParticleKey& key : keys) {
        float spinRadians = 0.0f;
        if (!in.U32(key.color) || !in.F32(key.velocityScale) || !in.F32(key.width) ||
            !in.F32(key.height) || !in.F32(key.pivotX) || !in.F32(key.pivotY) ||
            !in.F32(spinRadians) || !in.F32(key.texU0) || !in.F32(key.texV0) ||
            !in.F32(key.texU1) || !in.F32(key.texV1))
            return false;
        key.spinRate = SpinRateUnits(spinRadians);
    }
    // Ten keys give 640 ms. The product is taken in 64 bits so that a huge count saturates instead
    // of wrapping; no keys give life 0, which is not live even at age 0.
    lifeMs = static_cast<int32_t>(
        std::min<int64_t>(int64_t{count} * MsPerKey, std::numeric_limits<int32_t>::max()));
    return true;
}

const ParticleKey& ParticleDef::KeyForAge(int32_t age) const {
    // Age 130 gives 130 >> 6 = 2. A negative age becomes a huge unsigned number and so lands on
    // the last key.
    const size_t index = static_cast<size_t>(static_cast<uint32_t>(age) >> KeyShiftMs);
    return keys[std::min(index, keys.size() - 1)];
}

void ParticleDef::InitParticle(Particle& particle) const {
    // The particle keeps a plain pointer, so the definition must outlive its use.
    particle.def = this;
    particle.life = lifeMs;
    particle.spin = 1;
    // With randomSpin off no number is drawn for the sign; otherwise half of the 65536 low-bit
    // values give -1.
    if (randomSpin != 0 && (RandomNext() & LowBits) >= NegativeSpinFrom) particle.spin = -1;
    particle.angle = RandomInt(startAngleMin, startAngleMax);
}

void ParticleDef::InitParticles(Particle* const* particles, size_t count) const {
    for (size_t i = 0; i < count; ++i) InitParticle(*particles[i]);
}

} // namespace ps
