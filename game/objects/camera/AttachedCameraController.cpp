/*
 * Rebuilds eye, focus and up on each update from the attached node, or from the camera's own
 * transform when the settings hold no node.
 */
#include "game/objects/camera/AttachedCameraController.h"

#include "game/objects/camera/CameraSettings.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"

using collision::Add;

void AttachedCameraController::Update() {
    CameraController::Update();
    Vec3 e;
    Quat q;
    if (SceneNode* node = settings->dummyNode) {
        node->RefreshWorldMatrix();
        e = {node->worldMatrix.m[12], node->worldMatrix.m[13], node->worldMatrix.m[14]};
        q = node->GetWorldRotation();
    } else {
        e = GetBlendedPosition(); // the camera object's own transform
        q = GetRotation();
    }
    Place(eye, e);
    Place(focus, Add(e, collision::Rotate(q, ForwardAxis())));
    // Turning the up vector by the full rotation is what carries the node's roll into the view.
    Place(up, collision::Rotate(q, Vec3{0.0f, 0.0f, 1.0f}));
    Vec3Normalize(up);
}
