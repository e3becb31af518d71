/*
 * Pins down the conventions of the quaternion, Euler, matrix and slerp functions by what they do
 * to vectors. Small helpers wrap the functions that write to an output argument, so calls can be
 * nested. Results are compared either component by component, where a quaternion and its negative
 * differ, or by the images of the three axes, where they count as the same rotation. A tolerance
 * of 0 marks the places where an exact result is required.
 */
#include "engine/core/Quat.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 6.2831854820251465f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const Quat& a, const Quat& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
    Vec3 out;
    QuaternionRotateVector(out, q, v);
    return out;
}

Quat Euler(float x, float y, float z) {
    Quat q;
    QuaternionFromEuler(q, x, y, z);
    return q;
}

// Two quaternions for the same rotation turn every axis alike.
void ExpectSameRotation(const Quat& a, const Quat& b, float eps = 1e-5f) {
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vec3& v : axes) ExpectNear(Rotate(a, v), Rotate(b, v), eps);
}

const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

} // namespace

TEST(Quat, IdentityAndTransformDefaults) {
    const Quat q;
    ExpectNear(q, Quat{0, 0, 0, 1}, 0.0f);
    // Every member starts away from its identity value, so SetIdentity has to write all three.
    Transform t{{1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f}, {2, 2, 2}};
    t.SetIdentity();
    ExpectNear(t.position, Vec3{}, 0.0f);
    ExpectNear(t.rotation, Quat{}, 0.0f);
    ExpectNear(t.scale, Vec3{1, 1, 1}, 0.0f);
}

TEST(Quat, MultiplyByIdentityOnEitherSideGivesTheInput) {
    // {1, 2, 3, 4} is not of unit length, so getting it back exactly also shows that the product
    // is not normalised.
    const Quat cases[] = {Euler(0.3f, -1.0f, 2.5f), {0.5f, -0.5f, 0.5f, 0.5f}, {1, 2, 3, 4}};
    const Quat identity;
    for (const Quat& q : cases) {
        Quat out;
        QuaternionMultiply(out, q, identity);
        ExpectNear(out, q, 0.0f);
        QuaternionMultiply(out, identity, q);
        ExpectNear(out, q, 0.0f);
    }
}

TEST(Quat, MultiplyAppliesTheSecondFirst) {
    const Quat a = Euler(0.4f, 1.1f, -0.6f);
    const Quat b = Euler(-1.3f, 0.2f, 2.2f);
    Quat ab;
    QuaternionMultiply(ab, a, b);
    const Vec3 v{0.3f, -2, 1.25f};
    ExpectNear(Rotate(ab, v), Rotate(a, Rotate(b, v)));

    Quat inPlace = a; // the output may be an input
    QuaternionMultiply(inPlace, inPlace, b);
    ExpectNear(inPlace, ab, 0.0f);
}

TEST(Quat, PositiveAnglesFollowTheAxisConventions) {
    struct Case {
        Vec3 angles, in, expected;
    } cases[] = {
        {{0, 0, Pi / 2}, X, Y}, // about Z: x toward y
        {{Pi / 2, 0, 0}, Y, Z}, // about X: y toward z
        {{0, Pi / 2, 0}, Z, X}, // about Y: z toward x
        {{0, 0, Pi}, X, {-1, 0, 0}},
        {{Pi / 2, 0, Pi / 2}, Y, Z},          // X first, then Z leaves z alone
        {{Pi / 2, 0, Pi / 2}, X, Y},          // x is untouched by X, then Z takes it to y
        {{0, Pi / 2, Pi / 2}, X, {0, 0, -1}}, // Y takes x to -z, Z leaves it
    };
    for (const Case& c : cases) {
        ExpectNear(Rotate(Euler(c.angles.x, c.angles.y, c.angles.z), c.in), c.expected);
    }
    // Half of a quarter turn has sine and cosine h. The stored z is negative although the turn
    // takes x toward y: the vector part here has the opposite sign to the common convention.
    const float h = std::sqrt(0.5f);
    ExpectNear(Euler(0, 0, Pi / 2), Quat{0, 0, -h, h});
    Quat fromAngles;
    QuaternionFromAngles(fromAngles, 0.7f, -0.2f);
    ExpectNear(fromAngles, Euler(0.7f, 0, -0.2f), 0.0f);
}

TEST(Quat, EulerRoundTrip) {
    // Negative angles come back with a full turn added, so -0.1 returns as about 6.183. The y
    // inputs stay within a quarter turn because (x, y, z) and (x + pi, pi - y, z + pi) are one
    // rotation, and a larger y could return as the other triple.
    struct Case {
        Vec3 in, expected;
    } cases[] = {
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},
        {{-0.1f, 0.2f, -0.3f}, {TwoPi - 0.1f, 0.2f, TwoPi - 0.3f}},
        {{2.0f, -1.0f, 3.0f}, {2.0f, TwoPi - 1.0f, 3.0f}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 out;
        QuaternionToEuler(Euler(c.in.x, c.in.y, c.in.z), out);
        ExpectNear(out, c.expected, 1e-5f);
    }
}

TEST(Quat, EulerAtAQuarterTurnAboutYStillGivesTheRotation) {
    // At a quarter turn about Y the turns about X and Z share an axis: X comes back as 0 and Z
    // carries their difference.
    const Vec3 cases[] = {{0.4f, Pi / 2, 1.0f}, {-0.3f, Pi / 2, 0.2f}, {1.0f, Pi / 2, 0.4f}};
    // Z minus X is 0.6, 0.5 and -0.6 for the three cases; the last has to come back as about 5.683
    // to lie in the checked range.
    for (const Vec3& c : cases) {
        const Quat q = Euler(c.x, c.y, c.z);
        Vec3 angles;
        QuaternionToEuler(q, angles);
        EXPECT_EQ(angles.x, 0.0f);
        EXPECT_NEAR(angles.y, Pi / 2, 1e-6f);
        EXPECT_GE(angles.z, 0.0f);
        EXPECT_LT(angles.z, TwoPi);
        ExpectSameRotation(Euler(angles.x, angles.y, angles.z), q, 1e-5f);
    }
}

TEST(Quat, FromMatrixTakesEveryBranch) {
    // Rows are the images of the axes; the cases cover a positive trace, a trace of exactly 0
    // and the three diagonal branches.
    const float c = -0.5f, s = std::sqrt(3.0f) / 2;
    // c and s are the cosine and sine of 120 degrees. 1 + c + c is exactly 0 in float, so those
    // cases sit right on the boundary of a trace test.
    const float rows[][9] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},   {1, 0, 0, 0, c, s, 0, -s, c}, // 120 degrees about X: trace 0
        {c, 0, -s, 0, 1, 0, s, 0, c},                                // 120 degrees about Y
        {c, s, 0, -s, c, 0, 0, 0, 1},                                // 120 degrees about Z
        {1, 0, 0, 0, -1, 0, 0, 0, -1},                               // half turns
        {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {-1, 0, 0, 0, -1, 0, 0, 0, 1},
    };
    for (const auto& r : rows) {
        Matrix4 m;
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) m.m[4 * i + j] = r[3 * i + j];
        }
        Quat q;
        QuaternionFromMatrix(q, m);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
        const Vec3 axes[3] = {X, Y, Z};
        for (int i = 0; i < 3; i++)
            ExpectNear(Rotate(q, axes[i]), Vec3{r[3 * i], r[3 * i + 1], r[3 * i + 2]});
    }
    Matrix4 identity;
    // Starts from ones so that a component left unwritten would show.
    Quat q{1, 1, 1, 1};
    QuaternionFromMatrix(q, identity);
    ExpectNear(q, Quat{}, 0.0f);
}

TEST(Quat, MultiplyConjugateGivesTheRelativeRotation) {
    const Quat a = Euler(0.4f, 1.1f, -0.6f);
    const Quat b = Euler(-1.3f, 0.2f, 2.2f);
    Quat relative;
    QuaternionMultiplyConjugate(relative, a, b);
    // relative is a followed by the inverse of b, so b after it is a again.
    Quat back;
    QuaternionMultiply(back, b, relative);
    ExpectSameRotation(back, a);

    // Twice the identity times the identity would have w = 2; the expected 1 shows that this
    // function normalises its result, unlike the plain product.
    const Quat unnormalised{0, 0, 0, 2};
    QuaternionMultiplyConjugate(relative, unnormalised, Quat{});
    ExpectNear(relative, Quat{}, 0.0f);
}

TEST(Quat, LookRotationTurnsYAwayFromTheDirection) {
    const Vec3 up{0, 0, 1};
    // The lengths vary, so the direction need not be normalised by the caller. None is parallel to
    // up, where a level x axis would not be determined.
    const Vec3 directions[] = {{1, 0, 0}, {0, -3, 0}, {1, 1, -0.5f}, {-2, 0.5f, 1}};
    for (const Vec3& d : directions) {
        Quat q;
        QuaternionLookRotation(q, d, up);
        Vec3 n = d;
        Vec3Normalize(n);
        ExpectNear(Rotate(q, Y), Vec3{-n.x, -n.y, -n.z});
        // x stays level: perpendicular to up and to the direction.
        const Vec3 right = Rotate(q, X);
        EXPECT_NEAR(right.z, 0.0f, 1e-5f);
        EXPECT_NEAR(right.x * n.x + right.y * n.y + right.z * n.z, 0.0f, 1e-5f);
    }
    const float h = std::sqrt(0.5f);
    Quat q;
    QuaternionLookRotation(q, Vec3{1, 0, 0}, up); // a quarter turn about Z
    ExpectNear(q, Quat{0, 0, -h, h});
}

TEST(Quat, SlerpEndsAndMiddle) {
    const Quat a = Euler(0, 0, 0.2f);
    const Quat b = Euler(0, 0, 1.4f);
    Quat out;
    QuaternionSlerp(out, a, b, 0.0f);
    ExpectNear(out, a);
    QuaternionSlerp(out, a, b, 1.0f);
    ExpectNear(out, b);
    // Both ends turn about Z, so the angle runs linearly: 0.2 + 0.5 * 1.2 = 0.8, and 0.5 at a
    // quarter of the way.
    QuaternionSlerp(out, a, b, 0.5f);
    ExpectNear(out, Euler(0, 0, 0.8f));
    QuaternionSlerp(out, a, b, 0.25f);
    ExpectNear(out, Euler(0, 0, 0.5f));
}

TEST(Quat, SlerpTakesTheShorterPathAndHandlesOpposites) {
    const Quat a = Euler(0, 0, 0.2f);
    Quat b = Euler(0, 0, 1.0f);
    b = Quat{-b.x, -b.y, -b.z, -b.w}; // the same rotation, a.b < 0
    Quat out;
    // With a negative dot product it is the first input that is negated, so t = 0 gives -a, the
    // same rotation as a.
    QuaternionSlerp(out, a, b, 0.0f);
    ExpectNear(out, Quat{-a.x, -a.y, -a.z, -a.w});
    QuaternionSlerp(out, a, b, 0.5f);
    ExpectSameRotation(out, Euler(0, 0, 0.6f));

    // For exactly opposite inputs nothing is blended: the result is one input or the other, and
    // has switched by t = 0.5.
    const Quat opposite{-a.x, -a.y, -a.z, -a.w};
    QuaternionSlerp(out, a, opposite, 0.49f);
    ExpectNear(out, a, 0.0f);
    QuaternionSlerp(out, a, opposite, 0.5f);
    ExpectNear(out, opposite, 0.0f);

    // Nearly equal inputs are blended straight, without normalising.
    const Quat c{0, 0, 0, 1}, d{0.02f, 0, 0, 0.9998f};
    // The plain average has w = 0.9999; normalising would make it 0.99995, far outside the
    // tolerance of 1e-7.
    QuaternionSlerp(out, c, d, 0.5f);
    ExpectNear(out, Quat{0.01f, 0, 0, 0.9999f}, 1e-7f);
}

TEST(Quat, ScaleAndRotateVectorAgreeWithTheRotationMatrix) {
    Quat scaled;
    QuaternionScale(scaled, Quat{1, -2, 3, 4}, 0.5f);
    ExpectNear(scaled, Quat{0.5f, -1, 1.5f, 2}, 0.0f);

    const Quat q = Euler(0.9f, -0.4f, 2.1f);
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // The usual matrix of q for column vectors. The sums below run down its columns, which applies
    // the transpose and so matches the sign convention of the vector part.
    const float m[9] = {
        1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * z * w,     2 * x * z + 2 * y * w,
        2 * x * y + 2 * z * w,     1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * x * w,
        2 * x * z - 2 * y * w,     2 * y * z + 2 * x * w,     1 - 2 * x * x - 2 * y * y};
    const Vec3 v{0.5f, -1.5f, 2};
    ExpectNear(Rotate(q, v),
               Vec3{v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
                    v.x * m[2] + v.y * m[5] + v.z * m[8]});
    Vec3 inPlace = v;
    // With one vector as input and output, all three input components have to be read before the
    // first is written.
    QuaternionRotateVector(inPlace, q, inPlace);
    ExpectNear(inPlace, Rotate(q, v), 0.0f);
}
