/*
 * Checks the matrix helpers on small inputs whose results can be worked out by hand. The numbered
 * matrix gives each element its own value, so one that moves, changes or stays put shows by its
 * number. Whole numbers are compared exactly, rounded results with a tolerance.
 */
#include "render/driver/MatrixFunctions.h"

#include <gtest/gtest.h>

static Matrix4 Counting() {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1);
    return m;
}

TEST(MatrixFunctions, ScaleAndTranspose) {
    Matrix4 m = Counting();
    ScaleRows(m, {2, 3, 4});
    // Each factor scales the first three of its four elements: 5, 6, 7, 8 by 3 gives 15, 18, 21,
    // 8.
    const float scaled[16] = {2, 4, 6, 4, 15, 18, 21, 8, 36, 40, 44, 12, 13, 14, 15, 16};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], scaled[i]) << i;

    Matrix4 t;
    m = Counting();
    TransposeCopy(t, m);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(t.m[4 * i + j], m.m[4 * j + i]);
    }
    TransposeCopy(m, m); // in place
    EXPECT_EQ(m.m[1], 5.0f);
    EXPECT_EQ(m.m[4], 2.0f);
}

TEST(MatrixFunctions, RotationAndPoints) {
    Matrix4 m = Counting();
    RotationFromEulerDegrees(m, {0, 0, 90});
    EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[4], -1.0f, 1e-6f);
    EXPECT_NEAR(m.m[10], 1.0f, 1e-6f);
    EXPECT_EQ(m.m[3], 4.0f); // untouched
    EXPECT_EQ(m.m[12], 13.0f);

    Matrix4 r;
    RotationFromEulerDegrees(r, {0, 0, 90});
    r.m[12] = 10;
    Vec3 p{1, 0, 0};
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the translation then adds 10 to x.
    TransformPointAffine(r, p);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

TEST(MatrixFunctions, InvertInPlace) {
    // The rows step evenly, so row 0 plus row 2 is twice row 1 and the determinant is 0.
    Matrix4 singular = Counting();
    const Matrix4 before = singular;
    EXPECT_FALSE(InvertInPlace(singular));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(singular.m[i], before.m[i]);

    Matrix4 m;
    m.m[0] = 2;
    m.m[13] = 3;
    ASSERT_TRUE(InvertInPlace(m));
    EXPECT_FLOAT_EQ(m.m[0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[13], -3.0f);
}

TEST(MatrixFunctions, RowFormsTakeTheColumnsWithTheTranslationLast) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = float(i);
    const std::array<float, 12> rows = MatrixRows3Vec4(m);
    const std::array<float, 12> wanted = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14};
    EXPECT_EQ(rows, wanted);
    const std::array<float, 6> uv = MatrixRows2Vec3(m);
    const std::array<float, 6> wantedUv = {0, 4, 12, 1, 5, 13};
    EXPECT_EQ(uv, wantedUv);
}
