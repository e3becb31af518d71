/*
 * Turns the packed keys of one channel into its value at a given time. The four samplers all go
 * through SampleKeys, which takes the constant of a channel without keys or has FindSpan choose a
 * key and the fraction towards the next. A reader then decodes the one or two keys needed and a
 * blend function joins them. Between calls only the key index in the caller's slot is kept.
 */
#include "scene/animation/AnimationKeys.h"

#include "engine/core/FastSqrt.h"

#include <bit>
#include <cstring>

namespace animkeys {

namespace {

// The fixed-point scales: 2^-12 for UV values, the floats nearest 1/32767 and 1/16383.
constexpr float UvScale = 1.0f / 4096.0f;
const float RotationScale = std::bit_cast<float>(uint32_t(0x38000100));
const float HalfWordScale = std::bit_cast<float>(uint32_t(0x38800200));
// Keys this close to opposite rotations are not blended: the nearer one is taken.
const float OppositeDot = std::bit_cast<float>(uint32_t(0xBF7FF972));
constexpr float HalfWay = 0.5f;
constexpr uint16_t PositiveWBit = 1;

// Low byte first, built from single bytes, so the address needs no alignment.
int16_t ReadS16(const uint8_t* bytes) {
    return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
}

// Copied because a float inside the byte array may be unaligned; the bytes are taken in the host's
// order.
float ReadF32(const uint8_t* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

float LengthSquared(const Quat& q) {
    return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
}

// The inverse root is taken of the squared length. A zero quaternion has no inverse length and
// stays zero.
void Renormalise(Quat& q) {
    const float length = LengthSquared(q);
    if (length == 1.0f || length == 0.0f) return;
    QuaternionScale(q, q, FastInvSqrt(length));
}

float Lerp(float a, float b, float f) {
    return a + f * (b - a);
}

// The key found and the fraction towards the next; false when key e is taken as it is: it is
// the last, it holds, the time is before it or the next key has the same time.
bool FindSpan(const KeyBlock& keys, uint32_t count, uint32_t timeMs, int32_t* slot, uint32_t& key,
              float& fraction) {
    key = FindKey(keys.times.data(), count, timeMs, slot);
    if (key + 1 >= count || (keys.times[key] & HoldFlag) != 0) return false;
    const uint32_t from = KeyTimeMs(keys.times[key]);
    const uint32_t to = KeyTimeMs(keys.times[key + 1]);
    // The unsigned subtraction below would wrap for a time before the first key.
    if (timeMs < from || to <= from) return false;
    // Keys at 16 and 32 ms sampled at 20 ms give 4 / 16 = 0.25.
    fraction = float(timeMs - from) / float(to - from);
    return true;
}

Vec3 Vec3At(const KeyBlock& keys, uint32_t key) {
    const uint8_t* at = keys.values.data() + key * Vec3Bytes;
    return {ReadF32(at), ReadF32(at + 4), ReadF32(at + 8)};
}

UvPair UvPairAt(const KeyBlock& keys, uint32_t key) {
    const uint8_t* at = keys.values.data() + key * UvPairBytes;
    return {DecodeUv(ReadS16(at)), DecodeUv(ReadS16(at + 2))};
}

float UvAngleAt(const KeyBlock& keys, uint32_t key) {
    return DecodeUv(ReadS16(keys.values.data() + key * UvAngleBytes));
}

Quat RotationAt(const KeyBlock& keys, uint32_t key, bool compressed) {
    if (compressed)
        return DecodeCompressedRotation(keys.values.data() + key * CompressedRotationBytes);
    return DecodeRotation(keys.values.data() + key * RotationBytes);
}

// Normalised linear blending; keys on nearly opposite sides are not blended.
Quat BlendRotations(const Quat& a, const Quat& b, float f) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quat q;
    if (dot >= 0.0f) {
        q = {(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y, (1 - f) * a.z + f * b.z,
             (1 - f) * a.w + f * b.w};
    } else if (dot <= OppositeDot) {
        q = f < HalfWay ? a : b;
    } else {
        // A quaternion and its negative are the same rotation, so with a negative dot b is
        // subtracted to take the shorter way round: f = 0.25 gives 0.75a - 0.25b.
        q = {(1 - f) * a.x - f * b.x, (1 - f) * a.y - f * b.y, (1 - f) * a.z - f * b.z,
             (1 - f) * a.w - f * b.w};
    }
    Renormalise(q);
    return q;
}

template <typename Value, typename At, typename Blend>
void SampleKeys(Value& out, const AnimationChannel<Value>& channel, uint32_t timeMs, int32_t* slot,
                At at, Blend blend) {
    // A channel without keys must have its constant set, as the pointer is followed unchecked.
    // This test also gives FindKey the one key it needs at least.
    if (channel.keyCount == 0) {
        out = *channel.constant;
        return;
    }
    uint32_t key;
    float f;
    // f is set only when the result is true, key in either case.
    const bool between = FindSpan(*channel.keys, channel.keyCount, timeMs, slot, key, f);
    const Value a = at(*channel.keys, key);
    out = between ? blend(a, at(*channel.keys, key + 1), f) : a;
}

} // namespace

// 4096 decodes to 1.0, so the range runs from -8 to just under 8.
float DecodeUv(int16_t value) {
    return float(value) * UvScale;
}

Quat DecodeCompressedRotation(const uint8_t* bytes) {
    const int16_t first = ReadS16(bytes);
    Quat q;
    // The lowest bit carries the sign of w, which leaves 15 bits for x: 32767 gives 16383, so x is
    // about 1 and w is not negative.
    q.x = float(first >> 1) * HalfWordScale;
    q.y = float(ReadS16(bytes + 2)) * RotationScale;
    q.z = float(ReadS16(bytes + 4)) * RotationScale;
    float rest = 1.0f - q.x * q.x - q.y * q.y - q.z * q.z;
    // Quantised x, y and z can have squares that sum to slightly more than 1; the root must not
    // see a negative number.
    if (rest < 0.0f) rest = 0.0f;
    const float w = FastSqrt(rest);
    q.w = (uint16_t(first) & PositiveWBit) != 0 ? w : -w;
    Renormalise(q);
    return q;
}

Quat DecodeRotation(const uint8_t* bytes) {
    return {float(ReadS16(bytes)) * RotationScale, float(ReadS16(bytes + 2)) * RotationScale,
            float(ReadS16(bytes + 4)) * RotationScale, float(ReadS16(bytes + 6)) * RotationScale};
}

// Requires count of at least 1 and times in ascending order. Times are compared in whole 8 ms
// units: 23 ms becomes unit 2, which matches a key at 16 ms.
uint32_t FindKey(const uint16_t* times, uint32_t count, uint32_t timeMs, int32_t* slot) {
    const uint32_t d = timeMs >> TimeUnitShift;
    auto unit = [&](uint32_t i) { return uint32_t(times[i] & TimeMask); };
    uint32_t e = 0;
    // An unused slot holds -1, which becomes a huge unsigned number and fails the range test, as
    // count does for a null slot. Time that moved backwards also falls through to the search.
    const uint32_t cached = slot ? uint32_t(*slot) : count;
    if (cached < count && d >= unit(cached)) {
        e = cached;
    } else {
        uint32_t lo = 0;
        uint32_t hi = count;
        while (true) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (unit(mid) > d) {
                // Reached only with lo at 0, when even the first key lies after the time.
                if (mid <= lo) {
                    e = mid;
                    break;
                }
                hi = mid;
            } else {
                lo = mid + 1;
                // The bound is tested first so that times is not read past its end. Stopping
                // before a key equal to d is fine, since the walk after the search steps onto it
                // and its duplicates.
                if (lo >= hi || unit(lo) >= d) {
                    e = mid;
                    break;
                }
            }
        }
    }
    while (e + 1 < count && d >= unit(e + 1)) ++e;
    if (slot) *slot = int32_t(e);
    return e;
}

void SampleVec3(Vec3& out, const AnimationChannel<Vec3>& channel, uint32_t timeMs, int32_t* slot) {
    SampleKeys(out, channel, timeMs, slot, Vec3At, [](const Vec3& a, const Vec3& b, float f) {
        return Vec3{Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.z, b.z, f)};
    });
}

void SampleUvPair(UvPair& out, const AnimationChannel<UvPair>& channel, uint32_t timeMs,
                  int32_t* slot) {
    SampleKeys(out, channel, timeMs, slot, UvPairAt, [](const UvPair& a, const UvPair& b, float f) {
        return UvPair{Lerp(a.u, b.u, f), Lerp(a.v, b.v, f)};
    });
}

void SampleUvAngle(float& out, const AnimationChannel<float>& channel, uint32_t timeMs,
                   int32_t* slot) {
    SampleKeys(out, channel, timeMs, slot, UvAngleAt, Lerp);
}

void SampleRotation(Quat& out, const AnimationChannel<Quat>& channel, bool compressed,
                    uint32_t timeMs, int32_t* slot) {
    // The flag selects the stride, 6 or 8 bytes, so it must match how the track's keys were
    // stored.
    auto at = [compressed](const KeyBlock& keys, uint32_t key) {
        return RotationAt(keys, key, compressed);
    };
    SampleKeys(out, channel, timeMs, slot, at, BlendRotations);
}

} // namespace animkeys
