#include "scene/animation/AnimatedModelInstance.h"

#include "engine/core/Matrix4.h"
#include "render/driver/Material.h"
#include "scene/animation/AnimationSource.h"
#include "scene/animation/AnimationTrack.h"
#include "scene/models/ModelData.h"

#include <algorithm>

AnimatedModelInstance::AnimatedModelInstance(ModelData* source) : ModelInstance(source) {
    if (source) boneFlags = ComputeBoneFlags(source->nodes);
}

AnimationPlayer& AnimatedModelInstance::EnsurePlayer() {
    if (!player) player = std::make_unique<AnimationPlayer>();
    return *player;
}

int AnimatedModelInstance::SetAnimation(AnimationSource* next, int32_t /*fadeMs*/, bool restart) {
    AnimationPlayer& cursor = EnsurePlayer();
    if (restart) cursor.Restart(next ? int32_t(next->lengthMs) : 0);
    animation = next;
    return 1;
}

int AnimatedModelInstance::SetMaterialAnimation(AnimationSource* next) {
    if (!materialPlayer) materialPlayer = std::make_unique<AnimationPlayer>();
    materialPlayer->Restart(next ? int32_t(next->lengthMs) : 0);
    materialAnimation = next;
    return 1;
}

void AnimatedModelInstance::AdvanceTime(int32_t stepMs) {
    if (player) player->Advance(stepMs);
    if (materialPlayer) materialPlayer->Advance(stepMs);
    if (deferredEvaluation == 0 && animation && visible) EvaluatePose(false);
}

void AnimatedModelInstance::SetTime(int32_t timeMs) {
    if (!animation || !player || timeMs < 0) return;
    player->Seek(timeMs);
    if (deferredEvaluation == 0 && visible) EvaluatePose(timeMs != 0);
}

void AnimatedModelInstance::EvaluatePose(bool /*force*/) {
    if (!player || !animation || !GetModel()) return;
    const uint32_t t = uint32_t(std::max(player->time, 0));
    const std::vector<ModelNodeRecord>& records = GetModel()->nodes;
    for (uint32_t i = 1; i < records.size(); ++i) {
        const int32_t track = animation->FindTrack(records[i].name);
        SceneNode* node = GetNode(i);
        if (track == AnimationSource::NoTrack || !node) continue;
        Vec3 position;
        Quat rotation;
        animation->SamplePositionRotation(position, rotation, track, t);
        node->SetPosition(position);
        node->SetRotation(rotation);
    }
}

void AnimatedModelInstance::Render() {
    // Each texture track moves the first sampler of the material it names.
    if (materialAnimation && materialPlayer && visible) {
        const uint32_t t = uint32_t(std::max(materialPlayer->time, 0));
        const int32_t tracks = int32_t(materialAnimation->layerCounts.Size() / sizeof(int32_t));
        for (int32_t track = 0; track < tracks; ++track) {
            const int32_t index = FindMaterialIndex(materialAnimation->GetTextureTrack(track).name);
            Material* material = index >= 0 ? GetMaterial(uint32_t(index)) : nullptr;
            if (!material || material->passSamplers.empty() || material->passSamplers[0].empty() ||
                materialAnimation->GetTextureTrack(track).layers.empty())
                continue;
            UvPair offset;
            materialAnimation->SampleUvOffset(offset, track, 0, t);
            Matrix4 matrix;
            matrix.m[12] = offset.u;
            matrix.m[13] = offset.v;
            material->id = NoMaterialId;
            material->passSamplers[0][0].SetTextureMatrix(matrix.m);
        }
    }
    ModelInstance::Render();
}
