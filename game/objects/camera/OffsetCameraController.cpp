/*
 * Derives eye and focus from one rotation, the focus starting from the new eye, so the view
 * direction follows that rotation alone.
 */
#include "game/objects/camera/OffsetCameraController.h"

#include "scene/collision/CollisionMath.h"

using collision::Add;
using collision::Scale;

void OffsetCameraController::Update() {
    CameraController::Update();
    const Quat& r = GetRotation();
    const Vec3 e = Add(GetBlendedPosition(), collision::Rotate(r, FocusOffset()));
    Place(eye, e);
    Place(focus, Add(e, Scale(collision::Rotate(r, ForwardAxis()), LookAhead)));
}
