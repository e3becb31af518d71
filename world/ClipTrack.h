#pragma once
// The key tracks of a level clip and their evaluation at a time. Keys are kept in file order,
// which is expected to be ascending time; the mode of a key says how the segment from it to the
// next key is filled in. Times are whole milliseconds from the clip start.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class EntityProperty;

// The interpolation mode of a key (the segment to the next key).
enum ClipInterpolation : uint32_t {
    ClipNoChange = 1,        // vectors and rotations keep the target's value; properties step
    ClipStep = 2,            // the key's value until the next key
    ClipLinear = 4,          // linear; spherical linear for rotations
    ClipCurve = 8,           // Catmull-Rom for vectors, squad for rotations; properties step
    ClipComponentCurve = 16, // rotations: Catmull-Rom of the components, renormalised
};

struct VectorKey {
    uint32_t timeMs = 0;
    Vec3 value;
    uint32_t mode = ClipLinear;
};

struct RotationKey {
    uint32_t timeMs = 0;
    Quat value;
    uint32_t mode = ClipLinear;
};

// A key of a property track: the values of one entity property (without name) at a time.
struct PropertyKey {
    uint32_t timeMs = 0;
    std::shared_ptr<EntityProperty> value;
    uint32_t mode = ClipLinear;
};

struct VectorTrack {
    uint32_t durationMs = 0;
    std::vector<VectorKey> keys;
};

struct RotationTrack {
    uint32_t durationMs = 0;
    std::vector<RotationKey> keys;
};

struct PropertyTrack {
    uint32_t durationMs = 0;
    std::vector<PropertyKey> keys;
};

struct ClipTrack {
    // The key whose segment holds t: -1 without keys or before the first key, the last key at
    // or after its time, else i with key[i].time <= t < key[i + 1].time.
    template <class Key>
    static int32_t FindKey(const std::vector<Key>& keys, uint32_t t) {
        if (keys.empty() || t < keys.front().timeMs) return -1;
        const int32_t last = int32_t(keys.size()) - 1;
        if (t >= keys.back().timeMs) return last;
        for (int32_t i = 0; i < last; ++i) {
            if (keys[size_t(i)].timeMs <= t && t < keys[size_t(i) + 1].timeMs) return i;
        }
        return last; // keys out of order: hold the last one
    }
};

// The value of a track at t; current is what the target holds now (kept by "no change").
Vec3 EvaluateVectorTrack(const VectorTrack& track, uint32_t t, const Vec3& current);
Quat EvaluateRotationTrack(const RotationTrack& track, uint32_t t, const Quat& current);

// Component sum.
void QuaternionAdd(Quat& out, const Quat& a, const Quat& b);
// The weighted sum of a and b along the arc between them, without renormalising and without
// turning to the shorter arc; nearly equal or opposite rotations blend linearly.
void SquadSlerp(Quat& out, const Quat& a, const Quat& b, float f);
// The inner control point of key between its neighbours for squad interpolation.
void QuaternionSquadTangent(Quat& out, const Quat& prev, const Quat& key, const Quat& next);
