#pragma once
// A quaternion (x, y, z, w), w last; (x, y, z) is the vector part. Rotations are unit length.
// The rotation by the angle t about the unit axis n is (-n sin(t/2), cos(t/2)), so that rotating
// a vector agrees with transforming it, as a row vector, by the quaternion's rotation matrix.
// A positive angle about Z turns the x axis toward the y axis; about X, y toward z; about Y, z
// toward x. Angles are radians.
#include "engine/core/Vec3.h"

struct Matrix4;

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The rotation that applies b first and then a. out may be one of the inputs.
void QuaternionMultiply(Quat& out, const Quat& a, const Quat& b);
// All four components times s.
void QuaternionScale(Quat& out, const Quat& q, float s);
// v rotated by q: v + 2w (v x u) + 2 ((v x u) x u), with u the vector part.
void QuaternionRotateVector(Vec3& out, const Quat& q, const Vec3& v);
// QuaternionMultiply (conjugate of b, a), normalised unless its squared length is exactly 1.
void QuaternionMultiplyConjugate(Quat& out, const Quat& a, const Quat& b);
// The unit quaternion of the rotation in rows 0 to 2 of the matrix.
void QuaternionFromMatrix(Quat& out, const Matrix4& matrix);
// Writes the rotation of the unit quaternion into rows 0 to 2 of the matrix (elements 0-2, 4-6
// and 8-10); the other elements stay as they are.
void QuaternionToMatrix(Matrix4& out, const Quat& q);
// A rotation whose y axis points opposite to the direction.
void QuaternionLookRotation(Quat& out, const Vec3& direction, const Vec3& up);
// Spherical interpolation from a (t = 0) to b (t = 1), along the shorter path.
void QuaternionSlerp(Quat& out, const Quat& a, const Quat& b, float t);
// The rotation that turns points first about X, then about Y, then about Z.
void QuaternionFromEuler(Quat& out, float angleX, float angleY, float angleZ);
// The angles about X, Y and Z, each in [0, 2 pi).
void QuaternionToEuler(const Quat& q, Vec3& out);
// QuaternionFromEuler with no turn about Y.
void QuaternionFromAngles(Quat& out, float angleX, float angleZ);
