/*
 * Computes a model's scale, turn and position from its bounding box, the camera and a frame in GUI
 * units. Place scales by the largest face diagonal, asks Turn for the rotation, then converts the
 * frame's centre to screen fractions and steps along the camera's axes. The caller keeps
 * lastRotation between draws, as the fallback when Turn fails.
 */
#include "gui/menus/PreviewPlacement.h"

#include "engine/core/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace preview_placement {
namespace {

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool IsZero(const Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

Vec3 Add(const Vec3& a, const Vec3& b, float k) {
    return {a.x + k * b.x, a.y + k * b.y, a.z + k * b.z};
}

// The turn about the camera's up axis, or false when the camera looks along it.
bool Turn(const Camera& camera, float angle, Quat& m) {
    // A quaternion holds the sine and cosine of half the turn: angle 0 gives a = 1.5708, so sa is
    // about 1 and the cosine about 0, a half turn.
    const float a = (angle + HalfTurn) * 0.5f;
    const float sa = std::sin(a);
    const Quat q{-sa * camera.up.x, -sa * camera.up.y, -sa * camera.up.z, std::cos(a)};
    Vec3 v;
    QuaternionRotateVector(v, q, camera.forward);
    Vec3 z{-v.x, -v.y, -v.z};
    Vec3 x = Cross(camera.up, v);
    if (IsZero(x) || IsZero(z)) return false;
    Vec3Normalize(z);
    Vec3Normalize(x);
    Vec3 y = Cross(v, x);
    if (IsZero(y)) return false;
    Vec3Normalize(y);
    Matrix4 rows;
    rows.m[0] = x.x, rows.m[1] = z.x, rows.m[2] = y.x;
    rows.m[4] = x.y, rows.m[5] = z.y, rows.m[6] = y.y;
    rows.m[8] = x.z, rows.m[9] = z.z, rows.m[10] = y.z;
    QuaternionFromMatrix(m, rows);
    // Negating the vector part of a unit quaternion gives the opposite turn.
    m.x = -m.x, m.y = -m.y, m.z = -m.z;
    return std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z) && std::isfinite(m.w);
}

} // namespace

bool Place(const Vec3& boxMin, const Vec3& boxMax, const Camera& camera, const Frame& frame,
           int32_t viewportWidth, int32_t viewportHeight, float angle, Quat& lastRotation,
           Pose& pose) {
    if (viewportWidth <= 0 || viewportHeight <= 0) return false;
    const float dx = boxMax.x - boxMin.x, dy = boxMax.y - boxMin.y, dz = boxMax.z - boxMin.z;
    const float d = std::max(
        {std::sqrt(dx * dx + dy * dy), std::sqrt(dy * dy + dz * dz), std::sqrt(dx * dx + dz * dz)});
    // Written as a negated comparison so that NaN is rejected along with zero.
    if (!(d > 0) || !std::isfinite(d)) return false;
    // A box of 3 by 4 by 0 has d = 5, so size factor 1 gives s = 0.2.
    const float s = frame.sizeFactor / d;
    const Vec3 centre{(boxMin.x + boxMax.x) * 0.5f * s, (boxMin.y + boxMax.y) * 0.5f * s,
                      (boxMin.z + boxMax.z) * 0.5f * s};

    Quat m;
    if (Turn(camera, angle, m))
        lastRotation = m;
    else
        m = lastRotation;
    // The tilt goes into this copy, so lastRotation stays untilted and a fallback draw does not
    // tilt twice.
    Quat rotation = m;
    if (frame.tilt) {
        const Quat t{TiltSin * camera.right.x, TiltSin * camera.right.y, TiltSin * camera.right.z,
                     TiltCos};
        QuaternionMultiply(rotation, t, m);
    }

    const int32_t g = std::max(1, viewportWidth / GuiWidth);
    const float hw = static_cast<float>(viewportWidth) / static_cast<float>(2 * g);
    const float hh = static_cast<float>(viewportHeight) / static_cast<float>(2 * g);
    // The frame's centre as a fraction from -1 to 1: with hw = 240, x = 100 and width = 40 it is
    // -0.5, which is 0.75 to the camera's left.
    const float nx = ((frame.x - hw) + frame.width / 2) / hw;
    const float ny = ((hh - frame.y) - frame.height / 2) / hh;

    Vec3 turnedCentre;
    QuaternionRotateVector(turnedCentre, rotation, centre);
    Vec3 p = Add(camera.position, camera.forward, Distance);
    p = Add(p, camera.right, ReachRight * nx);
    p = Add(p, camera.up, ReachUp * ny);
    // Subtracting the turned centre puts the middle of the box, not the model's origin, at the
    // frame's centre.
    p = Add(p, turnedCentre, -1);
    pose.scale = s;
    pose.position = p;
    pose.rotation = rotation;
    return true;
}

} // namespace preview_placement
