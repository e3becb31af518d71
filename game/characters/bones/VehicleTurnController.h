#pragma once
// The horse's bone controller: it mixes a turning animation over the horse's own, weighted by
// how strongly the horse turns. The vehicle owns one share, the horse's model the other.
#include "scene/animation/BoneController.h"

#include <cstdint>

class AnimationSource;

class VehicleTurnController : public BoneController {
public:
    VehicleTurnController() = default;

    // Mixes the turn into the sampled pose.
    void Update() override;
    // Puts the bones back before the model binds another animation.
    void OnAnimationBound() override;

    // The turning animation from startFrame (below 0 counts as 0); null or the model's own
    // animation switches the turn off.
    void SetAnimation(AnimationSource* animation, int32_t startFrame);
    // 0..1.
    void SetWeight(float weight) { blendWeight = weight; }
    float GetWeight() const { return blendWeight; }
};
