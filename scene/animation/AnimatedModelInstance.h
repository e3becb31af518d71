#pragma once
// The model instance that models make: the one that can play animations on its nodes. Until the
// animation player is attached it draws like any model instance. Its bone flags are computed
// once from the model's node table.
#include "scene/animation/AnimationPlayer.h"
#include "scene/animation/BoneFlags.h"
#include "scene/models/ModelInstance.h"

#include <memory>

class AnimationSource;

class AnimatedModelInstance : public ModelInstance {
public:
    explicit AnimatedModelInstance(ModelData* source);

    uint8_t GetBoneFlags(uint32_t node) const {
        return node < boneFlags.flags.size() ? boneFlags.flags[node] : 0;
    }
    int32_t GetChainRootCount() const { return boneFlags.chainRootCount; }

    // Least form of the playing side, which the model's owners drive: the players step, the
    // pose takes each named node's track at the player's time and the material animation moves
    // the first sampler's coordinates; no cross-fade, rest pose or root motion yet.
    AnimationPlayer& EnsurePlayer();
    // 1 done; restart starts from the beginning.
    int SetAnimation(AnimationSource* next, int32_t fadeMs, bool restart);
    int SetMaterialAnimation(AnimationSource* next);
    void AdvanceTime(int32_t stepMs);
    void SetTime(int32_t timeMs);
    void EvaluatePose(bool force);
    void Render() override;

    std::unique_ptr<AnimationPlayer> player;
    std::unique_ptr<AnimationPlayer> materialPlayer;
    AnimationSource* animation = nullptr;         // the cache keeps it alive
    AnimationSource* materialAnimation = nullptr; // likewise
    // 0 poses at each time change, 1 in Update, 2 only when the owner asks.
    int32_t deferredEvaluation = 1;

private:
    BoneFlags boneFlags;
};
