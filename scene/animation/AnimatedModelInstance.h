#pragma once
// The model instance that models make: the one that can play animations on its nodes. It binds
// an animation's node tracks to its nodes by name, steps a player by the logic step, samples
// the bound tracks into the nodes' local transforms, cross-fades from the pose it leaves and
// sends the nodes the animation does not move back to their rest pose. Beside the skeleton it
// plays a material animation that scrolls texture coordinates, measures the root motion of
// its "movement_dummy" and re-samples its dummy nodes on demand. Until an animation is set it
// draws like any model instance.
#include "scene/animation/AnimationPlayer.h"
#include "scene/animation/BoneFlags.h"
#include "scene/animation/NodeAnimState.h"
#include "scene/animation/RestPoseEntry.h"
#include "scene/animation/RootMotionState.h"
#include "scene/models/ModelInstance.h"

#include <cstdint>
#include <memory>
#include <vector>

class AnimationSource;
class BoneController;

class AnimatedModelInstance : public ModelInstance {
public:
    // The values of deferredEvaluation: when the pose follows the player's time.
    enum Evaluation : int32_t {
        EvaluateAtOnce = 0,   // whenever AdvanceTime or SetTime moves the time
        EvaluateInUpdate = 1, // in the renderable's Update, once per drawn frame
        EvaluateByOwner = 2,  // only when the owner calls EvaluatePose
    };
    static constexpr int32_t NoPoseTime = -1;
    // A binding word: the track index in the low half, the node or material index above.
    static constexpr uint32_t BindingIndexMask = 0xFFFF;
    static constexpr uint32_t BindingTargetShift = 16;

    explicit AnimatedModelInstance(ModelData* source);
    ~AnimatedModelInstance() override;

    bool Update() override;
    void Render() override;
    // Hiding a shown instance also re-bases its root motion.
    void SetVisible(bool on) override;

    // The skeletal player, made when first asked for (callers set speed or looping early).
    AnimationPlayer* EnsurePlayer();
    AnimationPlayer* EnsureMaterialPlayer();
    // The material player, or null before one is made.
    AnimationPlayer* GetMaterialPlayer() const { return materialPlayer.get(); }

    // Makes the animation current, cross-fading over fadeMs from the pose left; restart plays it
    // from the start. 1 when done, 0 when the animation names no node but node 0 (the previous
    // one stays current). Null clears the current animation; the nodes keep their last pose.
    int32_t SetAnimation(AnimationSource* newAnimation, int32_t fadeMs, bool restart);
    AnimationSource* GetAnimation() const { return animation; }
    // Steps both players by stepMs (and poses at once with EvaluateAtOnce).
    void AdvanceTime(int32_t stepMs);
    // Seeks the skeletal player; ignored without an animation or below 0.
    void SetTime(int32_t timeMs);
    // Samples the pose at the player's time; without force only when the time moved.
    void EvaluatePose(bool force);
    // Installs a bone controller (null removes it).
    void SetController(std::shared_ptr<BoneController> newController);

    // Makes the material animation current; 0 when its texture tracks name no material of the
    // model (the previous one stays).
    int32_t SetMaterialAnimation(AnimationSource* newAnimation);
    AnimationSource* GetMaterialAnimation() const { return materialAnimation; }
    // The number of texture tracks bound to materials.
    int32_t BindMaterialAnimation(AnimationSource* source);
    // Writes the texture matrices of the bound materials at the material player's time.
    void ApplyMaterialAnimation(bool force);

    // Measures the root-motion dummy after a pose evaluation.
    void UpdateRootMotion();
    void RequestRootMotionReset() {
        if (rootMotion) rootMotionResetPending = 1;
    }
    // Takes node 0's local position as the one the chain roots fade from (after the owner moved
    // the model's root).
    void RebaseRootPosition();
    // Re-samples only the dummy nodes at the player's time: no fade, controller or root motion.
    void EvaluateDummyNodes();
    // Poses every node, node 0 included, from the animation at timeMs without binding it.
    void ApplyPoseAt(AnimationSource* source, uint32_t timeMs);

    uint8_t GetBoneFlags(uint32_t node) const {
        return node < boneFlags.flags.size() ? boneFlags.flags[node] : 0;
    }
    int32_t GetChainRootCount() const { return boneFlags.chainRootCount; }
    NodeAnimState* GetNodeState(uint32_t node) const;
    const std::vector<uint32_t>& GetBindings() const { return bindings; }
    const std::vector<uint32_t>& GetMaterialBindings() const { return materialBindings; }
    const std::vector<RestPoseEntry>& GetRestPose() const { return restPose; }

    std::unique_ptr<AnimationPlayer> player;
    std::unique_ptr<AnimationPlayer> materialPlayer;
    std::unique_ptr<RootMotionState> rootMotion;
    uint8_t rootMotionEnabled = 1;
    uint8_t rootMotionLookupPending = 1;
    uint8_t rootMotionResetPending = 0;
    uint8_t rootMotionUseReference = 0;
    int32_t deferredEvaluation = EvaluateInUpdate;
    // Switches may cross-fade; characters clear it after a teleport.
    uint8_t fadeEnabled = 1;
    // The dummy-node evaluation scales positions by it.
    Vec3 positionScale{1.0f, 1.0f, 1.0f};
    int16_t fadeElapsed = 0;
    int16_t fadeDuration = 0; // 0: no cross-fade
    int32_t lastPoseTime = NoPoseTime;
    int32_t lastMaterialTime = NoPoseTime;
    // A pose was evaluated since the last switch: a cross-fade needs one to fade from.
    uint8_t posedSinceSwitch = 0;

private:
    void CaptureRestPose();
    void CaptureFadeSource(uint32_t node, NodeAnimState& state);
    int32_t BindAnimation(AnimationSource* source);
    void ResetCursors();
    void ResetUnanimatedNodes(bool dummiesOnly);
    NodeAnimState& EnsureNodeState(uint32_t node, AnimationSource& source);
    // Samples binding entry into its node with the cross-fade weight (fades set).
    void PoseNode(uint32_t entry, uint32_t timeMs, bool fading, float weight);
    Vec3 ChainRootFadePosition(const SceneNode& node, const NodeAnimState& state) const;
    Quat ChainRootFadeRotation(SceneNode& node, const NodeAnimState& state) const;
    bool IsDummyNode(const SceneNode& node) const;

    AnimationSource* animation = nullptr;
    int32_t boundGeneration = 0;
    AnimationSource* materialAnimation = nullptr;
    int32_t boundMaterialGeneration = 0;
    std::vector<RestPoseEntry> restPose;
    BoneFlags boneFlags;
    std::vector<uint32_t> bindings;
    std::vector<uint32_t> materialBindings;
    std::vector<std::unique_ptr<NodeAnimState>> nodeStates; // one slot per node
    std::shared_ptr<BoneController> controller;
    // Node 0's local position when the chain roots' fade sources were captured.
    Vec3 capturedRootPosition;
};
