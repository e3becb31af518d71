/*
 * Gathers the chain bones of the installed model into records and mixes a second animation over
 * the pose the nodes currently hold. SetBlendAnimation fills the records' tables once; ApplyBlend
 * looks up the player's time in them, keeps each bone's pose in its record and writes the mixed
 * one to the node. RestoreBlendPose puts the kept poses back, and blendApplied tells whether there
 * are any. Bind has to run first, since it makes the records.
 */
#include "scene/animation/BoneController.h"

#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationSource.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelNodeRecord.h"

#include <algorithm>

namespace {

constexpr float FullWeight = 1.0f;
// The share of the next table entry per millisecond past an entry (1 / LayerStepMs).
constexpr float StepFraction = 0.02f;

const PooledString& NodeName(const SceneNode& node) {
    static const PooledString none;
    return node.nodeRecord ? node.nodeRecord->name : none;
}

} // namespace

void BoneController::Bind() {
    bones.clear();
    if (instance) {
        for (uint32_t i = 0; i < instance->nodes.size(); ++i)
            if (instance->GetBoneFlags(i) & (BoneFlagChainRoot | BoneFlagChainMember))
                bones.push_back(MakeRecord(instance->nodes[i]));
    }
    // The new records hold no saved pose yet, so a flag left over from the old ones would make the
    // next restore write default transforms to the nodes.
    blendApplied = false;
    baseAnimation = nullptr;
    blendAnimation = nullptr;
    blendActive = false;
}

AnimationSource* BoneController::CurrentAnimation() const {
    return instance ? instance->GetAnimation() : nullptr;
}

int32_t BoneController::PlayerTime() const {
    return instance && instance->player ? instance->player->time : 0;
}

int32_t BoneController::PlayerElapsedTime() const {
    return instance && instance->player ? instance->player->elapsedTime : 0;
}

void BoneController::SetBlendAnimation(AnimationSource* animation, int32_t key) {
    if (animation == blendAnimation && key == blendKey) return;
    RestoreBlendPose();
    baseAnimation = CurrentAnimation();
    blendAnimation = animation;
    blendKey = key;
    blendWeight = FullWeight;
    if (animation == baseAnimation) {
        blendActive = false;
        return;
    }
    // A null animation skips the sampling and still sets blendActive; ApplyBlend then finds no
    // blendAnimation and restores instead.
    if (animation) SampleLayer(bones, animation, baseAnimation);
    blendActive = true;
}

// Needs a freshly sampled pose on each call: PoseLayer saves whatever the nodes hold, so a second
// call on the same pose would save the mixed one and mix again.
void BoneController::ApplyBlend() {
    const int32_t t = PlayerTime();
    const bool applies = blendAnimation && blendActive && CurrentAnimation() == baseAnimation &&
                         t >= 0 && uint32_t(t) <= blendAnimation->lengthMs;
    if (!applies) {
        RestoreBlendPose();
        return;
    }
    blendApplied = true;
    PoseLayer(bones, uint32_t(t), blendWeight);
}

void BoneController::RestoreBlendPose() {
    if (!blendApplied) return;
    blendApplied = false;
    RestoreLayer(bones);
}

void BoneController::SampleLayer(std::vector<BoneRecord>& records, AnimationSource* layer,
                                 AnimationSource* base) {
    for (BoneRecord& record : records) {
        const PooledString& name = NodeName(*record.node);
        record.blendTrack = layer ? layer->FindTrack(name) : BoneRecord::NoTrack;
        record.baseTrack = base ? base->FindTrack(name) : BoneRecord::NoTrack;
        // Emptied before the skip below, so a bone without both tracks keeps no samples of an
        // earlier layer.
        record.positions.clear();
        record.rotations.clear();
        if (record.blendTrack < 0 || record.baseTrack < 0) continue;
        layer->SamplePositions(record.positions, record.blendTrack, 0, layer->lengthMs,
                               LayerStepMs);
        layer->SampleRotations(record.rotations, record.blendTrack, 0, layer->lengthMs,
                               LayerStepMs);
    }
}

void BoneController::PoseLayer(std::vector<BoneRecord>& records, uint32_t timeMs, float weight) {
    // At 130 ms step is 2 and f is 30 * 0.02 = 0.6, so the layer's value lies six tenths of the
    // way from entry 2 to entry 3.
    const size_t step = timeMs / LayerStepMs;
    const float f = float(timeMs % LayerStepMs) * StepFraction;
    for (BoneRecord& record : records) {
        SceneNode& node = *record.node;
        // Saved even for a bone that is skipped below, because RestoreLayer writes all records
        // back without looking at their tracks.
        record.savedPosition = node.GetPosition();
        record.savedRotation = node.rotation;
        const size_t count = std::min(record.positions.size(), record.rotations.size());
        if (record.blendTrack < 0 || record.baseTrack < 0 || count == 0) continue;
        // Times past the last entry hold that entry; count is at least 1 here, so count - 1 cannot
        // wrap.
        const size_t k = std::min(step, count - 1);
        Vec3 p = record.positions[k];
        Quat r = record.rotations[k];
        if (k < count - 1) {
            const Vec3& next = record.positions[k + 1];
            p = {p.x + (next.x - p.x) * f, p.y + (next.y - p.y) * f, p.z + (next.z - p.z) * f};
            Quat between;
            QuaternionSlerp(between, r, record.rotations[k + 1], f);
            r = between;
        }
        Quat rotation;
        QuaternionSlerp(rotation, record.savedRotation, r, weight);
        const Vec3& from = record.savedPosition;
        const Vec3 position{from.x + (p.x - from.x) * weight, from.y + (p.y - from.y) * weight,
                            from.z + (p.z - from.z) * weight};
        node.SetPositionRotation(position, rotation);
    }
}

void BoneController::RestoreLayer(std::vector<BoneRecord>& records) {
    for (BoneRecord& record : records)
        record.node->SetPositionRotation(record.savedPosition, record.savedRotation);
}
