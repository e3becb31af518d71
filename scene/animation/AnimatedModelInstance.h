#pragma once
// The model instance that models make: the one that can play animations on its nodes. Until the
// animation player is attached it draws like any model instance. Its bone flags are computed
// once from the model's node table.
#include "scene/animation/BoneFlags.h"
#include "scene/models/ModelInstance.h"

class AnimatedModelInstance : public ModelInstance {
public:
    explicit AnimatedModelInstance(ModelData* source);

    uint8_t GetBoneFlags(uint32_t node) const {
        return node < boneFlags.flags.size() ? boneFlags.flags[node] : 0;
    }
    int32_t GetChainRootCount() const { return boneFlags.chainRootCount; }

private:
    BoneFlags boneFlags;
};
