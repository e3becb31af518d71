#pragma once
// A 4x4 matrix of floats, row-major: element 4i + j is row i, column j. Points are row vectors
// (p' = p * m), so rows 0 to 2 are the images of the x, y and z axes (each scaled by the scale
// along that axis) and row 3, elements 12 to 14, is the translation. In affine transforms
// elements 3, 7 and 11 are 0 and element 15 is 1.

#include "engine/core/Vec3.h"

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Writes the inverse into out and gives true; gives false and leaves out untouched when the
    // determinant's magnitude is at most 5e-6.
    bool Invert(Matrix4& out) const;
};

// The transform that applies b first and then a: out = b * a in row-vector terms. out may be
// one of the inputs.
void MultiplyMatrix4(Matrix4& out, const Matrix4& a, const Matrix4& b);
// The point p (a row vector with w = 1) through the affine transform m.
Vec3 TransformPoint(const Matrix4& m, const Vec3& p);
