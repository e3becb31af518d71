#pragma once
// Adjusts bones of an animated model after each sampled pose. The base keeps the model's "bip"
// bones and a blend layer: a second animation, sampled once into per-bone tables, that is mixed
// over the model's own animation with a weight its owner writes (a vehicle's turn). Both play on
// the model player's clock, so the layer follows the base animation's loops; a switch of the
// model's animation suspends it until the owner sets it again. The characters' aim controller
// derives from it; the model and the owner each hold a share of one.
#include "scene/animation/BoneRecord.h"

#include <cstdint>
#include <vector>

class AnimatedModelInstance;
class AnimationSource;

class BoneController {
public:
    // The layers' tables hold one value per bone every LayerStepMs.
    static constexpr uint32_t LayerStepMs = 50;

    virtual ~BoneController() = default;

    // After sampling, before the node matrices are rebuilt.
    virtual void Update() = 0;
    // Just before the instance binds a new animation.
    virtual void OnAnimationBound() = 0;
    // The controller was installed on instance (set before the call): one record per bone.
    virtual void Bind();

    // Sets or replaces the blend layer; null or the instance's own animation switches it off.
    // The same animation and key again change nothing.
    void SetBlendAnimation(AnimationSource* animation, int32_t key);
    // Mixes the layer into the current pose by blendWeight, or restores the bones where it
    // does not apply (no layer, another base animation, a time outside the layer).
    void ApplyBlend();
    // Writes the poses from before the layer back, when it was applied.
    void RestoreBlendPose();

    // The model the controller is installed on; null when none.
    AnimatedModelInstance* instance = nullptr;
    std::vector<BoneRecord> bones;
    AnimationSource* baseAnimation = nullptr;
    AnimationSource* blendAnimation = nullptr;
    int32_t blendKey = 0;
    // 0..1; 1 whenever a layer is set, then written by the owner.
    float blendWeight = 0.0f;
    bool blendActive = false;
    bool blendApplied = false;

protected:
    // The instance's current animation, and its player's time and elapsed time (0 without).
    AnimationSource* CurrentAnimation() const;
    int32_t PlayerTime() const;
    int32_t PlayerElapsedTime() const;
    // The record of a bone node, with the initial values.
    static BoneRecord MakeRecord(SceneNode* node) { return BoneRecord(node); }
    // Finds each bone's track in layer and base and samples the layer's tables where both
    // have one (a layer of length 0 leaves them empty).
    static void SampleLayer(std::vector<BoneRecord>& records, AnimationSource* layer,
                            AnimationSource* base);
    // Saves each bone's pose, then moves it by weight toward the layer's value at timeMs.
    static void PoseLayer(std::vector<BoneRecord>& records, uint32_t timeMs, float weight);
    static void RestoreLayer(std::vector<BoneRecord>& records);
};
