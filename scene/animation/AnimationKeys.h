#pragma once
// The quantised key values of animation files, the key search and the sampling of one channel
// at a time in milliseconds.
#include "engine/core/Quat.h"
#include "scene/animation/AnimationChannel.h"

#include <cstdint>

namespace animkeys {

constexpr uint16_t HoldFlag = 0x8000;
constexpr uint16_t TimeMask = 0x7FFF;
constexpr uint32_t MsPerTimeUnit = 8;
constexpr uint32_t TimeUnitShift = 3;
// Bytes of one stored key value.
constexpr uint32_t Vec3Bytes = 12;
constexpr uint32_t CompressedRotationBytes = 6;
constexpr uint32_t RotationBytes = 8;
constexpr uint32_t UvPairBytes = 4;
constexpr uint32_t UvAngleBytes = 2;

// The milliseconds of a raw key time; the hold bit does not count.
inline uint32_t KeyTimeMs(uint16_t raw) {
    return uint32_t(raw & TimeMask) * MsPerTimeUnit;
}

float DecodeUv(int16_t value);
// Rotations from their stored bytes: 6 bytes (x with the sign of w, y, z; renormalised) or
// 8 bytes (x, y, z, w; as stored).
Quat DecodeCompressedRotation(const uint8_t* bytes);
Quat DecodeRotation(const uint8_t* bytes);

// The last key whose time is not after timeMs (of equal times the last), key 0 before the
// first. A slot (may be null) holds the key found last time and gets the one found now.
uint32_t FindKey(const uint16_t* times, uint32_t count, uint32_t timeMs, int32_t* slot);

// The channel's value at timeMs: its constant without keys, else the key found, interpolated
// towards the next unless that key holds or is the last.
void SampleVec3(Vec3& out, const AnimationChannel<Vec3>& channel, uint32_t timeMs, int32_t* slot);
void SampleUvPair(UvPair& out, const AnimationChannel<UvPair>& channel, uint32_t timeMs,
                  int32_t* slot);
void SampleUvAngle(float& out, const AnimationChannel<float>& channel, uint32_t timeMs,
                   int32_t* slot);
void SampleRotation(Quat& out, const AnimationChannel<Quat>& channel, bool compressed,
                    uint32_t timeMs, int32_t* slot);

} // namespace animkeys
