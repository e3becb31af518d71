/*
 * Checks multiplication, inversion and point transformation of matrices held as 16 floats, where
 * elements 12 to 14 carry the translation. Affine builds the inputs from angles, a scale and a
 * position. Products are judged by what they do to a point or by their distance from the identity,
 * with a tolerance for rounding.
 */
#include "engine/core/Matrix4.h"

#include "engine/core/Quat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An affine matrix: rotation by the Euler angles, then scale per axis, then translation.
Matrix4 Affine(float ax, float ay, float az, Vec3 scale, Vec3 position) {
    Quat q;
    QuaternionFromEuler(q, ax, ay, az);
    Matrix4 m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; i++) {
        Vec3 r;
        QuaternionRotateVector(r, q, axes[i]);
        // Group i of four elements holds the turned axis i, stretched by s[i]: with scale {1, 2,
        // 3} the y axis lands in m[4] to m[6] with length 2. Elements not written here keep the
        // identity values of a new Matrix4.
        m.m[4 * i] = r.x * s[i];
        m.m[4 * i + 1] = r.y * s[i];
        m.m[4 * i + 2] = r.z * s[i];
    }
    m.m[12] = position.x, m.m[13] = position.y, m.m[14] = position.z;
    return m;
}

} // namespace

TEST(Matrix4, MultiplyAppliesTheSecondFirst) {
    const Matrix4 a = Affine(0.3f, -1.2f, 2.0f, {1, 2, 3}, {4, -5, 6});
    const Matrix4 b = Affine(-0.7f, 0.1f, 0.9f, {0.5f, 1, 1}, {-1, 2, 0.25f});
    Matrix4 ab;
    MultiplyMatrix4(ab, a, b);
    const Vec3 p{1.5f, -2, 0.75f};
    const Vec3 expected = TransformPoint(a, TransformPoint(b, p));
    const Vec3 got = TransformPoint(ab, p);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);

    Matrix4 inPlace = a; // the output may be an input
    MultiplyMatrix4(inPlace, inPlace, b);
    // Equal bytes mean that no input element was overwritten before its last use.
    EXPECT_EQ(std::memcmp(inPlace.m, ab.m, sizeof ab.m), 0);
}

TEST(Matrix4, InvertGivesTheInverse) {
    const Matrix4 cases[] = {
        Affine(0, 0, 0, {1, 1, 1}, {0, 0, 0}),
        Affine(0.3f, -1.2f, 2.0f, {1, 2, 3}, {4, -5, 6}),
        Affine(1.5f, 0.2f, -0.4f, {0.1f, 0.2f, 10}, {100, 0, -3}),
    };
    for (const Matrix4& m : cases) {
        Matrix4 inverse;
        ASSERT_TRUE(m.Invert(inverse));
        Matrix4 product;
        MultiplyMatrix4(product, inverse, m);
        const Matrix4 identity;
        for (int i = 0; i < 16; i++) EXPECT_NEAR(product.m[i], identity.m[i], 1e-4f) << i;

        Matrix4 inPlace = m;
        ASSERT_TRUE(inPlace.Invert(inPlace));
        for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(inPlace.m[i], inverse.m[i]) << i;
    }
}

TEST(Matrix4, InvertOfANearlySingularMatrixLeavesOutUntouched) {
    Matrix4 m;
    // The rest of the matrix is the identity, so the determinant equals m[0].
    m.m[0] = 1e-6f; // determinant 1e-6
    Matrix4 out;
    // A marker that a failed inversion must leave in place.
    out.m[5] = 42.0f;
    EXPECT_FALSE(m.Invert(out));
    EXPECT_EQ(out.m[5], 42.0f);
    EXPECT_EQ(out.m[0], 1.0f);

    m.m[0] = 1e-5f; // above the threshold
    EXPECT_TRUE(m.Invert(out));
    // 1 / 1e-5 = 1e5; a tolerance of 1 allows for float rounding at that size.
    EXPECT_NEAR(out.m[0], 1e5f, 1.0f);
}

namespace {

TEST(Matrix4, TransformPointScalesTurnsThenMoves) {
    // Rows: x goes to 2y, y to -x, z stays; then moved by (1, 2, 3).
    Matrix4 m;
    const float rows[16] = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    std::memcpy(m.m, rows, sizeof rows);
    // For (1, 1, 1): x = -1 + 1 = 0, y = 2 + 2 = 4 and z = 1 + 3 = 4.
    const Vec3 p = TransformPoint(m, {1.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.z, 4.0f);
}

} // namespace
