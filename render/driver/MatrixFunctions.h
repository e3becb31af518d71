#pragma once
// Matrix helpers of the driver's viewport and matrix code (element 4i + j is row i, column j).
#include "engine/core/Matrix4.h"
#include "engine/core/Vec3.h"

#include <array>

// Rows 0..2 (their first three elements) times s.x, s.y and s.z.
void ScaleRows(Matrix4& m, const Vec3& s);
// The rotation part (elements 0..2, 4..6, 8..10) from Euler angles in degrees, computed in
// double precision; the other elements are unchanged.
void RotationFromEulerDegrees(Matrix4& m, const Vec3& degrees);
void TransposeCopy(Matrix4& out, const Matrix4& m);
// p = p * m for an affine m, in place.
void TransformPointAffine(const Matrix4& m, Vec3& p);
// Replaces m by its inverse; false and m unchanged when it has none.
bool InvertInPlace(Matrix4& m);

// The first three columns of m, each with its translation entry last: three vec4 rows
// (m[0], m[4], m[8], m[12]), (m[1], m[5], m[9], m[13]), (m[2], m[6], m[10], m[14]).
std::array<float, 12> MatrixRows3Vec4(const Matrix4& m);
// The 2D affine part for texture coordinates: (m[0], m[4], m[12]) and (m[1], m[5], m[13]).
std::array<float, 6> MatrixRows2Vec3(const Matrix4& m);
