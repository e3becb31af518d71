/*
 * Trails the focus by carrying over the eye's horizontal direction from one step to the next and
 * rebuilding distance and height around it. Update places the camera at full distance to test for
 * obstacles, eases the zoom by the result and places it again. SetRotation instead moves the eye
 * to suit a given rotation and leaves extraHeight for later placements.
 */
#include "game/objects/camera/ChaseCameraController.h"

#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

using collision::Add;
using collision::Scale;
using collision::Sub;

namespace {

// Follows v from its start by z of the way.
Vec3 Zoomed(const Vec3& from, const Vec3& to, float z) {
    return Add(from, Scale(Sub(to, from), z));
}

} // namespace

void ChaseCameraController::Update() {
    CameraController::Update();
    if (!collisionEnabled) {
        UpdateCore();
        return;
    }
    const float kept = zoom;
    // Only zoom is opened for the probe; focusZoom still shapes the focus with the last step's
    // value.
    zoom = 1.0f;
    UpdateCore(); // the probe, at full distance
    const float reach = std::fabs(Distance());
    float allowed = 0.0f;
    float next;
    if (TestCollision(allowed)) {
        // Without a distance there is nothing to zoom: the ratio counts as full.
        const float ratio = reach > 0.0f ? allowed / reach : 1.0f;
        // From a kept zoom of 1 and a ratio of 0.5 this gives 0.8 * 0.64 + 0.2 * 0.5 = 0.612.
        next = (1.0f - ZoomSpeed) * (HitZoomShrink * kept) + ZoomSpeed * ratio;
    } else {
        next = (1.0f - ZoomSpeed) * kept + ZoomSpeed;
    }
    zoom = focusZoom = std::clamp(next, LeastZoom, 1.0f);
    UpdateCore();
}

Vec3 ChaseCameraController::ComputeFocus(float z) const {
    const Vec3 o = FocusOffset();
    const Vec3 shaped{z * o.x, o.y, o.z + (ZoomedFocusHeight - o.z) * (1.0f - z)};
    const Vec3 alongTarget = collision::Rotate(GetRotation(), Vec3{0.0f, shaped.y, shaped.z});
    const Vec3 sideways = collision::Rotate(GetCombinedRotation(), Vec3{shaped.x, 0.0f, 0.0f});
    return Add(Add(GetBlendedPosition(), alongTarget), sideways);
}

void ChaseCameraController::UpdateCore() {
    const Vec3 f = ComputeFocus(focusZoom);
    // Only the direction survives from the old eye, so the camera swings behind a moving focus
    // without being turned.
    Vec3 h{eye.x - f.x, eye.y - f.y, 0.0f};
    Vec3Normalize(h);
    const float reach = std::fabs(Distance());
    const float rise = extraHeight + Height();
    const Vec3 e = Zoomed(f, Add(Add(f, Scale(h, reach)), Scale(UpAxis(), rise)), zoom);
    Place(focus, f);
    Place(eye, e);
    if (IsLookingAt()) return;
    if (alignAllowed && focusZoom > AlignZoom)
        AlignBaseRotation();
    else
        SetRotation(GetCombinedRotation());
}

void ChaseCameraController::SetRotation(const Quat& q) {
    if (lookLocked && IsLookingAt()) return;
    const Quat limited = LimitPitch(q);
    const Vec3 v = collision::Rotate(limited, ForwardAxis()); // from the focus toward the eye
    const double across =
        std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
    // A view straight up or down has no horizontal direction to scale, so eye and extraHeight stay
    // as they were.
    if (across > 0.0) {
        const float reach = std::fabs(Distance());
        const float perAcross = static_cast<float>(reach / across);
        const float rise = Height();
        // UpdateCore adds Height again, so only the excess is kept: reach 4, v (0.8, 0, 0.6) and
        // Height 1 put the eye 3 above the focus, with extraHeight 2.
        extraHeight = v.z * perAcross - rise;
        const Vec3 f = ComputeFocus(zoom);
        const Vec3 e{f.x + v.x * perAcross, f.y + v.y * perAcross, f.z + rise + extraHeight};
        eye = Zoomed(f, e, zoom);
    }
    CameraController::SetRotation(limited);
}

void ChaseCameraController::AlignBaseRotation() {
    rotationTargetFactor = 1.0f;
    Vec3 d = Sub(focus, eye);
    Vec3Normalize(d);
    QuaternionLookRotation(baseRotation, d, Vec3{0.0f, 0.0f, 1.0f});
}
