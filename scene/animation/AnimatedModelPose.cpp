// Sampling the bound animation into the nodes: the cross-faded pose, the dummy nodes alone,
// and a pose from any animation at a given time.
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationSource.h"
#include "scene/animation/AnimationTrack.h"
#include "scene/animation/BoneController.h"
#include "scene/models/ModelNodeRecord.h"

namespace {

Vec3 Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 Subtract(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// A weight of 0 gives from and 1 gives to; from 2 to 6 at 0.25 is 3.
Vec3 Lerp(const Vec3& from, const Vec3& to, float w) {
    return Add(from, {(to.x - from.x) * w, (to.y - from.y) * w, (to.z - from.z) * w});
}

// Treats p as a row vector with w = 1, so the translation sits in elements 12 to 14. No division
// by w takes place, which suits affine matrices only.
Vec3 TransformPoint(const Vec3& p, const Matrix4& matrix) {
    const float* m = matrix.m;
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
            p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

} // namespace

bool AnimatedModelInstance::IsDummyNode(const SceneNode& node) const {
    return node.nodeRecord && (node.nodeRecord->type & ModelNodeRecord::DummyTypeBit) != 0;
}

void AnimatedModelInstance::ResetUnanimatedNodes(bool dummiesOnly) {
    if (restPose.empty()) return;
    // Starts at 1 because node 0 places the whole model and its transform is left to the owner.
    // restPose and nodeStates are indexed by node, so both need an entry for each node once the
    // rest pose is captured.
    for (size_t i = 1; i < nodes.size(); ++i) {
        const NodeAnimState* state = nodeStates[i].get();
        if ((state && state->animated) || (dummiesOnly && !IsDummyNode(*nodes[i]))) continue;
        const RestPoseEntry& rest = restPose[i];
        nodes[i]->SetTransform(rest.position, rest.rotation, rest.scale);
    }
}

Vec3 AnimatedModelInstance::ChainRootFadePosition(const SceneNode& node,
                                                  const NodeAnimState& state) const {
    // The world position captured, carried along as far as node 0 has moved since.
    const Vec3 moved = Subtract(nodes[0]->GetPosition(), capturedRootPosition);
    // If node 0 stood at x = 10 at capture and is now at 12, a captured point (10, 1, 0) becomes
    // (12, 1, 0) before it is taken into the parent's space. The fade thus travels with a moving
    // model.
    const Vec3 source = Add(state.fadeFromPosition, moved);
    if (!node.parent) return source;
    // The inverse must come from the parent's current transform, which may have changed since its
    // world matrix was last built.
    node.parent->RefreshWorldMatrix();
    Matrix4 inverse;
    // A singular parent leaves the source in world space rather than unset.
    return node.parent->worldMatrix.Invert(inverse) ? TransformPoint(source, inverse) : source;
}

Quat AnimatedModelInstance::ChainRootFadeRotation(SceneNode& node,
                                                  const NodeAnimState& state) const {
    if (!node.parent) return state.fadeFromRotation;
    Quat local;
    // The captured rotation is in world space; multiplying by the conjugate of the parent's world
    // rotation makes it local, as SetRotation needs.
    QuaternionMultiplyConjugate(local, state.fadeFromRotation, node.parent->GetWorldRotation());
    return local;
}

void AnimatedModelInstance::PoseNode(uint32_t entry, uint32_t t, bool fading, float w) {
    const uint32_t index = entry >> BindingTargetShift;
    const int32_t track = int32_t(entry & BindingIndexMask);
    SceneNode& node = *nodes[index];
    NodeAnimState& state = *nodeStates[index];
    const uint8_t flags = GetBoneFlags(index);
    // Dummies take the sampled transform at once, and so do the direct children of node 0 while
    // the instance is attached.
    const bool fades = fading && !IsDummyNode(node) && (!isAttached || node.parent != nodes[0]);
    animation->activeCursor = state.cursor.get();
    Quat rotation;
    // A head child takes only its rotation from the track; its position and scale stay as they
    // are.
    if (flags & BoneFlagHeadChild) {
        if (!animation->SampleRotation(rotation, track, t)) return;
        if (fades) QuaternionSlerp(rotation, state.fadeFromRotation, rotation, w);
        node.SetRotation(rotation);
        return;
    }
    Vec3 position;
    if (!animation->SamplePositionRotation(position, rotation, track, t)) return;
    const bool chainRoot = (flags & BoneFlagChainRoot) != 0;
    // Only chain roots blend their position. Other nodes take the sampled position directly and
    // blend the rotation alone, and scale is not blended for any node.
    if (fades && chainRoot) position = Lerp(ChainRootFadePosition(node, state), position, w);
    node.SetPosition(position);
    if (fades) {
        const Quat source = chainRoot ? ChainRootFadeRotation(node, state) : state.fadeFromRotation;
        QuaternionSlerp(rotation, source, rotation, w);
    }
    node.SetRotation(rotation);
    if (state.scaleKeyed) {
        Vec3 scale;
        animation->SampleScale(scale, track, t);
        node.SetScale(scale);
    }
}

void AnimatedModelInstance::EvaluatePose(bool force) {
    if (!player || !animation) return;
    const int32_t t = player->time;
    if (lastPoseTime == t && !force) return;
    // A reload that left no track to bind keeps the last pose rather than stale bindings.
    if (animation->trackGeneration != boundGeneration && BindAnimation(animation) == 0)
        bindings.clear();
    // Time that ran back, through a loop or a seek, resets the cursors first, because the key
    // positions they hold were reached at a later time.
    if (t < player->previousTime) ResetCursors();
    posedSinceSwitch = 1;
    lastPoseTime = t;
    const bool fading = fadeEnabled && cullState != Culled && fadeElapsed < fadeDuration;
    // 50 ms into a 200 ms fade gives 0.25, a quarter of the new pose. A duration of 0 fails the
    // test above, so this never divides by zero.
    const float w = fading ? float(fadeElapsed) / float(fadeDuration) : 1.0f;
    ResetUnanimatedNodes(false);
    for (size_t i = bindings.size(); i-- > 0;) PoseNode(bindings[i], uint32_t(t), fading, w);
    // The cursor belongs to the last posed node; clearing it stops later sampling through this
    // source from using that node's key positions.
    animation->activeCursor = nullptr;
    // The controller runs after all tracks are sampled, so it can adjust the finished pose, and
    // before the hierarchy, root motion and dummies are brought up to date from it.
    if (controller) controller->Update();
    if (deferredEvaluation != EvaluateInUpdate) UpdateHierarchyAndBounds();
    if (rootMotionEnabled) UpdateRootMotion();
    RefreshDummyNodes();
}

void AnimatedModelInstance::RebaseRootPosition() {
    // From here on, ChainRootFadePosition sees no movement of node 0 until it moves again. After a
    // jump from x = 10 to x = 500, the fade source is then not carried 490 units along.
    if (const SceneNode* root = GetNode(0)) capturedRootPosition = root->GetPosition();
}

void AnimatedModelInstance::EvaluateDummyNodes() {
    const uint32_t t = player ? uint32_t(player->time) : 0;
    ResetUnanimatedNodes(true);
    for (size_t i = bindings.size(); i-- > 0 && animation;) {
        const uint32_t index = bindings[i] >> BindingTargetShift;
        const int32_t track = int32_t(bindings[i] & BindingIndexMask);
        SceneNode& node = *nodes[index];
        NodeAnimState& state = *nodeStates[index];
        if (!IsDummyNode(node) || (!state.animated && state.stamp == node.changeCounters)) continue;
        animation->activeCursor = state.cursor.get();
        Vec3 position;
        Quat rotation;
        if (!animation->SamplePositionRotation(position, rotation, track, t)) continue;
        // positionScale applies in this path only; PoseNode writes the sampled position unscaled.
        position = {position.x * positionScale.x, position.y * positionScale.y,
                    position.z * positionScale.z};
        node.SetRotation(rotation);
        node.SetPosition(position);
        if (state.scaleKeyed) {
            Vec3 scale;
            animation->SampleScale(scale, track, t);
            node.SetScale(scale);
        }
        // The stamp is taken after the writes above, so these do not count as a change to the
        // node.
        state.stamp = node.changeCounters;
        if (deferredEvaluation == EvaluateAtOnce) node.RefreshWorldMatrix();
    }
    if (animation) animation->activeCursor = nullptr;
    RefreshDummyNodes();
}

void AnimatedModelInstance::ApplyPoseAt(AnimationSource* source, uint32_t timeMs) {
    if (restPose.empty()) CaptureRestPose();
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Working on a copy of the rest pose means that a node without a track, or a channel that
        // could not be sampled, ends at rest. A null source puts the whole model there.
        RestPoseEntry pose = restPose[i];
        const int32_t track =
            source && nodes[i]->nodeRecord ? source->FindTrack(nodes[i]->nodeRecord->name) : -1;
        if (track != AnimationSource::NoTrack) {
            source->SamplePositionRotation(pose.position, pose.rotation, track, timeMs);
            source->SampleScale(pose.scale, track, timeMs);
        }
        nodes[i]->SetTransform(pose.position, pose.rotation, pose.scale);
    }
}
