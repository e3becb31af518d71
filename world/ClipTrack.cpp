/*
 * Evaluates keyframed vector and rotation tracks at a time in milliseconds. Both evaluators find
 * the key at or before the time, hold the end keys outside the track, and otherwise blend towards
 * the next key in the way the starting key's mode asks. Curve modes also read the keys on either
 * side of the segment. An empty track or an unhandled mode returns the caller's current value. The
 * quaternion helpers at the end build the smooth rotation curve.
 */
#include "world/ClipTrack.h"

#include <cmath>

namespace {

constexpr float SameTolerance = 5e-5f;

bool Same(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= SameTolerance && std::fabs(a.y - b.y) <= SameTolerance &&
           std::fabs(a.z - b.z) <= SameTolerance;
}

// Compares components, not rotations: q and -q turn a model the same way but are not the same
// here.
bool Same(const Quat& a, const Quat& b) {
    return std::fabs(a.x - b.x) <= SameTolerance && std::fabs(a.y - b.y) <= SameTolerance &&
           std::fabs(a.z - b.z) <= SameTolerance && std::fabs(a.w - b.w) <= SameTolerance;
}

float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The Catmull-Rom weights of the four control points at f.
void CurveWeights(float f, float c[4]) {
    const float f2 = f * f, f3 = f2 * f;
    c[0] = (-f3 + 2.0f * f2 - f) * 0.5f;
    c[1] = (3.0f * f3 - 5.0f * f2 + 2.0f) * 0.5f;
    c[2] = (-3.0f * f3 + 4.0f * f2 + f) * 0.5f;
    c[3] = (f3 - f2) * 0.5f;
}

// The fraction of the segment from key i to key i + 1 at t.
template <class Key>
float SegmentFraction(const std::vector<Key>& keys, size_t i, uint32_t t) {
    // The times are unsigned, so t must not lie before key i, and key i + 1 must exist at a later
    // time. Keys at 1000 and 1500 with t = 1250 give 0.5.
    return float(t - keys[i].timeMs) / float(keys[i + 1].timeMs - keys[i].timeMs);
}

} // namespace

Vec3 EvaluateVectorTrack(const VectorTrack& track, uint32_t t, const Vec3& current) {
    const std::vector<VectorKey>& keys = track.keys;
    const int32_t found = ClipTrack::FindKey(keys, t);
    if (found < 0) return keys.empty() ? current : keys.front().value;
    const size_t i = size_t(found);
    // Exactly on a key, or past the last one, the key's value is returned unblended, so nothing is
    // extrapolated and SegmentFraction is called only with a next key present.
    if (!(keys[i].timeMs < t && i + 1 < keys.size())) return keys[i].value;

    const Vec3& a = keys[i].value;
    const Vec3& b = keys[i + 1].value;
    const float f = SegmentFraction(keys, i, t);
    const uint32_t mode = keys[i].mode;
    if (mode == ClipStep) return a;
    // Two nearly equal keys are blended linearly even in curve mode, so the neighbours cannot make
    // the value swing out and back between them.
    if (mode == ClipLinear || Same(a, b))
        return Vec3{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
    if (mode == ClipCurve) {
        // At either end of the track the missing neighbour is replaced by the segment's own key.
        const Vec3& p0 = i > 0 ? keys[i - 1].value : a;
        const Vec3& p3 = i + 2 < keys.size() ? keys[i + 2].value : b;
        float c[4];
        // At f = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625. They add up to 1, but
        // the negative ones let the curve overshoot the keys.
        CurveWeights(f, c);
        return Vec3{c[0] * p0.x + c[1] * a.x + c[2] * b.x + c[3] * p3.x,
                    c[0] * p0.y + c[1] * a.y + c[2] * b.y + c[3] * p3.y,
                    c[0] * p0.z + c[1] * a.z + c[2] * b.z + c[3] * p3.z};
    }
    return current;
}

Quat EvaluateRotationTrack(const RotationTrack& track, uint32_t t, const Quat& current) {
    const std::vector<RotationKey>& keys = track.keys;
    const int32_t found = ClipTrack::FindKey(keys, t);
    if (found < 0) return keys.empty() ? current : keys.front().value;
    const size_t i = size_t(found);
    if (!(keys[i].timeMs < t && i + 1 < keys.size())) return keys[i].value;

    const Quat& q0 = keys[i].value;
    const Quat& q1 = keys[i + 1].value;
    const float f = SegmentFraction(keys, i, t);
    const uint32_t mode = keys[i].mode;
    if (mode == ClipStep) return q0;
    Quat result;
    if (mode == ClipLinear || Same(q0, q1)) {
        QuaternionSlerp(result, q0, q1, f);
        return result;
    }
    const Quat& qp = i > 0 ? keys[i - 1].value : q0;
    const Quat& qn = i + 2 < keys.size() ? keys[i + 2].value : q1;
    if (mode == ClipCurve) {
        Quat s0, s1, outer, inner;
        // Each tangent depends on a key and its two neighbours, so the next segment computes the
        // same one for the key they share and the motion passes through it smoothly.
        QuaternionSquadTangent(s0, qp, q0, q1);
        QuaternionSquadTangent(s1, q0, q1, qn);
        SquadSlerp(outer, q0, q1, f);
        SquadSlerp(inner, s0, s1, f);
        // The blend weight is 0 at both ends, where the result is the key itself, and peaks at 0.5
        // in the middle.
        SquadSlerp(result, outer, inner, 2.0f * f * (1.0f - f));
        return result;
    }
    if (mode == ClipComponentCurve) {
        float c[4];
        CurveWeights(f, c);
        Quat term;
        // The weighted sum of four quaternions is generally not of unit length, which is why it is
        // normalised below.
        QuaternionScale(result, qp, c[0]);
        QuaternionScale(term, q0, c[1]);
        QuaternionAdd(result, result, term);
        QuaternionScale(term, q1, c[2]);
        QuaternionAdd(result, result, term);
        QuaternionScale(term, qn, c[3]);
        QuaternionAdd(result, result, term);
        const float lengthSquared = Dot(result, result);
        // A curve through opposite keys can pass through zero: no rotation to normalise, so
        // the segment holds its start key.
        if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) return q0;
        if (lengthSquared != 1.0f) QuaternionScale(result, result, 1.0f / std::sqrt(lengthSquared));
        return result;
    }
    return current;
}

void QuaternionAdd(Quat& out, const Quat& a, const Quat& b) {
    // The sum is built in full before it is assigned, so out may be one of the operands, as it is
    // in EvaluateRotationTrack.
    out = Quat{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// Interpolates along the arc from a to b without flipping the sign of b when the dot product is
// negative, so it may take the longer way round.
void SquadSlerp(Quat& out, const Quat& a, const Quat& b, float f) {
    const float d = Dot(a, b);
    float w0 = 1.0f - f, w1 = f;
    // Near 1 or -1 the sine below approaches zero, so the plain linear weights are kept. For d = 0
    // and f = 0.5 both weights are about 0.707.
    if (d <= 0.999f && d >= -0.999f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        w0 = std::sin((1.0f - f) * theta) / s;
        w1 = std::sin(f * theta) / s;
    }
    out = Quat{a.x * w0 + b.x * w1, a.y * w0 + b.y * w1, a.z * w0 + b.z * w1, a.w * w0 + b.w * w1};
}

// Computes the inner control point for a key: the logarithms of the rotations from the key to both
// neighbours are summed, scaled by -1/4, turned back into a quaternion and applied to the key. The
// conjugate serves as the inverse, which holds for unit quaternions.
void QuaternionSquadTangent(Quat& out, const Quat& prev, const Quat& key, const Quat& next) {
    const Quat conjugate{-key.x, -key.y, -key.z, key.w};
    Vec3 sum;
    for (const Quat* neighbour : {&prev, &next}) {
        Quat r;
        QuaternionMultiply(r, conjugate, *neighbour);
        // The clamp keeps acos in its domain and limits the angle to a quarter turn; a negative w
        // counts as 0.
        const float angle = std::acos(std::fmin(std::fmax(r.w, 0.0f), 1.0f));
        const float s = std::sin(angle);
        // A neighbour equal to the key, as at the ends of a track, has a zero angle and adds
        // nothing; the test also avoids dividing by zero.
        if (s > 0.0f) {
            const float k = angle / s;
            sum.x += r.x * k;
            sum.y += r.y * k;
            sum.z += r.z * k;
        }
    }
    const Vec3 v{-sum.x * 0.25f, -sum.y * 0.25f, -sum.z * 0.25f};
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    Quat e;
    // When the two neighbours cancel out, there is no axis to divide by and e keeps its default
    // value.
    if (length != 0.0f) {
        const float k = std::sin(length) / length;
        e = Quat{v.x * k, v.y * k, v.z * k, std::cos(length)};
    }
    QuaternionMultiply(out, key, e);
}
