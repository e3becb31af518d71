/*
 * Steps back from the target point along the combined rotation by the orbit radius, then shortens
 * that step when the obstacle test reports a hit. The radius and the starting rotation both come
 * from the camera offset at construction.
 */
#include "game/objects/camera/OrbitCameraController.h"

#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

using collision::Scale;
using collision::Sub;

OrbitCameraController::OrbitCameraController(CameraSettings* cameraSettings)
    : CameraController(cameraSettings) {
    const Vec3 o = CameraOffset();
    const double x = o.x, y = o.y, z = o.z;
    const double length = std::sqrt(x * x + y * y + z * z);
    distance = static_cast<float>(length);
    // A zero offset has no direction, so the base rotation keeps its initial value.
    if (length != 0.0) {
        const Vec3 towardFocus{static_cast<float>(-x / length), static_cast<float>(-y / length),
                               static_cast<float>(-z / length)};
        QuaternionLookRotation(baseRotation, towardFocus, UpAxis());
    }
}

void OrbitCameraController::SetRotation(const Quat& q) {
    CameraController::SetRotation(LimitPitch(q));
}

void OrbitCameraController::Update() {
    CameraController::Update();
    const Vec3 f = TargetPoint();
    Vec3 e;
    if (distance < NoDistance) {
        e = GetBlendedPosition();
    } else {
        const Vec3 back = collision::Rotate(GetCombinedRotation(), ForwardAxis());
        e = Sub(f, Scale(back, distance));
        // The unobstructed eye is set only for the test and then put back, so Place starts from
        // the eye of the last step.
        const Vec3 previous = eye;
        eye = e;
        float allowed = distance;
        // An allowed distance of 5 puts the eye at 4.6, and one of 0.6 puts it at 0.4.
        if (TestCollision(allowed))
            e = Sub(f, Scale(back, std::max(allowed - NearestDistance, NearestDistance)));
        eye = previous;
    }
    Place(focus, f);
    Place(eye, e);
}
