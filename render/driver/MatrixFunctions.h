#pragma once
// Matrix helpers of the driver's viewport and matrix code (element 4i + j is row i, column j).
#include "engine/core/Matrix4.h"
#include "engine/core/Vec3.h"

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
