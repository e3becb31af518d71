/*
 * Combines, inverts and applies 4x4 transforms for row vectors. The product and the inverse are
 * built in a local array and copied out at the end, so the output may be one of the inputs.
 */
#include "engine/core/Matrix4.h"

#include <cmath>

void MultiplyMatrix4(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    const float* x = a.m;
    const float* y = b.m;
    float r[16];
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            // Row i of the result is row i of b times a. With b scaling by 2 and a moving x by 5,
            // row 0 becomes (2, 0, 0, 0) and row 3 (5, 0, 0, 1), so x = 1 goes to 7; swapping the
            // inputs would give 12.
            r[4 * i + j] = y[4 * i] * x[j] + y[4 * i + 1] * x[4 + j] + y[4 * i + 2] * x[8 + j] +
                           y[4 * i + 3] * x[12 + j];
        }
    }
    for (int i = 0; i < 16; i++) out.m[i] = r[i];
}

bool Matrix4::Invert(Matrix4& out) const {
    const float* a = m;
    // 2x2 minors of rows 0-1 (s) and rows 2-3 (c), named by their column pairs.
    const float s0 = a[0] * a[5] - a[4] * a[1];
    const float s1 = a[0] * a[6] - a[4] * a[2];
    const float s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2];
    const float s4 = a[1] * a[7] - a[5] * a[3];
    const float s5 = a[2] * a[7] - a[6] * a[3];
    const float c5 = a[10] * a[15] - a[14] * a[11];
    const float c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10];
    const float c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10];
    const float c0 = a[8] * a[13] - a[12] * a[9];
    // The determinant, expanded over pairs of minors. The products are summed in double because
    // they can nearly cancel.
    const double det = static_cast<double>(s0) * c5 - static_cast<double>(s1) * c4 +
                       static_cast<double>(s2) * c3 + static_cast<double>(s3) * c2 -
                       static_cast<double>(s4) * c1 + static_cast<double>(s5) * c0;
    // The limit is absolute, so small scales count as singular: a uniform scale of 0.01 has
    // determinant 1e-6 and is refused, while 0.02 gives 8e-6 and passes.
    if (std::fabs(det) <= 5e-6) return false;
    const float inv = static_cast<float>(1.0 / det);
    float b[16]; // out may be this matrix
    // Each element is a cofactor, transposed, over the determinant; columns 0 and 1 use the c
    // minors, columns 2 and 3 the s minors. For a move of 5 along x, c1 is -5 and b[12] becomes
    // -5.
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
    for (int i = 0; i < 16; i++) out.m[i] = b[i];
    return true;
}

Vec3 TransformPoint(const Matrix4& m, const Vec3& p) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}
