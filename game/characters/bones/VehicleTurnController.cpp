/*
 * Forwards the controller's update and binding callbacks to the blend kept in the base class,
 * raising negative start frames to 0.
 */
#include "game/characters/bones/VehicleTurnController.h"

#include <algorithm>

void VehicleTurnController::Update() {
    ApplyBlend();
}

void VehicleTurnController::OnAnimationBound() {
    RestoreBlendPose();
}

void VehicleTurnController::SetAnimation(AnimationSource* animation, int32_t startFrame) {
    SetBlendAnimation(animation, std::max(startFrame, 0));
}
