#pragma once
// A 3D vector of floats: positions, directions, scales and Euler angles.

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Scales the vector to unit length; a zero vector is left as it is.
void Vec3Normalize(Vec3& v);
// The same with one reciprocal-square-root estimate and one refinement step: an approximation
// of the unit vector, without square root or division. A zero vector is left as it is.
void Vec3NormalizeFast(Vec3& v);
