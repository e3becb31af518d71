/*
 * Combines, applies, blends and converts rotations held as quaternions. The matrix is the common
 * route in: Euler angles and a look direction are first turned into matrix rows, which
 * QuaternionFromMatrix converts. That conversion and QuaternionMultiplyConjugate correct the
 * length of their result, whereas the other operations use their inputs as given, so rotating,
 * converting to a matrix and reading angles rely on unit length.
 */
#include "engine/core/Quat.h"

#include "engine/core/Matrix4.h"

#include <cmath>

namespace {

// q divided by its length (in double precision), unless its squared length is exactly 1.
Quat NormalizedUnlessUnit(const Quat& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // An exact unit quaternion is returned as it is, so the division cannot disturb its bits.
    // Otherwise the length must be non-zero, as it is the divisor.
    if (n == 1.0f) return q;
    const double length = std::sqrt(static_cast<double>(n));
    return Quat{static_cast<float>(q.x / length), static_cast<float>(q.y / length),
                static_cast<float>(q.z / length), static_cast<float>(q.w / length)};
}

} // namespace

void QuaternionMultiply(Quat& out, const Quat& a, const Quat& b) {
    // The cross-product terms have the opposite sign to the usual Hamilton product a * b, which
    // matches the negated vector part used for rotations; swapping a and b reverses the order of
    // the turns. The result is built in r so that out may alias an input.
    const Quat r{a.x * b.w + a.w * b.x + a.z * b.y - a.y * b.z,
                 a.y * b.w + a.w * b.y + a.x * b.z - a.z * b.x,
                 a.z * b.w + a.w * b.z + a.y * b.x - a.x * b.y,
                 a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    out = r;
}

void QuaternionScale(Quat& out, const Quat& q, float s) {
    out = Quat{q.x * s, q.y * s, q.z * s, q.w * s};
}

void QuaternionRotateVector(Vec3& out, const Quat& q, const Vec3& v) {
    // c = v x u, then v + 2w c + 2 (c x u)
    const Vec3 c{v.y * q.z - v.z * q.y, v.z * q.x - v.x * q.z, v.x * q.y - v.y * q.x};
    // For a quarter turn about Z, q is (0, 0, -0.707, 0.707). Then v = (1, 0, 0) gives c = (0,
    // 0.707, 0) and d = (-0.5, 0, 0), and the sum is (0, 1, 0): x has turned to y.
    const Vec3 d{c.y * q.z - c.z * q.y, c.z * q.x - c.x * q.z, c.x * q.y - c.y * q.x};
    const float w2 = 2.0f * q.w;
    out =
        Vec3{v.x + w2 * c.x + 2.0f * d.x, v.y + w2 * c.y + 2.0f * d.y, v.z + w2 * c.z + 2.0f * d.z};
}

void QuaternionMultiplyConjugate(Quat& out, const Quat& a, const Quat& b) {
    // The conjugate undoes b only if b has unit length. As the left operand it is applied after a,
    // so equal unit inputs give the identity.
    const Quat conjugate{-b.x, -b.y, -b.z, b.w};
    Quat r;
    QuaternionMultiply(r, conjugate, a);
    out = NormalizedUnlessUnit(r);
}

void QuaternionToMatrix(Matrix4& out, const Quat& q) {
    float* m = out.m;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Each row is the image of one axis: the quarter turn about Z, (0, 0, -0.707, 0.707), makes
    // row 0 equal (0, 1, 0).
    m[0] = 1 - 2 * (y * y + z * z), m[1] = 2 * (x * y - z * w), m[2] = 2 * (x * z + y * w);
    m[4] = 2 * (x * y + z * w), m[5] = 1 - 2 * (x * x + z * z), m[6] = 2 * (y * z - x * w);
    m[8] = 2 * (x * z - y * w), m[9] = 2 * (y * z + x * w), m[10] = 1 - 2 * (x * x + y * y);
}

void QuaternionFromMatrix(Quat& out, const Matrix4& matrix) {
    const float* m = matrix.m;
    double x, y, z, w;
    const float trace = m[0] + m[5] + m[10];
    // For a rotation the trace is 4w² - 1, so a positive one means |w| is above 0.5 and is a good
    // divisor: s is 1 / (4w), and m[9] - m[6] is 4xw. Otherwise the largest diagonal element picks
    // the largest of x, y and z to divide by, which avoids dividing by a w near 0.
    if (trace > 0.0f) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = s * (m[9] - m[6]);
        y = s * (m[2] - m[8]);
        z = s * (m[4] - m[1]);
    } else if (m[0] > m[5] && m[0] > m[10]) {
        // Here r is 4|x|. A half turn about X has the diagonal 1, -1, -1, so r = 4, x = 1 and the
        // rest are 0.
        const double r = 2.0 * std::sqrt(m[0] - m[5] - m[10] + 1.0);
        const double t = 1.0 / r;
        x = 0.25 * r;
        y = t * (m[1] + m[4]);
        z = t * (m[2] + m[8]);
        w = t * (m[9] - m[6]);
    } else if (m[5] > m[10]) {
        const double r = 2.0 * std::sqrt(m[5] - m[0] - m[10] + 1.0);
        const double t = 1.0 / r;
        y = 0.25 * r;
        x = t * (m[1] + m[4]);
        z = t * (m[6] + m[9]);
        w = t * (m[2] - m[8]);
    } else {
        const double r = 2.0 * std::sqrt(m[10] - m[0] - m[5] + 1.0);
        const double t = 1.0 / r;
        z = 0.25 * r;
        x = t * (m[2] + m[8]);
        y = t * (m[6] + m[9]);
        w = t * (m[4] - m[1]);
    }
    const Quat q{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                 static_cast<float>(w)};
    out = NormalizedUnlessUnit(q);
}

void QuaternionLookRotation(Quat& out, const Vec3& direction, const Vec3& up) {
    const Vec3& d = direction;
    Vec3 f{-d.x, -d.y, -d.z};
    Vec3Normalize(f);
    // This is up x d, so up must not be parallel to the direction, or no x axis is defined.
    // Together with f = -d and v = d x r it forms a right-handed set of rows, as a rotation needs.
    // Normalising each row lets direction and up have any non-zero length.
    Vec3 r{up.y * d.z - up.z * d.y, up.z * d.x - up.x * d.z, up.x * d.y - up.y * d.x};
    Vec3Normalize(r);
    Vec3 v{d.y * r.z - d.z * r.y, d.z * r.x - d.x * r.z, d.x * r.y - d.y * r.x};
    Vec3Normalize(v);
    Matrix4 m;
    m.m[0] = r.x, m.m[1] = r.y, m.m[2] = r.z;
    m.m[4] = f.x, m.m[5] = f.y, m.m[6] = f.z;
    m.m[8] = v.x, m.m[9] = v.y, m.m[10] = v.z;
    QuaternionFromMatrix(out, m);
}

void QuaternionSlerp(Quat& out, const Quat& a, const Quat& b, float t) {
    const float k = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // This also avoids dividing by a sine near 0. The blend is not renormalised: halfway between
    // unit inputs with k = 0.998 its length is about 0.9995.
    if (k > 0.998f) { // nearly equal: a straight blend
        out = Quat{a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t,
                   a.z * (1.0f - t) + b.z * t, a.w * (1.0f - t) + b.w * t};
        return;
    }
    // Unit quaternions this close to opposite stand for nearly the same rotation, so the switch at
    // t = 0.5 is a tiny step, and the division by a sine near 0 is avoided.
    if (k <= -0.9999f) { // opposite: no defined path
        out = t < 0.5f ? a : b;
        return;
    }
    // A negative k takes the path through -a, the shorter one.
    const float theta = std::acos(k < 0.0f ? -k : k);
    const float inv = 1.0f / std::sin(theta);
    float fa = std::sin(theta * (1.0f - t)) * inv;
    const float fb = std::sin(theta * t) * inv;
    // With k = -0.5, theta is 60 degrees and t = 0.5 gives weights -0.577 and 0.577. At t = 0 the
    // result is -a, the same rotation as a.
    if (k < 0.0f) fa = -fa;
    out = Quat{a.x * fa + b.x * fb, a.y * fa + b.y * fb, a.z * fa + b.z * fb, a.w * fa + b.w * fb};
}

void QuaternionFromEuler(Quat& out, float angleX, float angleY, float angleZ) {
    const double cx = std::cos(static_cast<double>(angleX)),
                 sx = std::sin(static_cast<double>(angleX));
    const double cy = std::cos(static_cast<double>(angleY)),
                 sy = std::sin(static_cast<double>(angleY));
    const double cz = std::cos(static_cast<double>(angleZ)),
                 sz = std::sin(static_cast<double>(angleZ));
    const double rows[9] = {cz * cy,
                            sz * cy,
                            -sy,
                            cz * sy * sx - sz * cx,
                            cz * cx + sz * sy * sx,
                            cy * sx,
                            sz * sx + cz * sy * cx,
                            sz * sy * cx - cz * sx,
                            cy * cx};
    Matrix4 m;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) m.m[4 * i + j] = static_cast<float>(rows[3 * i + j]);
    }
    QuaternionFromMatrix(out, m);
}

void QuaternionToEuler(const Quat& q, Vec3& out) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // This is element 2 of the rotation matrix, equal to -sin(ay). Rounding can push it just
    // outside -1..1, where asin would give NaN, so those values are set to a quarter turn
    // directly.
    const double s = 2.0 * x * z + 2.0 * y * w;
    double ax = 0.0, ay = 0.0, az = 0.0;
    bool gimbal = true;
    if (s < -1.0) {
        ay = 1.5707963267948966;
    } else if (s >= 1.0) {
        ay = -1.5707963267948966;
    } else {
        ay = -std::asin(s);
        const double k = std::cos(ay);
        // A cosine near 0 leaves both arguments of each atan2 near 0 and their angle meaningless;
        // gimbal then stays true and the fallback below decides.
        if (std::fabs(k) > 5e-6) {
            const double g = 1.0 / k;
            ax = std::atan2(g * (2.0 * y * z - 2.0 * x * w), g * (1.0 - 2.0 * x * x - 2.0 * y * y));
            az = std::atan2(g * (2.0 * x * y - 2.0 * z * w), g * (1.0 - 2.0 * y * y - 2.0 * z * z));
            gimbal = false;
        }
    }
    if (gimbal) { // Y at a quarter turn: X and Z turn about the same axis, so X takes 0
        ax = 0.0;
        az = std::atan2(-(2.0 * z * w + 2.0 * x * y), 1.0 - 2.0 * x * x - 2.0 * z * z);
    }
    const double twoPi = static_cast<double>(6.2831854820251465f);
    // Negative angles gain a full turn, so -pi/2 comes out as about 4.712.
    out = Vec3{static_cast<float>(ax < 0.0 ? ax + twoPi : ax),
               static_cast<float>(ay < 0.0 ? ay + twoPi : ay),
               static_cast<float>(az < 0.0 ? az + twoPi : az)};
}

void QuaternionFromAngles(Quat& out, float angleX, float angleZ) {
    QuaternionFromEuler(out, angleX, 0.0f, angleZ);
}
