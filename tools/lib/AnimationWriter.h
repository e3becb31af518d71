#pragma once
// Writes animation files: node tracks with position, rotation and scale channels and texture
// tracks whose layers animate UV offset, angle and scale. A channel with key times writes its
// keys, one without writes its constant. Key times are raw: 8 ms units, bit 15 the hold bit.
#include "engine/core/Quat.h"

#include <cstdint>
#include <string>
#include <vector>

// The raw time of a key at ms (rounded down to the 8 ms grid), holding when asked.
uint16_t AnimationKeyTime(uint32_t ms, bool hold = false);
// The stored forms: 6 bytes (x in the upper 15 bits of word 0 with the sign of w in bit 0, then
// y and z) or 8 bytes (x, y, z, w); UV values in 1/4096 steps.
void EncodeCompressedRotation(const Quat& q, uint8_t out[6]);
void EncodeRotation(const Quat& q, uint8_t out[8]);
int16_t EncodeUv(float value);

template <typename Value>
struct AnimationChannelDescription {
    std::vector<uint16_t> times;
    std::vector<Value> values; // one per time
    Value constant{};
};

struct UvValue {
    float u = 0.0f;
    float v = 0.0f;
};

struct AnimationNodeDescription {
    std::string name;
    bool compressedRotations = true;
    AnimationChannelDescription<Vec3> position;
    AnimationChannelDescription<Quat> rotation;
    AnimationChannelDescription<Vec3> scale{{}, {}, Vec3{1.0f, 1.0f, 1.0f}};
};

struct AnimationLayerDescription {
    AnimationChannelDescription<UvValue> uvOffset;
    AnimationChannelDescription<float> uvAngle;
    AnimationChannelDescription<UvValue> uvScale{{}, {}, UvValue{1.0f, 1.0f}};
};

struct AnimationTextureDescription {
    std::string name;
    std::vector<AnimationLayerDescription> layers;
};

struct AnimationDescription {
    uint32_t headerWord = 0;
    std::vector<AnimationNodeDescription> nodes;
    std::vector<AnimationTextureDescription> textures;
};

// The file's bytes; throws std::invalid_argument when a channel's times and values differ in
// count or a count does not fit the format.
std::vector<uint8_t> WriteAnimation(const AnimationDescription& animation);
