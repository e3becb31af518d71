/*
 * Copies eye and base rotation from the target's node on each update and sets the focus one
 * forward axis ahead.
 */
#include "game/objects/camera/NodeCameraController.h"

#include "game/objects/camera/CameraSettings.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"
#include "world/CameraTarget.h"

NodeCameraController::NodeCameraController(CameraSettings* cameraSettings)
    : CameraController(cameraSettings), nodeName("Camera") {}

void NodeCameraController::Update() {
    CameraController::Update();
    SceneNode* node = settings->target1 ? settings->target1->FindTargetNode(nodeName) : nullptr;
    if (node) {
        // The matrix must be current before it is read; elements 12 to 14 hold the translation.
        node->RefreshWorldMatrix();
        eye = {node->worldMatrix.m[12], node->worldMatrix.m[13], node->worldMatrix.m[14]};
        baseRotation = node->GetWorldRotation();
    } else {
        // Without a target or node the camera falls back to default values.
        eye = {};
        baseRotation = {};
    }
    focus = collision::Add(eye, collision::Rotate(baseRotation, ForwardAxis()));
}
