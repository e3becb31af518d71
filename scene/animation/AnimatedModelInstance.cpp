/*
 * Plays an animation on the nodes of a model, with a fade from the old pose to the new one.
 * SetAnimation binds tracks to nodes by name and captures where the nodes stand as the start of
 * the fade; AdvanceTime and SetTime then move the player's clock. The pose is evaluated right
 * there or left to Update, depending on deferredEvaluation. The arrays nodes, nodeStates and
 * restPose share one index, and a node gets a state only once a track is bound to it.
 */
#include "scene/animation/AnimatedModelInstance.h"

#include "scene/animation/AnimationSource.h"
#include "scene/animation/AnimationTrack.h"
#include "scene/animation/BoneController.h"
#include "scene/models/ModelData.h"

#include <algorithm>

AnimatedModelInstance::AnimatedModelInstance(ModelData* source) : ModelInstance(source) {
    if (source) boneFlags = ComputeBoneFlags(source->nodes);
    nodeStates.resize(nodes.size());
}

AnimatedModelInstance::~AnimatedModelInstance() {
    // The nodes hold raw pointers to states that this object owns, so these are cleared before the
    // states are destroyed.
    for (SceneNode* node : nodes) node->animState = nullptr;
    SetController(nullptr);
}

bool AnimatedModelInstance::Update() {
    if (deferredEvaluation == EvaluateInUpdate && animation && visible) EvaluatePose(false);
    return ModelInstance::Update();
}

void AnimatedModelInstance::Render() {
    if (materialAnimation && visible) ApplyMaterialAnimation(false);
    ModelInstance::Render();
}

void AnimatedModelInstance::SetVisible(bool on) {
    // Checked before the base class changes visible, so it runs only on the step from shown to
    // hidden. The dummy's present position becomes the new reference and the motion gathered so
    // far is dropped.
    if (!on && visible && rootMotion) {
        rootMotion->lastPosition = rootMotion->dummy->node->GetPosition();
        rootMotion->delta = Vec3{};
    }
    ModelInstance::SetVisible(on);
}

AnimationPlayer* AnimatedModelInstance::EnsurePlayer() {
    if (!player) player = std::make_unique<AnimationPlayer>();
    return player.get();
}

AnimationPlayer* AnimatedModelInstance::EnsureMaterialPlayer() {
    if (!materialPlayer) materialPlayer = std::make_unique<AnimationPlayer>();
    return materialPlayer.get();
}

NodeAnimState* AnimatedModelInstance::GetNodeState(uint32_t node) const {
    return node < nodeStates.size() ? nodeStates[node].get() : nullptr;
}

void AnimatedModelInstance::SetController(std::shared_ptr<BoneController> newController) {
    // The controller is shared and may outlive its link to this instance, so its back pointer is
    // cleared before the reference is given up.
    if (controller) controller->instance = nullptr;
    controller = std::move(newController);
    if (!controller) return;
    controller->instance = this;
    controller->Bind();
}

void AnimatedModelInstance::CaptureRestPose() {
    restPose.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SceneNode& node = *nodes[i];
        restPose[i] = {node.GetPosition(), node.rotation, node.GetScale()};
    }
}

void AnimatedModelInstance::CaptureFadeSource(uint32_t index, NodeAnimState& state) {
    SceneNode& node = *nodes[index];
    // A chain root starts its fade from its world position and rotation, which need a refresh
    // first; the other nodes start from their local values.
    if (GetBoneFlags(index) & BoneFlagChainRoot) {
        node.RefreshWorldMatrix();
        const float* m = node.worldMatrix.m;
        state.fadeFromPosition = {m[12], m[13], m[14]};
        state.fadeFromRotation = node.GetWorldRotation();
        capturedRootPosition = nodes[0]->GetPosition();
        return;
    }
    state.fadeFromPosition = node.GetPosition();
    state.fadeFromRotation = node.rotation;
}

// State and cursor are created separately because BindAnimation may have dropped the cursor of a
// state that stays.
NodeAnimState& AnimatedModelInstance::EnsureNodeState(uint32_t index, AnimationSource& source) {
    std::unique_ptr<NodeAnimState>& slot = nodeStates[index];
    if (!slot) {
        slot = std::make_unique<NodeAnimState>();
        nodes[index]->animState = slot.get();
        CaptureFadeSource(index, *slot);
    }
    if (!slot->cursor) slot->cursor.reset(source.CreateCursor());
    return *slot;
}

// Returns the number of tracks bound. When no track names a node with an index above 0, it returns
// 0 before the old bindings are touched; node 0 itself is never bound.
int32_t AnimatedModelInstance::BindAnimation(AnimationSource* source) {
    if (restPose.empty()) CaptureRestPose();
    int32_t first = AnimationSource::NoTrack;
    for (int32_t track = 0; track < source->trackCount && first == AnimationSource::NoTrack;
         ++track)
        if (FindNodeIndex(source->GetTrack(track).name) > 0) first = track;
    if (first == AnimationSource::NoTrack) return 0;
    if (controller) controller->OnAnimationBound();
    // Cursors of another kind than the new animation's cannot be reused.
    const int32_t cursorType = source->GetCursor()->GetTypeId();
    for (auto& state : nodeStates) {
        if (!state) continue;
        state->animated = false;
        if (state->cursor && state->cursor->GetTypeId() != cursorType) state->cursor.reset();
    }
    bindings.clear();
    bindings.reserve(nodes.size());
    for (int32_t track = first; track < source->trackCount; ++track) {
        const int32_t index = FindNodeIndex(source->GetTrack(track).name);
        if (index <= 0) continue;
        // The track number sits in the low bits and the node index above BindingTargetShift, so a
        // track number must stay below that bit.
        bindings.push_back(uint32_t(track) | uint32_t(index) << BindingTargetShift);
        const bool positionKeyed = source->HasPositionKeys(track);
        const bool rotationKeyed = source->HasRotationKeys(track);
        const bool scaleKeyed = source->HasScaleKeys(track);
        NodeAnimState& state = EnsureNodeState(uint32_t(index), *source);
        state.stamp = 0;
        state.animated = positionKeyed || rotationKeyed || scaleKeyed;
        state.positionKeyed = positionKeyed;
        state.scaleKeyed = scaleKeyed;
        // With fading enabled the constant values are not written here: the nodes have to keep the
        // old pose until SetAnimation has captured it as the start of the fade.
        if (fadeEnabled) continue;
        SceneNode& node = *nodes[size_t(index)];
        if (!positionKeyed)
            if (const Vec3* constant = source->GetConstantPosition(track))
                node.SetPosition(*constant);
        if (!rotationKeyed)
            if (const Quat* constant = source->GetConstantRotation(track))
                node.SetRotation(*constant);
    }
    boundGeneration = source->trackGeneration;
    return int32_t(bindings.size());
}

void AnimatedModelInstance::ResetCursors() {
    for (auto& state : nodeStates)
        if (state && state->cursor) state->cursor->Reset();
}

int32_t AnimatedModelInstance::SetAnimation(AnimationSource* next, int32_t fadeMs, bool restart) {
    EnsurePlayer();
    const int32_t lengthMs = next ? int32_t(next->lengthMs) : 0;
    if (restart) player->SetWholeRange(lengthMs);
    // The same pointer is not enough: if the tracks have changed since binding, trackGeneration
    // differs from boundGeneration and the animation is bound again.
    const bool unchanged =
        next == animation && !restart && (!next || next->trackGeneration == boundGeneration);
    if (unchanged && !player->finished) {
        minRadius = maxRadius = sphereRadius;
        return 1;
    }
    if ((animation || unchanged) && rootMotionEnabled && rootMotion) rootMotionResetPending = 1;
    // A failed binding leaves here before animation is replaced, so the previous one stays set.
    if (!unchanged && next && BindAnimation(next) == 0) return 0;
    // A fade needs posedSinceSwitch, which is cleared below, so a second switch before it is set
    // again cuts over at once. The duration is clamped before narrowing: 40000 becomes 32767 and a
    // negative value 0.
    const bool fades = fadeEnabled && posedSinceSwitch;
    fadeDuration = fades ? int16_t(std::clamp<int32_t>(fadeMs, 0, INT16_MAX)) : 0;
    fadeElapsed = 0;
    animation = next;
    posedSinceSwitch = 0;
    lastPoseTime = NoPoseTime;
    if (restart) player->Rewind();
    ResetCursors();
    ResetDummyNodes();
    for (size_t i = 0; i < nodeStates.size(); ++i)
        if (nodeStates[i]) CaptureFadeSource(uint32_t(i), *nodeStates[i]);
    minRadius = maxRadius = sphereRadius;
    return 1;
}

void AnimatedModelInstance::AdvanceTime(int32_t stepMs) {
    if (player) {
        const int32_t loops = player->loopCount;
        player->Advance(stepMs);
        // Root motion is reset when the loop count moves, and also on a step that leaves a player
        // without looping finished.
        if (loops != player->loopCount || (player->finished && !player->looping))
            RequestRootMotionReset();
        // The fade runs at the player's speed: a step of 33 at speed 0.5 adds 16, so 190 of 200
        // becomes 206 and is held at 200.
        const int32_t played = fadeElapsed + int32_t(float(stepMs) * player->speed);
        // A player run backwards does not undo the fade: the weight stays within 0..1.
        fadeElapsed = int16_t(std::clamp(played, 0, int32_t(fadeDuration)));
        if (deferredEvaluation == EvaluateAtOnce && animation && visible) EvaluatePose(false);
    }
    if (materialPlayer && !materialPlayer->held) materialPlayer->Advance(stepMs);
}

// Negative times are ignored. When evaluation is deferred, only the clock moves here and the pose
// follows in Update.
void AnimatedModelInstance::SetTime(int32_t timeMs) {
    if (!animation || !player || timeMs < 0) return;
    player->Seek(timeMs);
    if (deferredEvaluation == EvaluateAtOnce && visible) EvaluatePose(timeMs != 0);
}
