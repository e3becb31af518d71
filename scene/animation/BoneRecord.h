#pragma once
// One bone that a bone controller layers an animation onto: its node, its tracks in the layered
// animation and in the animation under it, the pose it had before the layer was applied, and
// the layered animation's values for it sampled every BoneController::LayerStepMs from 0.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class SceneNode;

struct BoneRecord {
    static constexpr int32_t NoTrack = -1;

    explicit BoneRecord(SceneNode* bone) : node(bone) {}

    SceneNode* node = nullptr;
    int32_t blendTrack = NoTrack;
    int32_t baseTrack = 0;
    Vec3 savedPosition;
    Quat savedRotation;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
};
