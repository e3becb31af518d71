/*
 * Computes in-place and copying operations on 4x4 matrices for row vectors: a point stands left of
 * the matrix and elements 12 to 14 are the translation.
 */
#include "render/driver/MatrixFunctions.h"

#include <cmath>

// With p * m the scale acts before the rest of m; the translation row is not scaled.
void ScaleRows(Matrix4& m, const Vec3& s) {
    for (int j = 0; j < 3; ++j) {
        m.m[j] *= s.x;
        m.m[4 + j] *= s.y;
        m.m[8 + j] *= s.z;
    }
}

// Turns about x first, then y, then z. For (0, 0, 90) the first row becomes about (0, 1, 0) and
// the second (-1, 0, 0), so the x axis lands on y.
void RotationFromEulerDegrees(Matrix4& m, const Vec3& a) {
    const double toRadians = 0.017453292;
    const double x = a.x * toRadians, y = a.y * toRadians, z = a.z * toRadians;
    const double c0 = std::cos(x), s0 = std::sin(x);
    const double c1 = std::cos(y), s1 = std::sin(y);
    const double c2 = std::cos(z), s2 = std::sin(z);
    m.m[0] = static_cast<float>(c1 * c2);
    m.m[1] = static_cast<float>(c1 * s2);
    m.m[2] = static_cast<float>(-s1);
    m.m[4] = static_cast<float>(s0 * s1 * c2 - c0 * s2);
    m.m[5] = static_cast<float>(s0 * s1 * s2 + c0 * c2);
    m.m[6] = static_cast<float>(s0 * c1);
    m.m[8] = static_cast<float>(c0 * s1 * c2 + s0 * s2);
    m.m[9] = static_cast<float>(c0 * s1 * s2 - s0 * c2);
    m.m[10] = static_cast<float>(c0 * c1);
}

void TransposeCopy(Matrix4& out, const Matrix4& m) {
    // The temporary lets out and m be the same matrix.
    Matrix4 t;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) t.m[4 * j + i] = m.m[4 * i + j];
    }
    out = t;
}

void TransformPointAffine(const Matrix4& m, Vec3& p) {
    // Copied first, because p.x is overwritten before p.y and p.z are computed from it.
    const float x = p.x, y = p.y, z = p.z;
    p.x = x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12];
    p.y = x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13];
    p.z = x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14];
}

bool InvertInPlace(Matrix4& m) {
    Matrix4 inverse;
    if (!m.Invert(inverse)) return false;
    m = inverse;
    return true;
}

std::array<float, 12> MatrixRows3Vec4(const Matrix4& m) {
    const float* e = m.m;
    return {e[0], e[4], e[8], e[12], e[1], e[5], e[9], e[13], e[2], e[6], e[10], e[14]};
}

std::array<float, 6> MatrixRows2Vec3(const Matrix4& m) {
    const float* e = m.m;
    return {e[0], e[4], e[12], e[1], e[5], e[13]};
}
