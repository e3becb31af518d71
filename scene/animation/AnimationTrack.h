#pragma once
// The tracks of an animation: one per animated node (position, rotation and scale) and one per
// material, whose texture layers animate their UV offset, angle and scale.
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "scene/animation/AnimationChannel.h"

#include <vector>

struct AnimationTrack {
    // The flag bit of rotations stored in 6 bytes instead of 8.
    static constexpr uint8_t CompressedRotationsFlag = 2;

    bool HasCompressedRotations() const { return (flags & CompressedRotationsFlag) != 0; }

    PooledString name;
    uint8_t flags = 0;
    AnimationChannel<Vec3> position;
    AnimationChannel<Quat> rotation;
    AnimationChannel<Vec3> scale;
};

struct TextureLayerTrack {
    AnimationChannel<UvPair> uvOffset;
    AnimationChannel<float> uvAngle;
    AnimationChannel<UvPair> uvScale;
};

struct TextureTrack {
    PooledString name;
    std::vector<TextureLayerTrack> layers;
};
